#pragma once

#include <QRect>
#include <algorithm>
#include <optional>

// Where a drawing lands on a grid of pixels, worked out once for the image and for the vector
// export alike: `scale` pixels per logical pixel, lines `width` pixels wide.
namespace pixels {

// std::floor is a library call on the baseline instruction set; every line takes three.
inline int floorToInt(double v)
{
    const int truncated = static_cast<int>(v);
    return truncated - (v < static_cast<double>(truncated));
}

// The first pixel of a band `width` pixels wide centred on `centre`.
inline int bandStart(double centre, int width)
{
    return floorToInt(centre - width / 2.0 + 0.5);
}

// A rectangle of pixels [x0, x1) x [y0, y1).
struct Span
{
    int x0, y0, x1, y1;
    QRect rect() const { return QRect(x0, y0, x1 - x0, y1 - y0); }
};

// A vertical line from (x, y1) to (x, y2), in pixels (not units): the band around x, every row
// the line touches.
inline Span vertical(double x, double y1, double y2, int width)
{
    const int c0 = bandStart(x, width);
    return {c0, floorToInt(std::min(y1, y2)), c0 + width, floorToInt(std::max(y1, y2)) + 1};
}

inline Span horizontal(double x1, double x2, double y, int width)
{
    const int r0 = bandStart(y, width);
    return {floorToInt(std::min(x1, x2)), r0, floorToInt(std::max(x1, x2)) + 1, r0 + width};
}

inline Span point(double x, double y, int width)
{
    const int c0 = bandStart(x, width), r0 = bandStart(y, width);
    return {c0, r0, c0 + width, r0 + width};
}

// A line from (x1, y1) to (x2, y2), in pixels, as the pixels it fills when it is axis-parallel;
// nothing for a slanted line, which a painter draws. The image and the export decide here alike.
inline std::optional<Span> line(double x1, double y1, double x2, double y2, int width)
{
    if (x1 == x2)
        return vertical(x1, y1, y2, width);
    if (y1 == y2)
        return horizontal(x1, x2, y1, width);
    return std::nullopt;
}

} // namespace pixels
