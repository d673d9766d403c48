#include "canvas/canvas.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// Marks the op of an arc, as against a full circle.
constexpr double kArc = 1;

// std::floor is a library call on the baseline instruction set; every line takes three.
int floorToInt(double v)
{
    const int truncated = static_cast<int>(v);
    return truncated - (v < static_cast<double>(truncated));
}

// First device pixel of a band `width` pixels wide centred on `centre`.
int bandStart(double centre, int width)
{
    return floorToInt(centre - width / 2.0 + 0.5);
}

// Beyond this many areas between two other drawings, they keep their order: sorting them costs
// the square of their number.
constexpr std::size_t kMostAreasToSort = 4096;

// The areas in an order that draws the same picture with as few changes of colour as can be
// found quickly: each area gets a layer one above the highest earlier area it overlaps in
// another colour, and the layers go out one after the other, colour by colour.
std::vector<std::pair<QRect, QRgb>>
layeredByColour(const std::vector<std::pair<QRect, QRgb>> &areas)
{
    if (areas.size() > kMostAreasToSort)
        return areas;
    std::vector<int> layer(areas.size(), 0);
    for (std::size_t i = 0; i < areas.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (areas[j].second != areas[i].second && layer[j] >= layer[i] &&
                areas[j].first.intersects(areas[i].first))
                layer[i] = layer[j] + 1;
    std::vector<QRgb> colours; // in the order they first come
    for (const auto &[area, colour] : areas)
        if (std::find(colours.begin(), colours.end(), colour) == colours.end())
            colours.push_back(colour);
    std::vector<std::size_t> order(areas.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto rank = [&](std::size_t i) {
        return std::pair(layer[i], std::find(colours.begin(), colours.end(), areas[i].second) -
                                       colours.begin());
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
    // Within a layer and colour, areas in one column of pixels that meet are one area: the
    // bars of neighbouring values often stand on the same pixels.
    std::vector<std::pair<QRect, QRgb>> sorted;
    sorted.reserve(areas.size());
    std::size_t groupStart = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        if (k > 0 && rank(order[k - 1]) != rank(i))
            groupStart = sorted.size();
        const QRect &area = areas[i].first;
        const auto same =
            std::find_if(sorted.begin() + qsizetype(groupStart), sorted.end(),
                         [&area](const std::pair<QRect, QRgb> &done) {
                             const QRect &d = done.first;
                             return d.left() == area.left() && d.width() == area.width() &&
                                    d.top() <= area.bottom() + 1 && area.top() <= d.bottom() + 1;
                         });
        if (same != sorted.end())
            same->first = same->first.united(area);
        else
            sorted.push_back(areas[i]);
    }
    return sorted;
}

} // namespace

Canvas::Canvas(qreal devicePixelRatio, const QFont &font)
    : m_image(qRound(kWidth * devicePixelRatio), qRound(kHeight * devicePixelRatio),
              QImage::Format_RGB32),
      m_font(font), m_dpr(devicePixelRatio)
{
    m_image.setDevicePixelRatio(m_dpr);
    for (std::size_t n = 0; n < m_deviceWidths.size(); ++n)
        m_deviceWidths[n] = deviceLineWidthFor(int(n), m_dpr);
    m_deviceLineWidth = deviceLineWidthFor(m_lineWidth, m_dpr);
    m_image.fill(palette::kBack);
    m_deviceWidth = m_image.width();
    m_deviceHeight = m_image.height();
    m_stride = m_image.bytesPerLine() / qsizetype(sizeof(QRgb));
    m_feet.resize(std::size_t(1) << kFootSlotBits);
    m_lineHeight = QFontMetricsF(m_font).height() / kPixelsPerUnitY;
}

QRgb Canvas::paletteColour(int k)
{
    return palette::kConsole.at(static_cast<std::size_t>(k & 15));
}

QString Canvas::formatNumber(long long number)
{
    return (number < 0 ? QStringLiteral("-") : QStringLiteral(" ")) +
           QString::number(number < 0 ? -number : number) + QLatin1Char(' ');
}

void Canvas::record(Op::Kind kind, std::array<double, 6> v, QRgb colour, QString text)
{
    Op op;
    op.kind = kind;
    op.v = v;
    op.colour = colour;
    op.width = m_lineWidth;
    op.text = std::move(text);
    m_ops.push_back(std::move(op));
}

// The scene keeps what an export needs to draw the picture again. A run redraws its bars from
// the same foot ever higher, hundreds of thousands of times; a line that a later one of the same
// colour and width covers entirely adds nothing to the picture. So the last line of each foot
// waits in its column's slot, and the line it covers is simply forgotten; every drawing carries
// its place in the order, and the scene is put in order when it is drawn again.
void Canvas::addToScene(Op::Kind kind, QRgb colour, std::array<float, 5> v, int text)
{
    if (kind == Op::Kind::Leeren) {
        m_scene.clear();
        m_sceneTexts.clear();
        std::fill(m_feet.begin(), m_feet.end(), Foot{});
    }
    m_scene.push_back({kind, sceneWidth(), colour, v, text, m_sceneOrder++});
}

Canvas::SceneOp Canvas::lineOf(const Foot &foot)
{
    return {Op::Kind::Linie,
            foot.width(),
            foot.colour(),
            {foot.x(), foot.y1(), foot.x(), foot.y2, 0},
            -1,
            foot.order};
}

inline std::size_t Canvas::footSlot(std::uint64_t place, std::uint64_t look)
{
    return ((place ^ look * 0xff51afd7ed558ccdu) * 0x9e3779b97f4a7c15u) >> (64 - kFootSlotBits);
}

// Called for every vertical line, hundreds of thousands of times in a run: the common case,
// a foot found at home and drawn higher again, takes a handful of instructions.
inline void Canvas::addBarToScene(float x, float y1, float y2, QRgb colour)
{
    const std::uint64_t place = placeOf(x, y1), look = m_widthLook | colour;
    Foot &foot = m_feet[footSlot(place, look)];
    if (foot.place == place && foot.look == look && foot.coveredBy(y2)) [[likely]] {
        foot.y2 = y2;
        foot.order = m_sceneOrder++;
        return;
    }
    addBarElsewhere(place, look, y2);
}

void Canvas::addBarElsewhere(std::uint64_t place, std::uint64_t look, float y2)
{
    const std::uint64_t order = m_sceneOrder++;
    const std::size_t home = footSlot(place, look), mask = m_feet.size() - 1;
    // The foot is looked for from its home slot on, up to the first free slot.
    Foot *free = nullptr, *oldest = nullptr;
    for (std::size_t probe = 0; probe < kFootProbes; ++probe) {
        Foot &foot = m_feet[(home + probe) & mask];
        if (!foot.used()) {
            free = &foot;
            break;
        }
        if (foot.place == place && foot.look == look) {
            if (!foot.coveredBy(y2))
                m_scene.push_back(lineOf(foot)); // not covered: it stays in the picture
            foot.y2 = y2;
            foot.order = order;
            return;
        }
        if (!oldest || foot.order < oldest->order)
            oldest = &foot;
    }
    if (!free) {
        m_scene.push_back(lineOf(*oldest)); // a crowded neighbourhood: the oldest foot leaves
        free = oldest;
    }
    *free = {place, look, y2, order};
}

std::vector<Canvas::SceneOp> Canvas::sceneInOrder() const
{
    std::vector<SceneOp> ops = m_scene;
    for (const Foot &foot : m_feet)
        if (foot.used())
            ops.push_back(lineOf(foot));
    std::sort(ops.begin(), ops.end(),
              [](const SceneOp &a, const SceneOp &b) { return a.order < b.order; });
    return ops;
}

std::size_t Canvas::sceneSize() const
{
    std::size_t n = m_scene.size();
    for (const Foot &foot : m_feet)
        n += foot.used();
    return n;
}

void Canvas::replay(QPainter &painter) const
{
    painter.save();
    // A vector device starts a new group at every change of pen or brush, and a picture is
    // mostly filled areas in a few colours, drawn by turns. So the areas between two other
    // drawings are gathered and drawn colour by colour, and an area goes after one drawn
    // earlier only where it covers part of it in another colour: the picture stays the same.
    qint64 filling = -1; // the brush's colour, or none
    std::vector<std::pair<QRect, QRgb>> areas;
    const auto fill = [&areas](const QRect &area, QRgb colour) {
        areas.emplace_back(area, colour);
    };
    const auto flush = [&painter, &filling, &areas] {
        for (const auto &[area, colour] : layeredByColour(areas)) {
            if (filling != qint64(colour)) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(colour));
                filling = qint64(colour);
            }
            painter.drawRect(area);
        }
        areas.clear();
    };
    for (const SceneOp &op : sceneInOrder()) {
        const QColor colour(op.colour);
        switch (op.kind) {
        case Op::Kind::Leeren:
            fill(QRect(0, 0, kWidth, kHeight), palette::kBack);
            break;
        case Op::Kind::Linie: {
            const QPointF a = toPixels(op.v[0], op.v[1]), b = toPixels(op.v[2], op.v[3]);
            const int w = op.width;
            // Axis-parallel lines on the same pixels as in the image.
            if (a.x() == b.x()) {
                const int top = floorToInt(std::min(a.y(), b.y()));
                fill(QRect(bandStart(a.x(), w), top, w,
                           floorToInt(std::max(a.y(), b.y())) - top + 1),
                     op.colour);
            } else if (a.y() == b.y()) {
                const int left = floorToInt(std::min(a.x(), b.x()));
                fill(QRect(left, bandStart(a.y(), w), floorToInt(std::max(a.x(), b.x())) - left + 1,
                           w),
                     op.colour);
            } else {
                flush();
                painter.setPen(QPen(colour, w, Qt::SolidLine, Qt::FlatCap));
                filling = -1;
                painter.drawLine(a, b);
            }
            break;
        }
        case Op::Kind::Punkt: {
            const QPointF p = toPixels(op.v[0], op.v[1]);
            fill(QRect(bandStart(p.x(), op.width), bandStart(p.y(), op.width), op.width, op.width),
                 op.colour);
            break;
        }
        case Op::Kind::Ausgabe:
            flush();
            painter.setFont(m_font);
            painter.setPen(colour);
            filling = -1;
            painter.drawText(toPixels(op.v[0], op.v[1]) +
                                 QPointF(0.0, QFontMetricsF(m_font).ascent()),
                             m_sceneTexts[std::size_t(op.text)]);
            break;
        case Op::Kind::Kreis: {
            flush();
            painter.setPen(QPen(colour, op.width, Qt::SolidLine, Qt::FlatCap));
            painter.setBrush(Qt::NoBrush);
            filling = -1;
            const QPointF centre = toPixels(op.v[0], op.v[1]);
            const double radius = op.v[2] * kPixelsPerUnitX;
            const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
            if (op.text != int(kArc)) {
                painter.drawEllipse(box);
            } else {
                constexpr double twoPi = 2.0 * std::numbers::pi;
                const double span =
                    op.v[4] >= op.v[3] ? op.v[4] - op.v[3] : op.v[4] - op.v[3] + twoPi;
                const auto sixteenths = [](double radians) {
                    return qRound(radians * 180.0 / std::numbers::pi * 16.0);
                };
                painter.drawArc(box, sixteenths(op.v[3]), sixteenths(span));
            }
            break;
        }
        case Op::Kind::Strichbreite:
        case Op::Kind::Textfarbe:
            break;
        }
    }
    flush();
    painter.restore();
}

QByteArray Canvas::svg() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(kWidth, kHeight));
    generator.setViewBox(QRect(0, 0, kWidth, kHeight));
    generator.setTitle(QStringLiteral("Tarvo'sche Würfel"));
    QPainter painter(&generator);
    painter.fillRect(QRectF(0, 0, kWidth, kHeight), QColor(palette::kBack));
    replay(painter);
    painter.end();
    return bytes;
}

int Canvas::deviceLineWidthFor(int width, qreal dpr)
{
    return std::max(1, qRound(width * dpr));
}

void Canvas::markDirty(const QRect &logical)
{
    markDirtyDevice(floorToInt(logical.left() * m_dpr), floorToInt(logical.top() * m_dpr),
                    static_cast<int>(std::ceil((logical.right() + 1) * m_dpr)),
                    static_cast<int>(std::ceil((logical.bottom() + 1) * m_dpr)));
}

bool Canvas::clipToImage(int &x0, int &y0, int &x1, int &y1) const
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_deviceWidth);
    y1 = std::min(y1, m_deviceHeight);
    return x0 < x1 && y0 < y1;
}

void Canvas::markDirtyDevice(int x0, int y0, int x1, int y1)
{
    if (clipToImage(x0, y0, x1, y1))
        growDirty(x0, y0, x1, y1);
}

// Kept in device pixels as plain bounds: this runs for every bar of every run.
void Canvas::growDirty(int x0, int y0, int x1, int y1)
{
    if (m_dirty.x0 >= m_dirty.x1) {
        m_dirty = {x0, y0, x1, y1};
        if (m_onChange)
            m_onChange();
        return;
    }
    m_dirty = {std::min(m_dirty.x0, x0), std::min(m_dirty.y0, y0), std::max(m_dirty.x1, x1),
               std::max(m_dirty.y1, y1)};
}

QRect Canvas::takeDirty()
{
    const DeviceBounds d = std::exchange(m_dirty, DeviceBounds{});
    if (d.x0 >= d.x1)
        return {};
    const int left = floorToInt(d.x0 / m_dpr);
    const int top = floorToInt(d.y0 / m_dpr);
    const int right = static_cast<int>(std::ceil(d.x1 / m_dpr));
    const int bottom = static_cast<int>(std::ceil(d.y1 / m_dpr));
    return QRect(left, top, right - left, bottom - top) & QRect(0, 0, kWidth, kHeight);
}

// Fills the device pixels [x0, x1) x [y0, y1) straight in the image's buffer: the bars of a run
// are hundreds of thousands of such spans, one or two pixels wide, far too many for a painter.
void Canvas::fillDevice(int x0, int y0, int x1, int y1, QRgb colour)
{
    if (!clipToImage(x0, y0, x1, y1))
        return;
    // bits() detaches first, should a copy of the image share its pixels.
    QRgb *row = reinterpret_cast<QRgb *>(m_image.bits()) + y0 * m_stride + x0;
    const int width = x1 - x0;
    const qsizetype stride = m_stride;
    int rows = y1 - y0;
    if (width <= 2) { // bars: one or two pixels wide, a few hundred rows tall
        const int last = width - 1;
        for (; rows >= 4; rows -= 4, row += 4 * stride) {
            row[0] = row[last] = colour;
            row[stride] = row[stride + last] = colour;
            row[2 * stride] = row[2 * stride + last] = colour;
            row[3 * stride] = row[3 * stride + last] = colour;
        }
        for (; rows > 0; --rows, row += stride)
            row[0] = row[last] = colour;
    } else {
        for (; rows > 0; --rows, row += stride)
            std::fill(row, row + width, colour);
    }
    growDirty(x0, y0, x1, y1);
}

void Canvas::Leeren()
{
    if (m_recording)
        record(Op::Kind::Leeren);
    addToScene(Op::Kind::Leeren, palette::kBack, {});
    m_image.fill(palette::kBack);
    m_textPosition = {0.0, 0.0};
    markDirty(QRect(0, 0, kWidth, kHeight));
}

// Slanted lines are few; they go through a painter, away from the hot path of the bars.
void Canvas::drawSlanted(double x1, double y1, double x2, double y2, QRgb colour)
{
    addToScene(Op::Kind::Linie, colour, {float(x1), float(y1), float(x2), float(y2), 0}, -1);
    QPainter painter(&m_image);
    painter.setPen(QPen(QColor(colour), m_lineWidth, Qt::SolidLine, Qt::FlatCap));
    const QPointF a = toPixels(x1, y1);
    const QPointF b = toPixels(x2, y2);
    painter.drawLine(a, b);
    markDirty(QRectF(a, b).normalized().toAlignedRect().adjusted(-m_lineWidth, -m_lineWidth,
                                                                 m_lineWidth, m_lineWidth));
}

void Canvas::Linie(double x1, double y1, double x2, double y2, QRgb colour)
{
    if (m_recording)
        record(Op::Kind::Linie, {x1, y1, x2, y2}, colour);
    const double sx = kPixelsPerUnitX * m_dpr;
    const double sy = kPixelsPerUnitY * m_dpr;
    const int w = deviceLineWidth();
    if (x1 == x2) {
        const int c0 = bandStart(x1 * sx, w);
        addBarToScene(float(x1), float(y1), float(y2), colour);
        const int r0 = floorToInt(std::min(y1, y2) * sy);
        const int r1 = floorToInt(std::max(y1, y2) * sy);
        fillDevice(c0, r0, c0 + w, r1 + 1, colour);
    } else if (y1 == y2) {
        addToScene(Op::Kind::Linie, colour, {float(x1), float(y1), float(x2), float(y2), 0}, -1);
        const int r0 = bandStart(y1 * sy, w);
        const int c0 = floorToInt(std::min(x1, x2) * sx);
        const int c1 = floorToInt(std::max(x1, x2) * sx);
        fillDevice(c0, r0, c1 + 1, r0 + w, colour);
    } else {
        drawSlanted(x1, y1, x2, y2, colour);
    }
}

void Canvas::Punkt(double x, double y)
{
    if (m_recording)
        record(Op::Kind::Punkt, {x, y}, m_textColour);
    addToScene(Op::Kind::Punkt, m_textColour, {float(x), float(y)}, -1);
    const int w = deviceLineWidth();
    const int c0 = bandStart(x * kPixelsPerUnitX * m_dpr, w);
    const int r0 = bandStart(y * kPixelsPerUnitY * m_dpr, w);
    fillDevice(c0, r0, c0 + w, r0 + w, m_textColour);
    m_textPosition = {x, y};
}

void Canvas::Ausgabe(std::initializer_list<Value> values)
{
    QString text;
    for (const Value &value : values) {
        if (const auto *number = std::get_if<long long>(&value))
            text += formatNumber(*number);
        else
            text += std::get<QString>(value);
    }
    if (m_recording)
        record(Op::Kind::Ausgabe, {m_textPosition.x(), m_textPosition.y()}, m_textColour, text);
    m_sceneTexts.push_back(text);
    addToScene(Op::Kind::Ausgabe, m_textColour,
               {float(m_textPosition.x()), float(m_textPosition.y())},
               int(m_sceneTexts.size()) - 1);
    const QPointF topLeft = toPixels(m_textPosition.x(), m_textPosition.y());
    QPainter painter(&m_image);
    painter.setFont(m_font);
    painter.setPen(QColor(m_textColour));
    const QFontMetricsF metrics(m_font);
    painter.drawText(topLeft + QPointF(0.0, metrics.ascent()), text);
    markDirty(QRectF(topLeft, QSizeF(metrics.horizontalAdvance(text), metrics.height()))
                  .toAlignedRect()
                  .adjusted(-1, -1, 1, 1));
    m_textPosition = {0.0, m_textPosition.y() + m_lineHeight};
}

void Canvas::Kreis(double x, double y, double r, QRgb colour)
{
    if (m_recording)
        record(Op::Kind::Kreis, {x, y, r}, colour);
    addToScene(Op::Kind::Kreis, colour, {float(x), float(y), float(r)}, -1);
    QPainter painter(&m_image);
    painter.setPen(QPen(QColor(colour), m_lineWidth));
    const QPointF centre = toPixels(x, y);
    // A circle on the screen: the radius is measured across, in both directions.
    const double radius = r * kPixelsPerUnitX;
    painter.drawEllipse(centre, radius, radius);
    const double margin = radius + m_lineWidth;
    markDirty(
        QRectF(centre.x() - margin, centre.y() - margin, 2 * margin, 2 * margin).toAlignedRect());
}

void Canvas::Kreis(double x, double y, double r, QRgb colour, double start, double end)
{
    if (m_recording)
        record(Op::Kind::Kreis, {x, y, r, start, end, kArc}, colour);
    addToScene(Op::Kind::Kreis, colour, {float(x), float(y), float(r), float(start), float(end)},
               int(kArc));
    constexpr double twoPi = 2.0 * std::numbers::pi;
    // Counter-clockwise from start to end, through angle 0 when start is the larger.
    const double span = end >= start ? end - start : end - start + twoPi;
    const auto sixteenths = [](double radians) {
        return qRound(radians * 180.0 / std::numbers::pi * 16.0);
    };
    QPainter painter(&m_image);
    painter.setPen(QPen(QColor(colour), m_lineWidth, Qt::SolidLine, Qt::FlatCap));
    const QPointF centre = toPixels(x, y);
    const double radius = r * kPixelsPerUnitX;
    painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
                    sixteenths(start), sixteenths(span));
    const double margin = radius + m_lineWidth;
    markDirty(
        QRectF(centre.x() - margin, centre.y() - margin, 2 * margin, 2 * margin).toAlignedRect());
}

void Canvas::Textfarbe(int k)
{
    if (m_recording)
        record(Op::Kind::Textfarbe, {double(k)}, paletteColour(k));
    m_textColour = paletteColour(k);
}
