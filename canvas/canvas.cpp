#include "canvas/canvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

int floorToInt(double v)
{
    return static_cast<int>(std::floor(v));
}

// First device pixel of a band `width` pixels wide centred on `centre`.
int bandStart(double centre, int width)
{
    return floorToInt(centre - width / 2.0 + 0.5);
}

} // namespace

Canvas::Canvas(qreal devicePixelRatio, const QFont &font)
    : m_image(qRound(kWidth * devicePixelRatio), qRound(kHeight * devicePixelRatio),
              QImage::Format_RGB32),
      m_font(font), m_dpr(devicePixelRatio)
{
    m_image.setDevicePixelRatio(m_dpr);
    m_image.fill(palette::kBack);
    m_deviceWidth = m_image.width();
    m_deviceHeight = m_image.height();
    m_stride = m_image.bytesPerLine() / qsizetype(sizeof(QRgb));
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

int Canvas::deviceLineWidth() const
{
    return std::max(1, qRound(m_lineWidth * m_dpr));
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
    m_image.fill(palette::kBack);
    m_textPosition = {0.0, 0.0};
    markDirty(QRect(0, 0, kWidth, kHeight));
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
        const int r0 = floorToInt(std::min(y1, y2) * sy);
        const int r1 = floorToInt(std::max(y1, y2) * sy);
        fillDevice(c0, r0, c0 + w, r1 + 1, colour);
    } else if (y1 == y2) {
        const int r0 = bandStart(y1 * sy, w);
        const int c0 = floorToInt(std::min(x1, x2) * sx);
        const int c1 = floorToInt(std::max(x1, x2) * sx);
        fillDevice(c0, r0, c1 + 1, r0 + w, colour);
    } else {
        QPainter painter(&m_image);
        painter.setPen(QPen(QColor(colour), m_lineWidth, Qt::SolidLine, Qt::FlatCap));
        const QPointF a = toPixels(x1, y1);
        const QPointF b = toPixels(x2, y2);
        painter.drawLine(a, b);
        markDirty(QRectF(a, b).normalized().toAlignedRect().adjusted(-m_lineWidth, -m_lineWidth,
                                                                     m_lineWidth, m_lineWidth));
    }
}

void Canvas::Punkt(double x, double y)
{
    if (m_recording)
        record(Op::Kind::Punkt, {x, y}, m_textColour);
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
        record(Op::Kind::Kreis, {x, y, r, start, end}, colour);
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

void Canvas::Strichbreite(int n)
{
    m_lineWidth = n;
    if (m_recording)
        record(Op::Kind::Strichbreite, {double(n)});
}

void Canvas::Textfarbe(int k)
{
    if (m_recording)
        record(Op::Kind::Textfarbe, {double(k)}, paletteColour(k));
    m_textColour = paletteColour(k);
}
