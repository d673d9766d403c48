#include "canvas/canvas.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <random>

namespace {

constexpr QRgb kBack = qRgb(192, 192, 192);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);

// Pixel coordinates of a canvas point, worked out from the twips: 0.629 and 0.5415 twips per
// unit, 15 twips per pixel.
int px(double x)
{
    return int(std::floor(x * 0.629 / 15.0));
}
int py(double y)
{
    return int(std::floor(y * 0.5415 / 15.0));
}

QRgb at(const Canvas &canvas, int x, int y)
{
    return canvas.image().pixel(x, y) | 0xff000000;
}

// How many pixels of `colour` the row y holds between x0 and x1.
int runLength(const Canvas &canvas, int y, int x0, int x1, QRgb colour)
{
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        n += at(canvas, x, y) == colour;
    return n;
}

// Bars from a few feet drawn ever higher, as runs draw them, axis lines, points and now and then
// a slanted line, of several colours and widths.
void drawAtRandom(Canvas &canvas, int count, unsigned seed = 20261213, bool clearFirst = true)
{
    std::mt19937 random(seed);
    const auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const QRgb colours[] = {kRed, kBlue, qRgb(0, 120, 0), kBack};
    if (clearFirst)
        canvas.Leeren();
    for (int i = 0; i < count; ++i) {
        const QRgb colour = colours[between(0, 3)];
        canvas.Strichbreite(between(1, 3));
        // Now and then a slanted line, which the areas may not be moved across.
        switch (i % 50 == 49 ? 2 : std::array{0, 1, 3, 4}[std::size_t(between(0, 3))]) {
        case 0: // a bar from one of a few feet, as the runs draw them again and again higher
        case 1: {
            const double x = 100 + 50 * between(0, 200), base = 10100;
            canvas.Linie(x, base, x, base - 20 * between(1, 400), colour);
            break;
        }
        case 2:
            canvas.Linie(between(0, 16000), between(0, 11000), between(0, 16000), between(0, 11000),
                         colour);
            break;
        case 3: {
            const double y = 500 * between(1, 20);
            canvas.Linie(between(0, 8000), y, between(8000, 16000), y, colour);
            break;
        }
        default:
            canvas.Punkt(between(0, 16000), between(0, 11000));
        }
    }
}

int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int differ = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            differ += (x.pixel(column, row) | 0xff000000) != (y.pixel(column, row) | 0xff000000);
    return differ;
}

} // namespace

class TestCanvas : public QObject
{
    Q_OBJECT

private slots:
    // The scene the exports draw from gives the picture again, pixel for pixel, however its
    // lines of several colours cover each other; and its filled areas go out in few groups.
    void sceneDrawsThePictureAgain()
    {
        Canvas canvas;
        drawAtRandom(canvas, 3000);
        QImage replayed(canvas.image().size(), QImage::Format_RGB32);
        QPainter painter(&replayed);
        canvas.replay(painter);
        painter.end();
        QCOMPARE(differingPixels(canvas.image(), replayed), 0);
        const QByteArray svg = canvas.svg();
        QVERIFY2(svg.count("<g ") * 2 < svg.count("<rect"),
                 qPrintable(QStringLiteral("%1 groups for %2 areas")
                                .arg(svg.count("<g "))
                                .arg(svg.count("<rect"))));
    }

    // A picture zoomed is drawn again from its scene: the same pixels as a picture drawn at that
    // size from the start, never the small one blown up; and zoomed back it is the one it was.
    // What is drawn afterwards lands at the new size.
    void zoomDrawsThePictureAgainAtTheNewSize()
    {
        const auto draw = [](Canvas &canvas) {
            drawAtRandom(canvas, 1500);
            canvas.Textfarbe(0);
            canvas.Punkt(2000, 3000);
            canvas.Ausgabe(QStringLiteral("tw_III + tw_IV"));
            canvas.Kreis(9000, 6000, 800, kRed);
            canvas.Kreis(12000, 6000, 600, kBlue, 5.6, 1.58);
        };
        Canvas zoomed, large(2.0);
        draw(zoomed);
        draw(large);
        const QImage small = zoomed.image();
        zoomed.setDevicePixelRatio(2.0);
        QCOMPARE(zoomed.image().size(), QSize(1388, 884));
        QCOMPARE(differingPixels(zoomed.image(), large.image()), 0);
        QVERIFY(differingPixels(zoomed.image(), small.scaled(1388, 884, Qt::IgnoreAspectRatio,
                                                             Qt::FastTransformation)) > 0);
        for (Canvas *canvas : {&zoomed, &large})
            drawAtRandom(*canvas, 300, 7, false);
        QCOMPARE(differingPixels(zoomed.image(), large.image()), 0);

        Canvas again;
        draw(again);
        again.setDevicePixelRatio(1.5);
        again.setDevicePixelRatio(1.0);
        QCOMPARE(differingPixels(again.image(), small), 0);
    }

    void unitsMapToThePixelsOfTheClientArea()
    {
        const Canvas canvas;
        QCOMPARE(canvas.image().size(), QSize(694, 442));
        // 10410 x 6630 twips make the client area; in units that is 16550 x 12244.
        const QPointF corner = Canvas::toPixels(10410 / 0.629, 6630 / 0.5415);
        QCOMPARE(qRound(corner.x()), 694);
        QCOMPARE(qRound(corner.y()), 442);
        QCOMPARE(at(canvas, 0, 0), kBack);
    }

    void hiDpiImageKeepsLogicalGeometry()
    {
        Canvas canvas(2.0);
        QCOMPARE(canvas.image().size(), QSize(1388, 884));
        canvas.Linie(5100, 10100, 5100, 9000, kRed);
        // One logical pixel wide is two device pixels.
        const int row = int(std::floor(9500 * 0.5415 / 15 * 2));
        QCOMPARE(runLength(canvas, row, 400, 460, kRed), 2);
    }

    void lineIsAsWideAsTheLineWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addRow("1 pixel") << 1;
        QTest::addRow("2 pixels") << 2;
    }

    void lineIsAsWideAsTheLineWidth()
    {
        QFETCH(int, width);
        Canvas canvas;
        canvas.Strichbreite(width);
        canvas.Linie(5100, 10100, 5100, 9000, kBlue); // vertical
        canvas.Linie(1000, 2000, 8000, 2000, kRed);   // horizontal
        QCOMPARE(runLength(canvas, py(9500), px(5100) - 3, px(5100) + 3, kBlue), width);
        QCOMPARE(at(canvas, px(5100), py(10100)), kBlue);
        QCOMPARE(at(canvas, px(5100), py(9000)), kBlue);
        QCOMPARE(at(canvas, px(5100), py(9000) - 2), kBack);
        int rows = 0;
        for (int y = py(2000) - 3; y <= py(2000) + 3; ++y)
            rows += at(canvas, px(4000), y) == kRed;
        QCOMPARE(rows, width);
        QCOMPARE(canvas.lineWidth(), width); // state carries over
    }

    // A wide line centred on the edge loses its half outside the picture; it is not moved in.
    void lineOnTheEdgeIsCutNotMoved()
    {
        Canvas canvas;
        canvas.Strichbreite(2);
        canvas.Linie(0, 1000, 0, 5000, kBlue);
        canvas.Linie(1000, 0, 5000, 0, kRed);
        QCOMPARE(runLength(canvas, py(3000), 0, 3, kBlue), 1);
        QCOMPARE(at(canvas, 0, py(3000)), kBlue);
        QCOMPARE(at(canvas, px(3000), 0), kRed);
        QCOMPARE(at(canvas, px(3000), 1), kBack);
        // Reaching above the top, a bar is cut there.
        canvas.Strichbreite(1);
        canvas.Linie(5100, 2000, 5100, -500, kBlue);
        QCOMPARE(at(canvas, px(5100), 0), kBlue);
        QCOMPARE(at(canvas, px(5100), py(2000)), kBlue);
    }

    void pointAndTextUseTheTextColour()
    {
        Canvas canvas;
        canvas.Textfarbe(12);
        canvas.Strichbreite(2);
        canvas.Punkt(4000, 3000);
        QCOMPARE(canvas.textPosition(), QPointF(4000, 3000));
        QCOMPARE(at(canvas, px(4000), py(3000)), kRed);
        QCOMPARE(runLength(canvas, py(3000), px(4000) - 3, px(4000) + 3, kRed), 2);

        canvas.Ausgabe(QStringLiteral("WWW"));
        // The text starts at the text position, in the text colour, and nothing else changes.
        int red = 0; // glyph edges may be smoothed, so count reddish pixels
        for (int y = py(3000); y < py(3000) + 12; ++y)
            for (int x = px(4000) + 2; x <= px(4000) + 30; ++x) {
                const QRgb p = at(canvas, x, y);
                red += qRed(p) > 200 && qGreen(p) < 120 && qBlue(p) < 120;
            }
        QVERIFY(red > 10);
        QCOMPARE(at(canvas, px(4000) + 15, py(3000) - 3), kBack);
        QCOMPARE(canvas.textPosition().x(), 0.0);
        QVERIFY(qFuzzyCompare(canvas.textPosition().y(), 3000 + canvas.lineHeight()));
    }

    void numbersAreWrittenWithBlanks()
    {
        QCOMPARE(Canvas::formatNumber(10), QStringLiteral(" 10 "));
        QCOMPARE(Canvas::formatNumber(0), QStringLiteral(" 0 "));
        QCOMPARE(Canvas::formatNumber(-7), QStringLiteral("-7 "));
        Canvas canvas;
        canvas.setRecording(true);
        canvas.Punkt(200, 10);
        canvas.Ausgabe({909LL, 808LL, QStringLiteral("x")});
        QCOMPARE(canvas.ops().back().text, QStringLiteral(" 909  808 x"));
    }

    void paletteEntries()
    {
        QCOMPARE(Canvas::paletteColour(0), qRgb(0, 0, 0));
        QCOMPARE(Canvas::paletteColour(9), qRgb(0, 0, 255));
        QCOMPARE(Canvas::paletteColour(12), qRgb(255, 0, 0));
        Canvas canvas;
        QCOMPARE(canvas.textColour(), qRgb(0, 0, 0));
        canvas.Textfarbe(9);
        QCOMPARE(canvas.textColour(), kBlue);
    }

    void leerenKeepsWidthAndColour()
    {
        Canvas canvas;
        canvas.Strichbreite(2);
        canvas.Textfarbe(12);
        canvas.Punkt(3000, 3000);
        canvas.Linie(100, 100, 9000, 9000, kBlue);
        canvas.Leeren();
        QCOMPARE(canvas.textPosition(), QPointF(0, 0));
        QCOMPARE(canvas.lineWidth(), 2);
        QCOMPARE(canvas.textColour(), kRed);
        QImage back(694, 442, QImage::Format_RGB32);
        back.fill(kBack);
        QCOMPARE(canvas.image(), back);
    }

    void circleIsRoundOnScreen()
    {
        Canvas canvas;
        canvas.Kreis(8000, 6000, 500, kRed);
        // The radius is measured across; up and down it spans the same number of pixels.
        const double r = 500 * 0.629 / 15; // about 21 pixels
        const QPointF c = Canvas::toPixels(8000, 6000);
        auto nearRed = [&](double x, double y) {
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (at(canvas, qRound(x) + dx, qRound(y) + dy) == kRed)
                        return true;
            return false;
        };
        QVERIFY(nearRed(c.x() + r, c.y()));
        QVERIFY(nearRed(c.x() - r, c.y()));
        QVERIFY(nearRed(c.x(), c.y() - r));
        QVERIFY(nearRed(c.x(), c.y() + r));
        QVERIFY(!nearRed(c.x(), c.y()));
    }

    void arcRunsCounterClockwiseThroughZero()
    {
        Canvas canvas;
        const double r = 600 * 0.629 / 15;
        const QPointF c = Canvas::toPixels(8000, 6000);
        auto redNear = [&](double angle) {
            const double x = c.x() + r * std::cos(angle), y = c.y() - r * std::sin(angle);
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (at(canvas, qRound(x) + dx, qRound(y) + dy) == kRed)
                        return true;
            return false;
        };
        canvas.Kreis(8000, 6000, 600, kRed, 5.6, 1.58);
        QVERIFY(redNear(0.0));   // through angle 0
        QVERIFY(redNear(1.0));   // up and to the right
        QVERIFY(redNear(5.9));   // down and to the right
        QVERIFY(!redNear(3.14)); // not on the left
        QVERIFY(!redNear(4.0));

        Canvas quarter;
        quarter.Kreis(8000, 6000, 600, kRed, 0.2, 1.4); // start < end: only the upper right
        canvas = std::move(quarter);
        QVERIFY(redNear(0.8));
        QVERIFY(!redNear(-0.8));
    }

    void operationsAreRecordedInOrder()
    {
        Canvas canvas;
        canvas.setRecording(true);
        canvas.Strichbreite(2);
        canvas.Linie(1, 2, 3, 4, kRed);
        canvas.Textfarbe(9);
        canvas.Punkt(5, 6);
        canvas.Ausgabe(10);
        const auto &ops = canvas.ops();
        QCOMPARE(int(ops.size()), 5);
        QCOMPARE(ops[1].kind, Canvas::Op::Kind::Linie);
        QCOMPARE(ops[1].width, 2);
        QCOMPARE(ops[1].colour, kRed);
        QCOMPARE(ops[3].colour, kBlue);
        QCOMPARE(ops[4].text, QStringLiteral(" 10 "));
        QCOMPARE(ops[4].v[0], 5.0);
    }

    void dirtyRegionCoversWhatWasDrawn()
    {
        Canvas canvas;
        int changes = 0;
        canvas.setChangeHandler([&] { ++changes; });
        canvas.Linie(5100, 10100, 5100, 9000, kRed);
        canvas.Linie(2100, 10100, 2100, 9000, kRed);
        QCOMPARE(changes, 1); // once when it turns dirty
        const QRect dirty = canvas.takeDirty();
        QVERIFY(dirty.contains(px(5100), py(9500)));
        QVERIFY(dirty.contains(px(2100), py(9500)));
        QVERIFY(!canvas.isDirty());
    }
};

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
