#include "canvas/scene.h"

#include "canvas/canvas.h"
#include "canvas/pixels.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <numbers>
#include <utility>

namespace {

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

void paintShape(QPainter &painter, Shape shape, const std::array<double, 5> &v, int width,
                QRgb colour, const QString &text, const QFont &font)
{
    const QPointF at = Canvas::toPixels(v[0], v[1]);
    switch (shape) {
    case Shape::Line:
        painter.setPen(QPen(QColor(colour), width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(at, Canvas::toPixels(v[2], v[3]));
        break;
    case Shape::Text:
        painter.setFont(font);
        painter.setPen(QColor(colour));
        painter.drawText(at + QPointF(0.0, QFontMetricsF(font).ascent()), text);
        break;
    case Shape::Circle:
    case Shape::Arc: {
        painter.setPen(QPen(QColor(colour), width, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        // A circle on the screen: the radius is measured across, in both directions.
        const double radius = v[2] * Canvas::kPixelsPerUnitX;
        const QRectF box(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius);
        if (shape == Shape::Circle) {
            painter.drawEllipse(box);
            break;
        }
        // Counter-clockwise from v3 to v4, through angle 0 when v3 is the larger.
        constexpr double twoPi = 2.0 * std::numbers::pi;
        const double span = v[4] >= v[3] ? v[4] - v[3] : v[4] - v[3] + twoPi;
        const auto sixteenths = [](double radians) {
            return qRound(radians * 180.0 / std::numbers::pi * 16.0);
        };
        painter.drawArc(box, sixteenths(v[3]), sixteenths(span));
        break;
    }
    case Shape::Background:
    case Shape::Point:
        break; // areas, filled by whoever draws them
    }
}

Scene::Scene() : m_feet(std::size_t(1) << kFootSlotBits) {}

void Scene::clear(QRgb background)
{
    m_drawings.clear();
    m_texts.clear();
    std::fill(m_feet.begin(), m_feet.end(), Foot{});
    add(Shape::Background, background, {});
}

void Scene::add(Shape shape, QRgb colour, std::array<float, 5> v)
{
    m_drawings.push_back({shape, m_width, colour, v, -1, m_order++});
}

void Scene::addText(QRgb colour, float x, float y, const QString &text)
{
    m_texts.push_back(text);
    m_drawings.push_back(
        {Shape::Text, m_width, colour, {x, y, 0, 0, 0}, int(m_texts.size()) - 1, m_order++});
}

Scene::Drawing Scene::lineOf(const Foot &foot)
{
    return {Shape::Line, foot.width(), foot.colour(), {foot.x(), foot.y1(), foot.x(), foot.y2, 0},
            -1,          foot.order};
}

void Scene::addBarElsewhere(std::uint64_t place, std::uint64_t look, float y2)
{
    const std::uint64_t order = m_order++;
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
                m_drawings.push_back(lineOf(foot)); // not covered: it stays in the picture
            foot.y2 = y2;
            foot.order = order;
            return;
        }
        if (!oldest || foot.order < oldest->order)
            oldest = &foot;
    }
    if (!free) {
        m_drawings.push_back(lineOf(*oldest)); // a crowded neighbourhood: the oldest foot leaves
        free = oldest;
    }
    *free = {place, look, y2, order};
}

std::vector<Scene::Drawing> Scene::inOrder() const
{
    std::vector<Drawing> drawings = m_drawings;
    for (const Foot &foot : m_feet)
        if (foot.used())
            drawings.push_back(lineOf(foot));
    std::sort(drawings.begin(), drawings.end(),
              [](const Drawing &a, const Drawing &b) { return a.order < b.order; });
    return drawings;
}

std::size_t Scene::size() const
{
    std::size_t n = m_drawings.size();
    for (const Foot &foot : m_feet)
        n += foot.used();
    return n;
}

void Scene::replay(QPainter &painter, const QFont &font) const
{
    painter.save();
    // A vector device starts a new group at every change of pen or brush, and a picture is
    // mostly filled areas in a few colours, drawn by turns. So the areas between two other
    // drawings are gathered and drawn colour by colour, and an area goes after one drawn
    // earlier only where it covers part of it in another colour: the picture stays the same.
    qint64 filling = -1; // the brush's colour, or none
    std::vector<std::pair<QRect, QRgb>> areas;
    const auto fill = [&areas](const pixels::Span &span, QRgb colour) {
        areas.emplace_back(span.rect(), colour);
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
    for (const Drawing &drawing : inOrder()) {
        const QPointF a = Canvas::toPixels(drawing.v[0], drawing.v[1]);
        const QPointF b = Canvas::toPixels(drawing.v[2], drawing.v[3]);
        const int w = drawing.width;
        // Axis-parallel lines and points are areas on the same pixels as in the image.
        if (drawing.shape == Shape::Background) {
            fill({0, 0, Canvas::kWidth, Canvas::kHeight}, drawing.colour);
        } else if (drawing.shape == Shape::Point) {
            fill(pixels::point(a.x(), a.y(), w), drawing.colour);
        } else if (const auto span = drawing.shape == Shape::Line
                                         ? pixels::line(a.x(), a.y(), b.x(), b.y(), w)
                                         : std::nullopt) {
            fill(*span, drawing.colour);
        } else {
            flush();
            filling = -1;
            const auto &v = drawing.v;
            paintShape(painter, drawing.shape, {v[0], v[1], v[2], v[3], v[4]}, w, drawing.colour,
                       drawing.text >= 0 ? m_texts[std::size_t(drawing.text)] : QString(), font);
        }
    }
    flush();
    painter.restore();
}
