#include "views/historywindow.h"
#include "window/canvaswidget.h"
#include "window/controls.h"
#include "window/framehints.h"
#include "window/mainwindow.h"
#include "window/placement.h"
#include "window/sidewindows.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QScreen>
#include <QToolTip>
#include <QWindow>
#include <algorithm>

// Größe: the window, its controls, fonts and picture at the zoom chosen, and with them every
// other window of the program, its menus and tooltips; offered only as far as the screen holds
// the window. The window's size with "Verlauf" beside the picture, and without.

namespace {

// The program's font as the system gave it, before any zoom.
QFont baseFont()
{
    static const QFont font = QApplication::font();
    return font;
}

QFont scaled(QFont font, qreal zoom)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * zoom);
    else
        font.setPixelSize(qRound(font.pixelSize() * zoom));
    return font;
}

// The window manager's frame around a window not yet shown: a title bar and thin borders.
constexpr QMargins kAssumedFrame{4, 30, 4, 4};

} // namespace

void MainWindow::setZoom(int percent, bool remember)
{
    // Only the sizes the menu offers: a settings file may say 137 or 400. Halfway between two,
    // the smaller one.
    percent = *std::min_element(kZoomSteps.begin(), kZoomSteps.end(), [percent](int a, int b) {
        return std::abs(a - percent) < std::abs(b - percent);
    });
    if (remember)
        m_settings.setZoom(percent);
    for (QAction *choice : m_zoomActions->actions())
        choice->setChecked(choice->data().toInt() == percent);
    if (percent == m_zoom)
        return;
    const qreal before = m_zoom / 100.0;
    m_zoom = percent;
    const qreal zoom = percent / 100.0;
    setFont(controls::standardFont(zoom));
    for (const controls::Control &control : controls::kControls)
        controls::place(*findChild<QWidget *>(QString::fromUtf8(control.name)), control, zoom);
    m_document.canvas().setDevicePixelRatio(m_screenRatio * zoom);
    m_canvasWidget->setZoom(zoom);
    m_document.canvas().takeDirty(); // all of it is shown anew
    layoutWindow();
    zoomProgram(zoom, before);
    offerFittingZooms();
    if (isVisible())
        sidewindows::keepOnScreen(*this, false);
}

void MainWindow::zoomProgram(qreal zoom, qreal before)
{
    // Every dialog, menu and tooltip takes the program's font, those made later too;
    // "Verlauf"'s plots follow it. The main window keeps its own. Told rather than given it,
    // the windows share the application's font: a font set on each window anew at every step
    // made the program grow by a little each time.
    const QFont font = zoom == 1.0 ? baseFont() : scaled(baseFont(), zoom);
    QApplication::setFont(font);
    QToolTip::setFont(font);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<MainWindow *>(window))
            continue;
        // Each takes the program's font again, as Qt tells windows once its loop runs.
        QEvent changed(QEvent::ApplicationFontChange);
        QCoreApplication::sendEvent(window, &changed);
        // The windows shown grow with their text, and stay on the screen.
        if (window->isVisible() && window->parentWidget() == this) {
            window->resize((QSizeF(window->size()) * zoom / before).toSize());
            sidewindows::keepOnScreen(*window, true);
        }
    }
}

QRect MainWindow::availableScreen() const
{
    const QScreen *shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    return shownOn ? shownOn->availableGeometry() : QRect();
}

QSize MainWindow::frameSizeAt(int percent, bool withPanel) const
{
    const qreal zoom = percent / 100.0;
    QSize inner(qRound(Canvas::kWidth * zoom), qRound(Canvas::kHeight * zoom));
    if (withPanel)
        inner.rwidth() += qRound(kPanelSize.width() * zoom);
    // The frame as drawn around this window, or as a window manager draws one.
    const QSize frame = isVisible() ? frameGeometry().size() - size()
                                    : QSize(kAssumedFrame.left() + kAssumedFrame.right(),
                                            kAssumedFrame.top() + kAssumedFrame.bottom());
    return inner + frame;
}

bool MainWindow::fitsScreen(QSize frame) const
{
    const QRect screen = availableScreen();
    return screen.isEmpty() ||
           (frame.width() <= screen.width() && frame.height() <= screen.height());
}

bool MainWindow::zoomFits(int percent) const
{
    return fitsScreen(frameSizeAt(percent, m_historyPanel));
}

int MainWindow::largestFittingZoom(int atMost) const
{
    int fitting = kZoomSteps.front();
    for (const int step : kZoomSteps)
        if (step <= atMost && zoomFits(step))
            fitting = step;
    return fitting;
}

void MainWindow::offerFittingZooms()
{
    const QRect screen = availableScreen();
    for (QAction *choice : m_zoomActions->actions()) {
        const int percent = choice->data().toInt();
        const bool fits = zoomFits(percent) || percent == kZoomSteps.front();
        choice->setEnabled(fits || percent == m_zoom);
        if (fits) {
            choice->setToolTip(QString());
            continue;
        }
        const QSize needed = frameSizeAt(percent, m_historyPanel);
        QString why = QStringLiteral("Zu groß für diesen Bildschirm: das Fenster bräuchte "
                                     "%1 × %2 Pixel, frei sind %3 × %4.")
                          .arg(needed.width())
                          .arg(needed.height())
                          .arg(screen.width())
                          .arg(screen.height());
        // Where the panel is what makes it too wide, say so: the teacher may prefer the size.
        if (m_historyPanel && fitsScreen(frameSizeAt(percent, false)))
            why += QStringLiteral(" Ohne „Verlauf neben dem Bild“ (F9) passt es.");
        choice->setToolTip(why);
    }
}

void MainWindow::stepZoom(int direction)
{
    // One step larger, as far as the screen holds the window, or one smaller.
    const auto next = std::find_if(kZoomSteps.begin(), kZoomSteps.end(),
                                   [this](int step) { return step > m_zoom; });
    const auto before = std::find_if(kZoomSteps.rbegin(), kZoomSteps.rend(),
                                     [this](int step) { return step < m_zoom; });
    if (direction > 0 && next != kZoomSteps.end() && zoomFits(*next))
        setZoom(*next, true);
    else if (direction < 0 && before != kZoomSteps.rend())
        setZoom(*before, true);
}

void MainWindow::setHistoryPanelShown(bool on, bool remember)
{
    if (remember)
        m_settings.setHistoryPanel(on);
    m_panelAction->setChecked(on);
    if (on == m_historyPanel)
        return;
    auto &history = m_sideWindows.view<HistoryWindow>();
    history.hide(); // its own window keeps its place as it goes; the panel has none to keep
    m_historyPanel = on;
    if (on) {
        history.setPanel(this);
    } else {
        history.setOwnWindow(this);
        if (!m_settings.historyGeometry().isEmpty())
            history.restoreGeometry(m_settings.historyGeometry());
    }
    layoutWindow();
    if (on)
        history.show();
    // Wider by the panel, the window may not fit at its zoom any more; without it, the size
    // chosen comes back as far as the screen holds it.
    if (!zoomFits(m_zoom))
        setZoom(largestFittingZoom(m_zoom), false);
    else if (!on && m_settings.zoom() > m_zoom)
        setZoom(largestFittingZoom(m_settings.zoom()), false);
    offerFittingZooms();
    if (isVisible())
        sidewindows::keepOnScreen(*this, false);
}

void MainWindow::layoutWindow()
{
    QSize size = m_canvasWidget->size();
    if (m_historyPanel) {
        const QRect panel(QPoint(size.width(), 0),
                          QSize(qRound(kPanelSize.width() * m_zoom / 100.0), size.height()));
        m_sideWindows.view<HistoryWindow>().setGeometry(panel);
        size.rwidth() += panel.width();
    }
    setFixedSize(size);
    // Qt declares the window resizable again whenever its size limits change.
    if (windowHandle() && isVisible())
        declareFixedFrame(*windowHandle());
}
