#pragma once

#include <QRgb>
#include <QString>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

class QFont;
class QPainter;

// What a drawing is; a bar is a Line.
enum class Shape : std::uint8_t { Background, Line, Point, Text, Circle, Arc };

// Paints the drawings a painter makes (a slanted line, a text, a circle or an arc), `v` in
// canvas units: a line from (v0, v1) to (v2, v3); a text's top left at (v0, v1); a circle round
// (v0, v1) of radius v2, and an arc of it from angle v3 counter-clockwise to v4. The painter
// works in logical pixels. The image and the vector export both draw through here.
void paintShape(QPainter &painter, Shape shape, const std::array<double, 5> &v, int width,
                QRgb colour, const QString &text, const QFont &font);

// The drawings since the picture was last cleared, in as little memory as a run needs, for the
// exports to draw the picture again. A run redraws its bars from the same foot ever higher,
// hundreds of thousands of times; a line that a later one of the same colour and width covers
// entirely adds nothing to the picture. So the last line of each foot waits in a slot of its
// own, and the line it covers is simply forgotten; every drawing carries its place in the
// order, and the scene is put in order when it is drawn again.
class Scene
{
public:
    // One drawing, compact: its place, radius and angles as `paintShape` takes them.
    struct Drawing
    {
        Shape shape;
        std::uint8_t width;
        QRgb colour;
        std::array<float, 5> v;
        int text; // a Text's index into the texts
        std::uint64_t order;
    };

    Scene();

    // Forgets every drawing; the background is the first of the new ones.
    void clear(QRgb background);
    // The line width of the drawings from now on.
    void setWidth(int width);
    void add(Shape shape, QRgb colour, std::array<float, 5> v);
    void addText(QRgb colour, float x, float y, const QString &text);
    // A vertical line from a bar's foot (x, y1) up or down to y2. Called for every bar of every
    // run: the common case, a foot found at home and drawn higher again, takes a handful of
    // instructions.
    void addBar(float x, float y1, float y2, QRgb colour);

    // How many drawings the scene keeps.
    std::size_t size() const;
    // The drawings in the order they were made; a Text's words are `text(drawing.text)`.
    std::vector<Drawing> inOrder() const;
    const QString &text(int index) const { return m_texts[std::size_t(index)]; }
    // Draws the scene again, in logical pixels, with `font` for its texts.
    void replay(QPainter &painter, const QFont &font) const;

private:
    // The last line drawn from one bar foot, in as few bytes as the hot path of a run can read:
    // where it stands (the bits of x and y1) and how it looks (colour and width) are one word
    // each, so that finding a foot takes two comparisons. A free slot looks like nothing drawn.
    struct Foot
    {
        std::uint64_t place = 0;
        std::uint64_t look = 0;
        float y2 = 0;
        std::uint64_t order = 0;
        bool used() const { return look != 0; }
        float x() const { return std::bit_cast<float>(std::uint32_t(place)); }
        float y1() const { return std::bit_cast<float>(std::uint32_t(place >> 32)); }
        QRgb colour() const { return QRgb(look); }
        std::uint8_t width() const { return std::uint8_t(look >> 32); }
        // Whether a line from the same foot up to `to` covers this one: it reaches at least as
        // far, the same way.
        bool coveredBy(float to) const { return y2 > y1() ? to >= y2 : to <= y2; }
    };
    static std::uint64_t placeOf(float x, float y1)
    {
        return std::uint64_t(std::bit_cast<std::uint32_t>(x)) |
               std::uint64_t(std::bit_cast<std::uint32_t>(y1)) << 32;
    }
    static std::uint64_t lookOf(QRgb colour, std::uint8_t width)
    {
        return std::uint64_t(colour) | std::uint64_t(width) << 32 | std::uint64_t(1) << 40;
    }
    static std::size_t footSlot(std::uint64_t place, std::uint64_t look)
    {
        return ((place ^ look * 0xff51afd7ed558ccdu) * 0x9e3779b97f4a7c15u) >> (64 - kFootSlotBits);
    }
    // The rest of addBar: a new foot, a foot away from home, a line not covered by the next.
    [[gnu::noinline]] void addBarElsewhere(std::uint64_t place, std::uint64_t look, float y2);
    static Drawing lineOf(const Foot &foot);

    // The feet, each in the slot its place and look hash to or the next free one after it; a
    // foot that finds none free among the next few puts the oldest one's line into the
    // drawings. A picture has a few hundred feet, so nearly every foot is found at home.
    static constexpr int kFootSlotBits = 12;
    static constexpr std::size_t kFootProbes = 16;
    std::vector<Foot> m_feet;
    std::uint8_t m_width = 1;
    std::uint64_t m_widthLook = lookOf(0, 1); // how a foot of the width in force looks, uncoloured

    std::vector<Drawing> m_drawings;
    std::vector<QString> m_texts;
    std::uint64_t m_order = 0;
};

inline void Scene::setWidth(int width)
{
    m_width = static_cast<std::uint8_t>(width < 0 ? 0 : width > 255 ? 255 : width);
    m_widthLook = lookOf(0, m_width);
}

inline void Scene::addBar(float x, float y1, float y2, QRgb colour)
{
    const std::uint64_t place = placeOf(x, y1), look = m_widthLook | colour;
    Foot &foot = m_feet[footSlot(place, look)];
    if (foot.place == place && foot.look == look && foot.coveredBy(y2)) [[likely]] {
        foot.y2 = y2;
        foot.order = m_order++;
        return;
    }
    addBarElsewhere(place, look, y2);
}
