/*
 * Tests the axis and bar drawing of plot in two ways: by the operations a Canvas records while
 * drawing, and by pixels read from its image. Each test sets up a fresh Canvas and FormState,
 * turns recording on, calls the plot functions and then inspects kind, coordinates, colour and
 * width of the recorded operations. The counts live in the FormState and the line width in the
 * Canvas, so both carry over from one bar to the next within a test. Coordinates are logical units
 * with y growing downwards: the base line lies at 10100, and taller bars end at smaller y.
 */
#include "plot/plot.h"

#include <QGuiApplication>
#include <QTest>
#include <cmath>

using Kind = Canvas::Op::Kind;

namespace {

constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kLightGreen = qRgb(0, 255, 0);
constexpr QRgb kDarkGreen = qRgb(0, 120, 0);

// One text output with its position. The defaulted comparison lets QCOMPARE check whole lists; it
// compares the coordinates exactly, without tolerance.
struct Label
{
    double x, y;
    QString text;
    bool operator==(const Label &) const = default;
};

// Keeps the order in which the texts were drawn, so comparing the result with a list also checks
// that order.
QList<Label> labels(const Canvas &canvas)
{
    QList<Label> result;
    for (const auto &op : canvas.ops())
        if (op.kind == Kind::Ausgabe)
            result.append({op.v[0], op.v[1], op.text});
    return result;
}

int count(const Canvas &canvas, Kind kind)
{
    // The cast matters because QCOMPARE wants both sides to have the same type, and count_if
    // returns a wider signed one.
    return int(std::count_if(canvas.ops().begin(), canvas.ops().end(),
                             [kind](const Canvas::Op &op) { return op.kind == kind; }));
}

} // namespace

Q_DECLARE_METATYPE(QRgb)

class TestPlot : public QObject
{
    Q_OBJECT

private slots:
    void axisLabelsFollowSkala_data()
    {
        QTest::addColumn<bool>("longAxis");
        QTest::addColumn<int>("skala");
        QTest::addColumn<int>("labelCount");
        QTest::addColumn<int>("step");
        QTest::addRow("0-100, Skala 100") << false << 100 << 11 << 10;
        QTest::addRow("0-100, Skala 1000") << false << 1000 << 11 << 100;
        // A Skala that does not fit the axis drawn expects no labels at all; the ticks are still
        // expected in full.
        QTest::addRow("0-100, Skala 0") << false << 0 << 0 << 0;
        QTest::addRow("0-100, Skala 110") << false << 110 << 0 << 0;
        QTest::addRow("0-110, Skala 110") << true << 110 << 12 << 10;
        QTest::addRow("0-110, Skala 100") << true << 100 << 0 << 0;
        QTest::addRow("0-110, Skala 1000") << true << 1000 << 0 << 0;
    }

    void axisLabelsFollowSkala()
    {
        QFETCH(bool, longAxis);
        QFETCH(int, skala);
        QFETCH(int, labelCount);
        QFETCH(int, step);
        Canvas canvas;
        canvas.setRecording(true);
        FormState form;
        form.Skala = skala;
        longAxis ? plot::Skala_110_zeichnen(canvas, form) : plot::Skala_zeichnen(canvas, form);

        QList<Label> expected;
        for (int i = 0; i < labelCount; ++i)
            expected.append({100.0 + 1000 * i, 10300, QStringLiteral(" %1 ").arg(step * i)});
        // With Skala 1000 the third label (i = 2) is " 200 " at x = 2100: positions depend on the
        // axis alone, only the text follows Skala.
        QCOMPARE(labels(canvas), expected);
        // Short ticks 101 or 111, long ticks 11 or 12, middle ticks 10 or 11, the base line,
        // and the top line on the 0-100 axis only.
        QCOMPARE(count(canvas, Kind::Linie), longAxis ? 1 + 111 + 12 + 11 : 1 + 101 + 11 + 10 + 1);
        // Parts of the axis are drawn two wide, so this holds only if the width is set back to 1
        // at the end.
        QCOMPARE(canvas.lineWidth(), 1);
        // Label dots are two pixels wide, drawn at the width in force.
        for (const auto &op : canvas.ops())
            if (op.kind == Kind::Punkt)
                QCOMPARE(op.width, 2);
    }

    void axisGeometry()
    {
        Canvas canvas;
        canvas.setRecording(true);
        FormState form;
        form.Skala = 100;
        plot::Skala_zeichnen(canvas, form);
        const auto &ops = canvas.ops();
        QCOMPARE(ops[0].kind, Kind::Strichbreite);
        // Base line, then short ticks, all black and two pixels wide.
        QCOMPARE(ops[1].v, (std::array<double, 6>{100, 10100, 10100, 10100, 0, 0}));
        QCOMPARE(ops[2].v, (std::array<double, 6>{100, 10100, 100, 10000, 0, 0}));
        // The indices rest on the drawing order: 0 sets the width, 1 is the base line, 2 to 102
        // are the 101 short ticks. Tick 100 stands at 100 + 100 * 100 = 10100. An extra operation
        // in front would shift them all.
        QCOMPARE(ops[102].v, (std::array<double, 6>{10100, 10100, 10100, 10000, 0, 0}));
        // The first long tick in blue, from 100 below to 200 above the base line.
        QCOMPARE(ops[103].v, (std::array<double, 6>{100, 10200, 100, 9900, 0, 0}));
        QCOMPARE(ops[103].colour, kBlue);
        // Middle ticks in red at 600 ... 9600, then the top line one pixel wide.
        std::vector<double> middle;
        for (const auto &op : ops)
            if (op.kind == Kind::Linie && op.colour == kRed)
                middle.push_back(op.v[0]);
        // The two ends and the number are checked, not the spacing in between.
        QCOMPARE(middle.front(), 600.0);
        QCOMPARE(middle.back(), 9600.0);
        QCOMPARE(int(middle.size()), 10);
        QCOMPARE(ops.back().v, (std::array<double, 6>{100, 1000, 10100, 1000, 0, 0}));
        QCOMPARE(ops.back().width, 1);
    }

    void bars_data()
    {
        QTest::addColumn<bool>("thousand");
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("times");
        QTest::addColumn<bool>("alle3");
        // On the 0-100 axis x is 100 + 100 * v, so 7 stands at 800; on the 1000-axis it is 100 +
        // 10 * v, so 123 stands at 1330.
        QTest::addColumn<double>("x");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<int>("width");
        // Differs from the width drawn for the black and white bars, which are two wide but leave
        // the canvas at 1.
        QTest::addColumn<int>("widthAfter");
        QTest::addColumn<int>("before"); // a bar drawn first on the 0-100 axis, or -1
        QTest::addRow("7: dark green")
            << false << 7 << 1 << false << 800.0 << kDarkGreen << 1 << 1 << -1;
        QTest::addRow("7 with all dice: green")
            << false << 7 << 1 << true << 800.0 << kLightGreen << 1 << 1 << -1;
        QTest::addRow("50 three times: blue")
            << false << 50 << 3 << false << 5100.0 << kBlue << 2 << 2 << -1;
        QTest::addRow("35: red") << false << 35 << 1 << true << 3600.0 << kRed << 2 << 2 << -1;
        QTest::addRow("1000-axis 500: black")
            << true << 500 << 1 << false << 5100.0 << kBlack << 2 << 1 << -1;
        QTest::addRow("1000-axis 250: white")
            << true << 250 << 1 << false << 2600.0 << kWhite << 2 << 1 << -1;
        QTest::addRow("1000-axis 105: red")
            << true << 105 << 1 << false << 1150.0 << kRed << 1 << 1 << -1;
        QTest::addRow("1000-axis 90: red, not white")
            << true << 90 << 1 << false << 1000.0 << kRed << 1 << 1 << -1;
        QTest::addRow("1000-axis 123: green")
            << true << 123 << 1 << true << 1330.0 << kLightGreen << 1 << 1 << -1;
        // The blue bar of 50 leaves the line width at 2; the next bar sets its own.
        QTest::addRow("7 after 50: one pixel")
            << false << 7 << 1 << false << 800.0 << kDarkGreen << 1 << 1 << 50;
        QTest::addRow("1000-axis 123 after 50: one pixel")
            << true << 123 << 1 << false << 1330.0 << kDarkGreen << 1 << 1 << 50;
    }

    void bars()
    {
        QFETCH(bool, thousand);
        QFETCH(int, v);
        QFETCH(int, times);
        QFETCH(bool, alle3);
        QFETCH(double, x);
        QFETCH(QRgb, colour);
        QFETCH(int, width);
        QFETCH(int, before);
        Canvas canvas;
        FormState form;
        form.alle_3 = alle3;
        // Runs before recording starts, so this bar only leaves its line width behind. Its value
        // differs from v, which keeps the count checked below unaffected.
        if (before >= 0) {
            plot::Balken_eintragen(canvas, form, before);
            QCOMPARE(canvas.lineWidth(), 2);
        }
        for (int i = 0; i < times; ++i) {
            // Dropping the earlier operations leaves just the last bar's, while the counts in form
            // keep growing. After three calls with 50 the bar reaches 10100 - 4 * 3 = 10088.
            canvas.clearOps();
            canvas.setRecording(true);
            thousand ? plot::Balken_1000_eintragen(canvas, form, v)
                     : plot::Balken_eintragen(canvas, form, v);
        }
        QCOMPARE(int((thousand ? form.Haeufigkeit_1000 : form.Haeufigkeit)[v]), times);
        // The last line drawn decides the colour that shows.
        const auto last = std::find_if(canvas.ops().rbegin(), canvas.ops().rend(),
                                       [](const Canvas::Op &op) { return op.kind == Kind::Linie; });
        QCOMPARE(last->v, (std::array<double, 6>{x, 10100, x, 10100.0 - 4 * times, 0, 0}));
        QCOMPARE(last->colour, colour);
        QCOMPARE(last->width, width);
        // QTEST compares with the named column of the current data row, so no QFETCH is needed for
        // it.
        QTEST(canvas.lineWidth(), "widthAfter");
        // In the image: the bar's foot at its column, as wide as its width.
        const int row = int(std::floor(10099 * 0.5415 / 15));
        // Same scaling as the row, with the horizontal factor: x = 800 gives 503.2 / 15, so column
        // 33. Even three counts are only 12 units, less than one pixel high, and stay in row 364.
        const int col = int(std::floor(x * 0.629 / 15));
        int wide = 0;
        // Seven columns are searched so that a bar wider than expected is noticed too. The alpha
        // bits are forced on because qRgb colours are opaque.
        for (int c = col - 3; c <= col + 3; ++c)
            wide += (canvas.image().pixel(c, row) | 0xff000000) == colour;
        QCOMPARE(wide, width);
    }

    void tallBarsAreCutAtTheTopEdge()
    {
        Canvas canvas;
        FormState form;
        // Drawing a bar adds one to the count first, so this one is drawn for 2275.
        form.Haeufigkeit[50] = 2274;
        plot::Balken_eintragen(canvas, form, 50);
        // 10100 - 4 * 2275 = 1000.
        QCOMPARE(plot::runBars(100, false).barTop(2275), 1000.0); // the top line of the 0-100 axis
        form.Haeufigkeit[50] = 40000;                             // past anything 16 bits hold
        canvas.setRecording(true);
        plot::Balken_eintragen(canvas, form, 50);
        QCOMPARE(form.Haeufigkeit[50], FormState::Count(40001));
        // Without the cut the end would be 10100 - 4 * 40001 = -149904, far above the picture.
        QCOMPARE(canvas.ops().back().v[3], 0.0);
        // The bar must really reach the topmost pixel row, at column 213, and not merely be
        // recorded as doing so.
        QCOMPARE(canvas.image().pixel(int(5100 * 0.629 / 15), 0) | 0xff000000, kBlue);
    }
};

QTEST_MAIN(TestPlot)
#include "tst_plot.moc"
