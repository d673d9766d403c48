#pragma once

#include "canvas/palette.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <variant>
#include <vector>

// 1440 twips per inch; at 96 dpi a pixel is 15 twips.
inline constexpr double kTwipsPerLogicalPixel = 15.0;

// Twips, in which the window and its controls are measured, to logical pixels.
constexpr int twipsToPixels(int twips)
{
    return qRound(twips / kTwipsPerLogicalPixel);
}

// The drawing surface of the window. Everything is drawn into one retained image, so nothing is
// lost when the window is covered; coordinates are canvas units (x right, y down, origin at the
// top left of the client area), and this class is the only place where units become pixels.
class QPainter;

class Canvas
{
public:
    static constexpr double kTwipsPerPixel = kTwipsPerLogicalPixel;
    static constexpr double kTwipsPerUnitX = 0.629;
    static constexpr double kTwipsPerUnitY = 0.5415;
    static constexpr double kPixelsPerUnitX = kTwipsPerUnitX / kTwipsPerPixel;
    static constexpr double kPixelsPerUnitY = kTwipsPerUnitY / kTwipsPerPixel;
    static constexpr int kWidthTwips = 10410;
    static constexpr int kHeightTwips = 6630;

    static constexpr int kWidth = twipsToPixels(kWidthTwips);   // 694 logical pixels
    static constexpr int kHeight = twipsToPixels(kHeightTwips); // 442

    // One value of Ausgabe: a whole number or a text.
    using Value = std::variant<long long, QString>;

    // What the canvas did, for tests that check the drawing order as well as the pixels.
    struct Op
    {
        enum class Kind { Leeren, Linie, Punkt, Ausgabe, Kreis, Strichbreite, Textfarbe };
        Kind kind = Kind::Leeren;
        std::array<double, 6> v{}; // coordinates, radius, angles, width or palette index
        QRgb colour = 0;           // line colour, or the text colour for Punkt and Ausgabe
        int width = 0;             // line width in force
        QString text;              // Ausgabe
    };

    explicit Canvas(qreal devicePixelRatio = 1.0, const QFont &font = QFont());

    void Leeren();
    void Linie(double x1, double y1, double x2, double y2, QRgb colour);
    void Punkt(double x, double y);
    void Ausgabe(const QString &text) { Ausgabe({Value(text)}); }
    void Ausgabe(long long number) { Ausgabe({Value(number)}); }
    void Ausgabe(std::initializer_list<Value> values);
    void Kreis(double x, double y, double r, QRgb colour);
    void Kreis(double x, double y, double r, QRgb colour, double start, double end);
    void Strichbreite(int n);
    void Textfarbe(int k);

    QPointF textPosition() const { return m_textPosition; }
    int lineWidth() const { return m_lineWidth; }
    QRgb textColour() const { return m_textColour; }
    qreal devicePixelRatio() const { return m_dpr; }
    const QImage &image() const { return m_image; }
    const QFont &font() const { return m_font; }
    // Height of one line of Ausgabe, in canvas units.
    double lineHeight() const { return m_lineHeight; }

    // Canvas units to logical pixels.
    static QPointF toPixels(double x, double y)
    {
        return {x * kPixelsPerUnitX, y * kPixelsPerUnitY};
    }
    // The classic sixteen-entry console palette.
    static QRgb paletteColour(int k);
    // How a whole number is written: a blank (or a minus sign), the digits and a blank.
    static QString formatNumber(long long number);

    // The part of the image changed since the last call, in logical pixels.
    QRect takeDirty();
    bool isDirty() const { return m_dirty.x0 < m_dirty.x1; }
    // Called when the image turns dirty after being clean.
    void setChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

    // The picture as a vector drawing: the operations since the last Leeren drawn again.
    QByteArray svg() const;
    // Draws the operations since the last Leeren again, in logical pixels.
    void replay(QPainter &painter) const;
    // How many drawings the scene keeps.
    std::size_t sceneSize() const;

    void setRecording(bool on) { m_recording = on; }
    const std::vector<Op> &ops() const { return m_ops; }
    void clearOps() { m_ops.clear(); }

private:
    void record(Op::Kind kind, std::array<double, 6> v = {}, QRgb colour = 0, QString text = {});
    struct SceneOp;
    // Adds one drawing, in the line width in force, to the scene.
    void addToScene(Op::Kind kind, QRgb colour, std::array<float, 5> v, int text = -1);
    void addBarToScene(float x, float y1, float y2, QRgb colour);
    // The rest of it: a new foot, a foot away from home, a line not covered by the next.
    [[gnu::noinline]] void addBarElsewhere(std::uint64_t place, std::uint64_t look, float y2);
    static std::size_t footSlot(std::uint64_t place, std::uint64_t look);
    [[gnu::noinline]] void drawSlanted(double x1, double y1, double x2, double y2, QRgb colour);
    std::vector<SceneOp> sceneInOrder() const;
    void markDirty(const QRect &logical);
    // Cuts the device rectangle [x0, x1) x [y0, y1) to the image; false when nothing is left.
    bool clipToImage(int &x0, int &y0, int &x1, int &y1) const;
    void markDirtyDevice(int x0, int y0, int x1, int y1);
    // Adds an already clipped device rectangle to the dirty bounds.
    void growDirty(int x0, int y0, int x1, int y1);
    void fillDevice(int x0, int y0, int x1, int y1, QRgb colour);
    // The line width in device pixels, worked out when the width is set: every line asks.
    int deviceLineWidth() const { return m_deviceLineWidth; }
    static int deviceLineWidthFor(int width, qreal dpr);

    QImage m_image;
    int m_deviceWidth = 0; // the image's size and row length, fixed for its life
    int m_deviceHeight = 0;
    qsizetype m_stride = 0; // pixels
    QFont m_font;
    qreal m_dpr = 1.0;
    double m_lineHeight = 0.0;
    QPointF m_textPosition{0.0, 0.0};
    int m_lineWidth = 1;
    int m_deviceLineWidth = 1;
    std::array<int, 4> m_deviceWidths{}; // of the widths the charts use
    QRgb m_textColour = palette::kBlack;
    struct DeviceBounds
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // empty when x0 >= x1
    };
    DeviceBounds m_dirty;
    std::function<void()> m_onChange;
    bool m_recording = false;
    std::vector<Op> m_ops;

    // One drawing of the scene, compact: a run leaves hundreds of thousands of them.
    struct SceneOp
    {
        Op::Kind kind;
        std::uint8_t width;
        QRgb colour;
        std::array<float, 5> v;
        int text; // Ausgabe: index into m_sceneTexts; Kreis: 1 for an arc
        std::uint64_t order;
    };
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
    static SceneOp lineOf(const Foot &foot);
    // The feet, each in the slot its place and colour hash to or the next free one after it;
    // a foot that finds none free among the next few puts the oldest one's line into the
    // scene. A picture has a few hundred feet, so nearly every foot is found at home.
    static constexpr int kFootSlotBits = 12;
    static constexpr std::size_t kFootProbes = 16;
    std::vector<Foot> m_feet;
    std::uint64_t m_widthLook = lookOf(0, 1); // how a foot of the width in force looks, uncoloured
    std::uint8_t sceneWidth() const
    {
        return static_cast<std::uint8_t>(std::clamp(m_lineWidth, 0, 255));
    }

    std::vector<SceneOp> m_scene;
    std::vector<QString> m_sceneTexts;
    std::uint64_t m_sceneOrder = 0;
};

// The runs set the width before every bar, always one of the first few.
inline void Canvas::Strichbreite(int n)
{
    m_lineWidth = n;
    m_widthLook = lookOf(0, sceneWidth());
    m_deviceLineWidth = unsigned(n) < m_deviceWidths.size() ? m_deviceWidths[std::size_t(n)]
                                                            : deviceLineWidthFor(n, m_dpr);
    if (m_recording) [[unlikely]]
        record(Op::Kind::Strichbreite, {double(n)});
}
