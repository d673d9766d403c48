#include "canvas/canvas.h"

#include "canvas/pixels.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Marks the recorded operation of an arc, as against a full circle.
constexpr double kArc = 1;

using pixels::floorToInt;

} // namespace

Canvas::Canvas(qreal devicePixelRatio, const QFont &font) : m_font(font), m_dpr(devicePixelRatio)
{
    makeImage();
    m_lineHeight = QFontMetricsF(m_font).height() / kPixelsPerUnitY;
}

void Canvas::makeImage()
{
    m_image = QImage(qRound(kWidth * m_dpr), qRound(kHeight * m_dpr), QImage::Format_RGB32);
    m_image.setDevicePixelRatio(m_dpr);
    for (std::size_t n = 0; n < m_deviceWidths.size(); ++n)
        m_deviceWidths[n] = deviceLineWidthFor(int(n), m_dpr);
    m_deviceLineWidth = deviceLineWidthFor(m_lineWidth, m_dpr);
    m_image.fill(palette::kBack);
    m_deviceWidth = m_image.width();
    m_deviceHeight = m_image.height();
    m_stride = m_image.bytesPerLine() / qsizetype(sizeof(QRgb));
}

void Canvas::setDevicePixelRatio(qreal devicePixelRatio)
{
    if (devicePixelRatio == m_dpr || !(devicePixelRatio > 0))
        return;
    m_dpr = devicePixelRatio;
    makeImage();
    // Each drawing lands on the pixels it would have landed on had it been drawn at this size.
    const int width = m_lineWidth;
    for (const Scene::Drawing &drawing : m_scene.inOrder()) {
        const auto &v = drawing.v;
        if (drawing.shape == Shape::Background) {
            m_image.fill(drawing.colour);
            continue;
        }
        const int deviceWidth = deviceLineWidthFor(drawing.width, m_dpr);
        if (fillArea(drawing.shape, v[0], v[1], v[2], v[3], deviceWidth, drawing.colour))
            continue;
        m_lineWidth = drawing.width;
        paint(drawing.shape, {v[0], v[1], v[2], v[3], v[4]}, drawing.colour,
              drawing.shape == Shape::Text ? m_scene.text(drawing.text) : QString());
    }
    m_lineWidth = width;
    markDirty(QRect(0, 0, kWidth, kHeight));
}

bool Canvas::fillArea(Shape shape, double x1, double y1, double x2, double y2, int deviceWidth,
                      QRgb colour)
{
    const double sx = kPixelsPerUnitX * m_dpr;
    const double sy = kPixelsPerUnitY * m_dpr;
    std::optional<pixels::Span> span;
    if (shape == Shape::Point)
        span = pixels::point(x1 * sx, y1 * sy, deviceWidth);
    else if (shape == Shape::Line)
        span = pixels::line(x1 * sx, y1 * sy, x2 * sx, y2 * sy, deviceWidth);
    if (!span)
        return false;
    fillDevice(span->x0, span->y0, span->x1, span->y1, colour);
    return true;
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

void Canvas::replay(QPainter &painter, const QFont &font) const
{
    m_scene.replay(painter, font);
}

QByteArray Canvas::svg(const QString &description) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(kWidth, kHeight));
    generator.setViewBox(QRect(0, 0, kWidth, kHeight));
    generator.setTitle(QStringLiteral("Tarvo'sche Würfel"));
    if (!description.isEmpty())
        generator.setDescription(description);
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
    m_scene.clear(palette::kBack);
    m_image.fill(palette::kBack);
    m_textPosition = {0.0, 0.0};
    markDirty(QRect(0, 0, kWidth, kHeight));
}

void Canvas::paint(Shape shape, const std::array<double, 5> &v, QRgb colour, const QString &text)
{
    QPainter painter(&m_image);
    paintShape(painter, shape, v, m_lineWidth, colour, text, m_font);
    const QPointF at = toPixels(v[0], v[1]);
    switch (shape) {
    case Shape::Line:
        markDirty(QRectF(at, toPixels(v[2], v[3]))
                      .normalized()
                      .toAlignedRect()
                      .adjusted(-m_lineWidth, -m_lineWidth, m_lineWidth, m_lineWidth));
        break;
    case Shape::Text: {
        const QFontMetricsF metrics(m_font);
        markDirty(QRectF(at, QSizeF(metrics.horizontalAdvance(text), metrics.height()))
                      .toAlignedRect()
                      .adjusted(-1, -1, 1, 1));
        break;
    }
    case Shape::Circle:
    case Shape::Arc: {
        const double margin = v[2] * kPixelsPerUnitX + m_lineWidth;
        markDirty(QRectF(at.x() - margin, at.y() - margin, 2 * margin, 2 * margin).toAlignedRect());
        break;
    }
    case Shape::Background:
    case Shape::Point:
        break;
    }
}

void Canvas::Linie(double x1, double y1, double x2, double y2, QRgb colour)
{
    if (m_recording)
        record(Op::Kind::Linie, {x1, y1, x2, y2}, colour);
    const double sx = kPixelsPerUnitX * m_dpr;
    const double sy = kPixelsPerUnitY * m_dpr;
    // A bar, a vertical line, goes into the scene as one that a later bar from its foot covers.
    if (x1 == x2)
        m_scene.addBar(float(x1), float(y1), float(y2), colour);
    else
        m_scene.add(Shape::Line, colour, {float(x1), float(y1), float(x2), float(y2), 0});
    if (const auto span = pixels::line(x1 * sx, y1 * sy, x2 * sx, y2 * sy, m_deviceLineWidth))
        fillDevice(span->x0, span->y0, span->x1, span->y1, colour);
    else
        paint(Shape::Line, {x1, y1, x2, y2, 0}, colour);
}

void Canvas::Punkt(double x, double y)
{
    if (m_recording)
        record(Op::Kind::Punkt, {x, y}, m_textColour);
    m_scene.add(Shape::Point, m_textColour, {float(x), float(y), 0, 0, 0});
    const pixels::Span span =
        pixels::point(x * kPixelsPerUnitX * m_dpr, y * kPixelsPerUnitY * m_dpr, m_deviceLineWidth);
    fillDevice(span.x0, span.y0, span.x1, span.y1, m_textColour);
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
    const double x = m_textPosition.x(), y = m_textPosition.y();
    if (m_recording)
        record(Op::Kind::Ausgabe, {x, y}, m_textColour, text);
    m_scene.addText(m_textColour, float(x), float(y), text);
    paint(Shape::Text, {x, y, 0, 0, 0}, m_textColour, text);
    m_textPosition = {0.0, y + m_lineHeight};
}

void Canvas::Kreis(double x, double y, double r, QRgb colour)
{
    if (m_recording)
        record(Op::Kind::Kreis, {x, y, r}, colour);
    m_scene.add(Shape::Circle, colour, {float(x), float(y), float(r), 0, 0});
    paint(Shape::Circle, {x, y, r, 0, 0}, colour);
}

void Canvas::Kreis(double x, double y, double r, QRgb colour, double start, double end)
{
    if (m_recording)
        record(Op::Kind::Kreis, {x, y, r, start, end, kArc}, colour);
    m_scene.add(Shape::Arc, colour, {float(x), float(y), float(r), float(start), float(end)});
    paint(Shape::Arc, {x, y, r, start, end}, colour);
}

void Canvas::Textfarbe(int k)
{
    if (m_recording)
        record(Op::Kind::Textfarbe, {double(k)}, paletteColour(k));
    m_textColour = paletteColour(k);
}
