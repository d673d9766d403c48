#include "window/canvaswidget.h"

#include "canvas/canvas.h"
#include "canvas/palette.h"
#include "report/figuretext.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace {

// How often a live run's bar text is told again, in milliseconds.
constexpr qint64 kLiveTextInterval = 250;
// The expectation mark: a short line across the bar.
constexpr int kMarkHalfWidth = 4;
// The note stands in the top left corner, over the empty sky of every chart and run.
constexpr int kNoteMargin = 6;
constexpr int kNotePadding = 4;
// The first-start hint's place in the picture's free part, in the picture's own pixels.
constexpr int kHintLeft = 20, kHintTop = 60, kHintWidth = 505;

// A note's box over the picture: pale yellow inside a black line `line` pixels wide, the text
// inside it at `padding`, top left. Filled rather than stroked: a pen wider than a pixel would
// reach out of the box, and what lies outside is not shown anew when the box goes.
void paintNoteBox(QPainter &painter, const QRect &box, int line, int padding, int flags,
                  const QString &text)
{
    painter.fillRect(box, QColor(palette::kBlack));
    painter.fillRect(box.adjusted(line, line, -line, -line), QColor(palette::kNoteBack));
    painter.setPen(QColor(palette::kBlack));
    painter.drawText(box.adjusted(padding, padding, -padding, -padding),
                     Qt::AlignLeft | Qt::AlignTop | flags, text);
}

} // namespace

namespace {

// To a screen reader the canvas is a chart, not an anonymous area.
QAccessibleInterface *accessibleCanvas(const QString &className, QObject *object)
{
    if (className == QLatin1String("CanvasWidget") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Chart);
    return nullptr;
}

} // namespace

CanvasWidget::CanvasWidget(const Canvas &canvas, QWidget *parent)
    : QWidget(parent), m_canvas(canvas)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleCanvas);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(Canvas::kWidth, Canvas::kHeight);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void CanvasWidget::setSnapshot(const Snapshot &shown, bool countsOnly)
{
    if (shown.isEmpty()) {
        clearFigures();
        return;
    }
    const std::optional<BarRef> current = currentBar();
    // Only what the overlays covered before and cover now is painted again.
    const QRect before = overlayRect();
    const bool sameLayout =
        m_shown.kind == shown.kind && m_shown.caption == shown.caption &&
        shown.figures.size() == m_shown.figures.size() &&
        std::equal(shown.figures.begin(), shown.figures.end(), m_shown.figures.begin(),
                   [](const Series &a, const Series &b) { return a.bars == b.bars; });
    m_shown = shown;
    if (m_index.update(m_shown.figures, sameLayout))
        m_current = sameLayout && current ? m_index.indexOf(*current) : std::nullopt;
    update(before | overlayRect());
    // While a run goes on its counts change at every refresh of the screen; the current bar's
    // text follows a few times a second, as fast as anybody reads it.
    if (countsOnly && sameLayout && m_sinceAnnounced.isValid() &&
        m_sinceAnnounced.elapsed() < kLiveTextInterval)
        return;
    announce();
    if (m_current && QToolTip::isVisible())
        showTip();
}

void CanvasWidget::clearFigures()
{
    setCurrent(std::nullopt, false);
    m_shown = Snapshot();
    m_index.clear();
    announce();
    update();
}

void CanvasWidget::setZoom(qreal zoom)
{
    m_zoom = zoom;
    setFixedSize(qRound(Canvas::kWidth * zoom), qRound(Canvas::kHeight * zoom));
    update();
    announce();
    if (m_current && QToolTip::isVisible())
        showTip();
}

QRect CanvasWidget::toWidget(const QRect &picture) const
{
    if (picture.isEmpty() || m_zoom == 1.0)
        return picture;
    const int left = int(std::floor(picture.left() * m_zoom));
    const int top = int(std::floor(picture.top() * m_zoom));
    const int right = int(std::ceil((picture.right() + 1) * m_zoom));
    const int bottom = int(std::ceil((picture.bottom() + 1) * m_zoom));
    return QRect(left, top, right - left, bottom - top);
}

void CanvasWidget::setExpectationShown(bool on)
{
    m_expectation = on;
    update();
}

std::optional<CanvasWidget::BarRef> CanvasWidget::currentBar() const
{
    if (!m_current)
        return std::nullopt;
    return m_index.bars()[std::size_t(*m_current)].ref;
}

std::optional<CanvasWidget::BarRef> CanvasWidget::barAt(QPoint widgetPoint) const
{
    // The picture's own pixel row under the widget's, and the middle of the widget's across.
    const int row = int(std::floor((widgetPoint.y() + 0.5) / m_zoom));
    const double x = (widgetPoint.x() + 0.5) / m_zoom / Canvas::kPixelsPerUnitX;
    return m_index.at(m_shown.figures, x, row);
}

QString CanvasWidget::currentText() const
{
    const std::optional<BarRef> bar = currentBar();
    if (!bar)
        return {};
    const Series &series = m_shown.figures[std::size_t(bar->series)];
    return m_shown.isRun() ? figuretext::runBar(m_shown.caption, series, bar->value)
                           : figuretext::chartBar(series, bar->value);
}

QRect CanvasWidget::barRect(const Bar &bar) const
{
    const Series &series = m_shown.figures[std::size_t(bar.ref.series)];
    const BarLayout &layout = series.bars;
    const QPointF foot = Canvas::toPixels(bar.x, layout.base);
    const QPointF head =
        Canvas::toPixels(bar.x, layout.barTop(double(series.count(bar.ref.value))));
    return QRect(QPoint(qRound(foot.x()) - 3, qRound(head.y()) - 3),
                 QPoint(qRound(foot.x()) + 3, qRound(foot.y()) + 2));
}

QRect CanvasWidget::currentPictureRect() const
{
    return m_current ? barRect(m_index.bars()[std::size_t(*m_current)]) : QRect();
}

QRect CanvasWidget::currentBarRect() const
{
    return toWidget(currentPictureRect());
}

QRect CanvasWidget::cursorArea() const
{
    // The outline's pen covers one more row and column than the rectangle.
    const QRect picture = currentPictureRect();
    return picture.isEmpty() ? QRect() : toWidget(picture.adjusted(0, 0, 1, 1));
}

void CanvasWidget::setCurrent(std::optional<int> index, bool showTip)
{
    const QRect before = cursorArea();
    m_current = index;
    update(before);
    update(cursorArea());
    announce();
    if (m_current && showTip)
        this->showTip();
    else if (!m_current)
        QToolTip::hideText();
}

void CanvasWidget::showTip()
{
    const QRect rect = currentBarRect();
    // Qt puts a tip below and right of the point it is given, by the cursor's size. Given the
    // bar's right edge at the pointer's height, it stands beside the bar under the pointer; a
    // tip under the pointer would take the pointer off the canvas and the figures with it.
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    const bool hovered = m_hovering && rect.contains(pointer);
    const QPoint anchor = hovered ? QPoint(rect.right() + 1, pointer.y()) : rect.topLeft();
    QToolTip::showText(mapToGlobal(anchor), currentText(), this, rect);
    if (hovered)
        keepTipOffPointer();
}

void CanvasWidget::keepTipOffPointer()
{
    // Near the screen's edges Qt moves a tip back onto the screen, which can bring it over the
    // pointer: then it goes above the pointer, or below it where there is no room above.
    const QPoint pointer = QCursor::pos();
    for (QWidget *tip : QApplication::topLevelWidgets()) {
        if (!tip->isVisible() || !tip->inherits("QTipLabel") ||
            !tip->frameGeometry().contains(pointer))
            continue;
        constexpr int kGap = 4;
        const QScreen *screen = tip->screen();
        const QRect room = screen ? screen->geometry() : QRect();
        QPoint at(tip->x(), pointer.y() - kGap - tip->height());
        if (room.isValid() && at.y() < room.top())
            at.setY(pointer.y() + kGap + 1);
        tip->move(at);
    }
}

void CanvasWidget::announce()
{
    m_sinceAnnounced.start();
    QString text = currentText();
    if (text.isEmpty())
        text = m_shown.caption;
    if (!m_note.isEmpty())
        text = text.isEmpty() ? m_note : m_note + QStringLiteral("; ") + text;
    if (text.isEmpty())
        text = m_hint;
    setAccessibleDescription(text);
}

void CanvasWidget::setNote(const QString &note)
{
    if (note == m_note)
        return;
    update(noteRect());
    m_note = note;
    update(noteRect());
    announce();
}

void CanvasWidget::setHint(const QString &hint)
{
    if (hint == m_hint)
        return;
    update(hintRect());
    m_hint = hint;
    update(hintRect());
    announce();
}

int CanvasWidget::hintPadding() const
{
    return qRound(kNotePadding * 2 * m_zoom);
}

QRect CanvasWidget::hintRect() const
{
    if (m_hint.isEmpty())
        return {};
    // Left of the controls, where the picture draws; as wide as that part, as high as the text.
    const int padding = hintPadding();
    const QRect room(QPoint(qRound(kHintLeft * m_zoom), qRound(kHintTop * m_zoom)),
                     QSize(qRound(kHintWidth * m_zoom), height()));
    const QRect text = QFontMetrics(font()).boundingRect(
        room.adjusted(padding, padding, -padding, -padding), Qt::TextWordWrap, m_hint);
    return QRect(room.topLeft(), QSize(room.width(), text.height() + 2 * padding));
}

QRect CanvasWidget::noteRect() const
{
    if (m_note.isEmpty())
        return {};
    // The widget's font is the window's, already as large as the zoom makes it.
    const QFontMetrics metrics(font());
    const QSize text = metrics.size(0, m_note);
    const int margin = qRound(kNoteMargin * m_zoom), padding = qRound(kNotePadding * m_zoom);
    return QRect(QPoint(margin, margin), text + QSize(2 * padding, 2 * padding));
}

void CanvasWidget::pointAt(QPoint point)
{
    const std::optional<BarRef> bar = barAt(point);
    const std::optional<int> index = bar ? m_index.indexOf(*bar) : std::nullopt;
    if (index != m_current || (index && !QToolTip::isVisible()))
        setCurrent(index, true);
}

void CanvasWidget::mouseMoveEvent(QMouseEvent *event)
{
    m_hovering = true;
    pointAt(event->position().toPoint());
}

void CanvasWidget::leaveEvent(QEvent *event)
{
    // A window that opens over the resting pointer (a tip, should one ever land there) takes it
    // off the canvas without the pointer moving: the bar it rests on stays current.
    if (rect().contains(mapFromGlobal(QCursor::pos())) && isActiveWindow()) {
        QWidget::leaveEvent(event);
        return;
    }
    m_hovering = false;
    if (!hasFocus())
        setCurrent(std::nullopt, false);
    QWidget::leaveEvent(event);
}

void CanvasWidget::keyPressEvent(QKeyEvent *event)
{
    // The keyboard's ways to the context menu: the Menu key, and Shift+F10.
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        emit contextMenuRequested(
            mapToGlobal(m_current ? currentBarRect().center() : rect().center()));
        return;
    }
    if (m_index.bars().empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int last = static_cast<int>(m_index.bars().size()) - 1;
    const int at = m_current.value_or(-1);
    std::optional<int> next;
    switch (event->key()) {
    case Qt::Key_Left:
        next = at < 0 ? 0 : std::max(0, at - 1);
        break;
    case Qt::Key_Right:
        next = std::min(last, at + 1);
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = last;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    setCurrent(next, true);
}

void CanvasWidget::focusInEvent(QFocusEvent *event)
{
    update(cursorArea());
    QWidget::focusInEvent(event);
}

void CanvasWidget::focusOutEvent(QFocusEvent *event)
{
    if (!m_hovering)
        setCurrent(std::nullopt, false);
    QWidget::focusOutEvent(event);
}

void CanvasWidget::contextMenuEvent(QContextMenuEvent *event)
{
    QPoint at = event->globalPos();
    if (event->reason() != QContextMenuEvent::Mouse)
        at = mapToGlobal(m_current ? currentBarRect().center() : rect().center());
    emit contextMenuRequested(at);
}

QPoint CanvasWidget::markAt(const Bar &bar) const
{
    const Series &series = m_shown.figures[std::size_t(bar.ref.series)];
    const double expected = expectedCount(series, bar.ref.value);
    return Canvas::toPixels(bar.x, series.bars.barTop(expected)).toPoint();
}

QRect CanvasWidget::overlayRect() const
{
    QRect area = currentPictureRect().adjusted(0, 0, 1, 1);
    if (m_expectation)
        for (const Bar &bar : m_index.bars()) {
            const QPoint at = markAt(bar);
            area |= QRect(at.x() - kMarkHalfWidth, at.y(), 2 * kMarkHalfWidth + 1, 1);
        }
    return toWidget(area);
}

double CanvasWidget::expectedCount(const Series &series, int value) const
{
    // A chart's expectation is its own count; a run's, its chance times what it counted so far.
    const double n = m_shown.isRun() ? double(series.total()) : double(series.exact.total);
    return series.exact.probability(value).value() * n;
}

void CanvasWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect target = event->rect();
    // Device pixels of the image per pixel of the widget: the screen's ratio, as the image is
    // drawn at the zoom already. So the image is copied, never stretched.
    const qreal dpr = m_canvas.devicePixelRatio() / m_zoom;
    const QRectF source(target.x() * dpr, target.y() * dpr, target.width() * dpr,
                        target.height() * dpr);
    painter.drawImage(QRectF(target), m_canvas.image(), source);

    painter.save();
    // The marks and the bar cursor in the picture's own pixels, the note in the widget's.
    painter.scale(m_zoom, m_zoom);
    if (m_expectation) {
        painter.setPen(QPen(QColor(palette::kExpectation), 1));
        for (const Bar &bar : m_index.bars()) {
            const QPoint at = markAt(bar);
            painter.drawLine(at.x() - kMarkHalfWidth, at.y(), at.x() + kMarkHalfWidth, at.y());
        }
    }
    painter.restore();
    // The hint only while no note stands where a run's words go.
    if (!m_hint.isEmpty() && m_note.isEmpty())
        paintNoteBox(painter, hintRect(), qRound(m_zoom), hintPadding(), Qt::TextWordWrap, m_hint);
    if (!m_note.isEmpty())
        paintNoteBox(painter, noteRect(), qRound(m_zoom), qRound(kNotePadding * m_zoom), 0, m_note);
    if (m_current && (hasFocus() || m_hovering)) {
        painter.scale(m_zoom, m_zoom);
        painter.setPen(QPen(QColor(palette::kBlack), 1, Qt::DotLine));
        painter.drawRect(currentPictureRect());
    }
}
