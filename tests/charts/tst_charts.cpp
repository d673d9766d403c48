/*
 * Draws the dice charts on a Canvas and checks them in three ways: the counts the chart functions
 * return, single pixels of the finished image, and the recorded drawing operations. Expected
 * counts are written out as tables or worked out again from the dice faces. A Canvas keeps its
 * line width and text colour from one chart to the next, so several tests depend on which chart
 * ran before or on what was set beforehand. Recording has to be switched on before the drawing
 * whose operations are examined.
 */
#include "charts/charts.h"
#include "rules/distributions.h"

#include <QGuiApplication>
#include <QTest>
#include <cmath>
#include <map>

namespace {

constexpr QRgb kBack = qRgb(192, 192, 192);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kDarkGreen = qRgb(0, 120, 0);

// Rounds down to the pixel that holds the point: 5100 * 0.629 / 15 = 213.86, so column 213.
int px(double x)
{
    return int(std::floor(x * 0.629 / 15.0));
}
// 100 units are about 3.6 pixels here, the usual distance between a probe and a bar's end. For a
// bar ending at 9000, the probes at 9100 and 8900 fall in rows 328 and 321, either side of row
// 324.
int py(double y)
{
    return int(std::floor(y * 0.5415 / 15.0));
}
// Takes canvas units, not pixels. The alpha byte is forced to opaque because qRgb() gives opaque
// values, and the comparison should rest on colour alone.
QRgb at(const Canvas &canvas, double x, double y)
{
    return canvas.image().pixel(px(x), py(y)) | 0xff000000;
}

using Table = std::map<int, int>; // value: count, zero counts left out

// Index i stands for the value firstValue + i. Dropping the zeros lets a series with empty slots
// at its ends or in between equal a table that names just the values that occur.
Table nonZero(const Series &series)
{
    Table table;
    for (std::size_t i = 0; i < series.counts.size(); ++i)
        if (series.counts[i] != 0)
            table[series.firstValue + int(i)] = int(series.counts[i]);
    return table;
}

// Returns a reference into figures, so a temporary passed in must be used up within the same
// statement. An unknown label ends the whole run through qFatal, which is why no return follows
// it.
const Series &byName(const Figures &figures, const char *name)
{
    for (const Series &series : figures)
        if (series.label == QString::fromUtf8(name))
            return series;
    qFatal("no series %s", name);
}

// The match is exact and depends on direction: a line recorded from right to left would not count
// as the same line drawn from left to right.
int countOps(const Canvas &canvas, Canvas::Op::Kind kind, std::array<double, 4> where)
{
    int n = 0;
    for (const auto &op : canvas.ops())
        n += op.kind == kind && op.v[0] == where[0] && op.v[1] == where[1] && op.v[2] == where[2] &&
             op.v[3] == where[3];
    return n;
}

} // namespace

// Lets a Table travel through QVariant, which addColumn and QFETCH need. The macro specialises a
// template of the global namespace, so it has to stand outside the anonymous one.
Q_DECLARE_METATYPE(Table)

class TestCharts : public QObject
{
    Q_OBJECT

private slots:
    // Each row runs twoDiceCounts() once. The counts of a row must add up to the number of pairs:
    // 6 * 6 = 36 for the first three, 9 * 9 = 81 for the last.
    void twoDiceCounts_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<Table>("expected");
        QTest::addRow("III + IV") << "tw III + tw IV"
                                  << Table{{2, 1},  {3, 1},  {4, 1},  {5, 2},  {6, 3},  {7, 2},
                                           {8, 2},  {9, 3},  {10, 6}, {11, 3}, {12, 2}, {13, 2},
                                           {14, 3}, {15, 2}, {16, 1}, {17, 1}, {18, 1}};
        QTest::addRow("III + V") << "tw III + tw V"
                                 << Table{{3, 1},  {4, 2},  {5, 2},  {6, 1},  {7, 2},
                                          {8, 4},  {9, 5},  {10, 3}, {11, 3}, {12, 3},
                                          {13, 4}, {14, 2}, {15, 2}, {16, 1}, {17, 1}};
        QTest::addRow("IV + V") << "tw IV + tw V"
                                << Table{{3, 1},  {4, 1},  {5, 2},  {6, 2},  {7, 4},
                                         {8, 3},  {9, 3},  {10, 3}, {11, 5}, {12, 4},
                                         {13, 2}, {14, 1}, {15, 2}, {16, 2}, {17, 1}};
        QTest::addRow("two nine-valued dice")
            << "Zwei Zufällige"
            << Table{{2, 1},  {3, 2},  {4, 3},  {5, 4},  {6, 5},  {7, 6},  {8, 7},  {9, 8}, {10, 9},
                     {11, 8}, {12, 7}, {13, 6}, {14, 5}, {15, 4}, {16, 3}, {17, 2}, {18, 1}};
    }

    void twoDiceCounts()
    {
        QFETCH(QString, series);
        QFETCH(Table, expected);
        Canvas canvas;
        const FormState form;
        const Figures figures = charts::twoDice(canvas, form);
        QCOMPARE(int(figures.size()), 4);
        const Series &s = byName(figures, series.toUtf8().constData());
        // The 20 slots stand for sums 1 to 20. Two dice cannot give 1, 19 or 20, so those slots
        // stay zero and nonZero() leaves them out.
        QCOMPARE(s.firstValue, 1);
        QCOMPARE(int(s.counts.size()), 20);
        QCOMPARE(nonZero(s), expected);
        // A second click draws the same: nothing carries over from one click or panel to the next.
        QCOMPARE(nonZero(byName(charts::twoDice(canvas, form), series.toUtf8().constData())),
                 expected);
    }

    // Bars are probed just inside and just beyond their upper end. In panel 1 a pair is worth 200
    // units: 10200 - 6 * 200 = 9000. The columns follow 100 + 500 * sum, so sum 10 stands at 5100
    // and sum 9 at 4600.
    void twoDiceBarsInTheImage()
    {
        Canvas canvas;
        const FormState form;
        charts::twoDice(canvas, form);
        // Panel 1, sum 10 (6 pairs): from 10200 up to 9000, the sixth grid line.
        QCOMPARE(at(canvas, 5100, 9100), kYellow);
        QCOMPARE(at(canvas, 5100, 8900), kBack);
        // Panel 4, sum 10 (9 pairs): up to 2400, above the panel's grid.
        QCOMPARE(at(canvas, 5100, 2500), kYellow);
        QCOMPARE(at(canvas, 5100, 2300), kBack);
        // Panels 2 and 3: sums 9 and 11 reach 1000 units above their base lines.
        QCOMPARE(at(canvas, 4600, 7300), kYellow);
        QCOMPARE(at(canvas, 4600, 7100), kBack);
        QCOMPARE(at(canvas, 5600, 5300), kYellow);
        QCOMPARE(at(canvas, 5600, 5100), kBack);
        // The one vertical axis, and grid lines over the bars.
        QCOMPARE(at(canvas, 400, 2200), kDarkGreen);
        QCOMPARE(at(canvas, 400, 2000), kBack);
        // The third grid line, 10200 - 3 * 200 = 9600, crosses the sum 10 bar here. Green instead
        // of yellow shows that the grid was painted after the bar.
        QCOMPARE(at(canvas, 5100, 9600), kDarkGreen);
    }

    void twoDiceDrawingOrder()
    {
        Canvas canvas;
        canvas.setRecording(true);
        const FormState form;
        charts::twoDice(canvas, form);
        const auto &ops = canvas.ops();
        QCOMPARE(ops.front().kind, Canvas::Op::Kind::Leeren);
        QCOMPARE(ops[1].kind, Canvas::Op::Kind::Linie);
        QCOMPARE(ops[1].v[1], 10200.0); // the vertical axis comes first
        QCOMPARE(ops[1].v[3], 2100.0);
        // Panel 1 paints its base line after each of its 20 bars, the others once before theirs.
        QCOMPARE(countOps(canvas, Canvas::Op::Kind::Linie, {400, 10200, 10100, 10200}), 20);
        QCOMPARE(countOps(canvas, Canvas::Op::Kind::Linie, {400, 8200, 10100, 8200}), 1);
        QCOMPARE(ops[2].v[0], 600.0); // the first bar (sum 1) before any base line
        const auto label = std::find_if(ops.begin(), ops.end(), [](const Canvas::Op &op) {
            return op.kind == Canvas::Op::Kind::Ausgabe && op.text == "Zwei Zufällige";
        });
        // Has to come before label is dereferenced: a failed QVERIFY leaves the test function, so
        // end() is never read.
        QVERIFY(label != ops.end());
        QCOMPARE(label->v[0], 10400.0);
        QCOMPARE(label->v[1], 4000.0);
        QCOMPARE(std::prev(label)->kind, Canvas::Op::Kind::Punkt);
    }

    // The counts add up to the number of ordered triples, 6 * 6 * 6 = 216 and 9 * 9 * 9 = 729. The
    // special dice start at 1 + 1 + 2 = 4 and end at 9 + 9 + 8 = 26.
    void threeDiceSums_data()
    {
        QTest::addColumn<bool>("nine");
        QTest::addColumn<Table>("expected");
        QTest::addRow("III, IV, V")
            << false
            << Table{{4, 1},   {5, 2},   {6, 3},   {7, 4},   {8, 7},   {9, 9},   {10, 10}, {11, 11},
                     {12, 17}, {13, 19}, {14, 18}, {15, 14}, {16, 18}, {17, 19}, {18, 17}, {19, 11},
                     {20, 10}, {21, 9},  {22, 7},  {23, 4},  {24, 3},  {25, 2},  {26, 1}};
        QTest::addRow("three nine-valued dice")
            << true << Table{{3, 1},   {4, 3},   {5, 6},   {6, 10},  {7, 15},  {8, 21},  {9, 28},
                             {10, 36}, {11, 45}, {12, 52}, {13, 57}, {14, 60}, {15, 61}, {16, 60},
                             {17, 57}, {18, 52}, {19, 45}, {20, 36}, {21, 28}, {22, 21}, {23, 15},
                             {24, 10}, {25, 6},  {26, 3},  {27, 1}};
    }

    void threeDiceSums()
    {
        QFETCH(bool, nine);
        Canvas canvas;
        const Figures figures = nine ? charts::nineValuedDice(canvas, FormState{})
                                     : charts::threeDice(canvas, FormState{});
        QCOMPARE(figures[0].label, nine ? QStringLiteral("tw_9 + tw_9 + tw_9")
                                        : QStringLiteral("tw_III + tw_IV + tw_V"));
        QCOMPARE(figures[0].firstValue, 1);
        QCOMPARE(int(figures[0].counts.size()), 27);
        QTEST(nonZero(figures[0]), "expected");
    }

    void threeDiceProducts()
    {
        Canvas canvas;
        // Products of three faces, worked out from the face table directly.
        const int faces[3][6] = {{1, 2, 5, 6, 7, 9}, {1, 3, 4, 5, 8, 9}, {2, 3, 4, 6, 7, 8}};
        // Ordered triples are counted, so the same three faces in another order count again where
        // the dice allow it. operator[] starts a new product at zero.
        Table special, nine;
        for (int a : faces[0])
            for (int b : faces[1])
                for (int c : faces[2])
                    ++special[a * b * c];
        for (int a = 1; a <= 9; ++a)
            for (int b = 1; b <= 9; ++b)
                for (int c = 1; c <= 9; ++c)
                    ++nine[a * b * c];

        // Copied, not bound by reference, because the figures returned by the call are gone at the
        // end of the statement.
        const Series products = charts::threeDice(canvas, FormState{})[1];
        QCOMPARE(products.label, QStringLiteral("tw_III * tw_IV * tw_V"));
        QCOMPARE(int(products.counts.size()), 650);
        QCOMPARE(nonZero(products), special);
        QCOMPARE(int(special.size()), 88);
        QCOMPARE(special.begin()->first, 2);
        QCOMPARE(special.rbegin()->first, 648);
        for (int p : {24, 36, 48, 72, 144})
            QCOMPARE(special[p], 6);
        for (const auto &[p, n] : special)
            QVERIFY(n <= 6);
        // Each of these comes from a single triple: 2 = 1 * 1 * 2, 3 = 1 * 1 * 3 and 648 = 9 * 9 *
        // 8.
        QCOMPARE(special[2] + special[3] + special[648], 3);

        const Series nineProducts = charts::nineValuedDice(canvas, FormState{})[1];
        QCOMPARE(nineProducts.label, QStringLiteral("tw_9 * tw_9 * tw_9"));
        QCOMPARE(int(nineProducts.counts.size()), 750);
        QCOMPARE(nonZero(nineProducts), nine);
        QCOMPARE(int(nine.size()), 100);
        QCOMPARE(nine[72], 24);
        std::vector<int> once;
        for (const auto &[p, n] : nine) {
            QVERIFY(n <= 24);
            if (n == 1)
                once.push_back(p);
        }
        // A product made by one ordered triple must have three equal faces, since unequal ones
        // could be reordered. The other cubes drop out because they arise in further ways, such as
        // 8 = 1 * 1 * 8 or 27 = 1 * 3 * 9. The map runs in rising order, so the list does too.
        QCOMPARE(once, (std::vector<int>{1, 125, 343, 512, 729}));
    }

    // Both charts are drawn on one canvas, and the widths checked after each, 1 and then 2, are
    // what a following chart would inherit. The sum columns fit 100 + 300 * sum: 13 stands at 4000
    // and 15 at 4600.
    void threeDiceTallestBars()
    {
        Canvas canvas;
        charts::threeDice(canvas, FormState{});
        QCOMPARE(at(canvas, 4000, 6500), kYellow); // sum 13 (19 triples) up to 6400
        QCOMPARE(at(canvas, 4000, 6300), kBack);
        QCOMPARE(at(canvas, 2545, 2300), kYellow); // product 144 (6 triples) up to 2200
        QCOMPARE(at(canvas, 2545, 2100), kBack);
        QCOMPARE(canvas.lineWidth(), 1);

        charts::nineValuedDice(canvas, FormState{});
        QCOMPARE(at(canvas, 4600, 1250), kYellow); // sum 15 (61 triples) up to 1150
        // Just 50 units beyond the end of the bar, which is two rows: 1150 falls in row 41 and
        // 1100 in row 39. A small change of scale would already upset this probe.
        QCOMPARE(at(canvas, 4600, 1100), kBack);
        QCOMPARE(at(canvas, 1321, 5500), qRgb(0, 255, 255)); // product 72 (24 triples) up to 5400
        QCOMPARE(at(canvas, 1321, 5300), kBack);
        QCOMPARE(canvas.lineWidth(), 2);
    }

    void threeDiceRedLines()
    {
        Canvas canvas;
        canvas.setRecording(true);
        charts::nineValuedDice(canvas, FormState{});
        std::vector<std::pair<double, int>> red; // y and width of each red line, in order
        for (const auto &op : canvas.ops())
            if (op.kind == Canvas::Op::Kind::Linie && op.colour == qRgb(255, 0, 0))
                red.emplace_back(op.v[1], op.width);
        // The comparison covers the order as well as the values, so moving a red line earlier or
        // later in the chart fails here even if the picture stays the same.
        QCOMPARE(red, (std::vector<std::pair<double, int>>{
                          {2200, 2}, {4200, 2}, {10200, 1}, {8200, 2}, {6200, 2}, {10200, 2}}));
        // Empties the record but leaves the line width at the 2 that nineValuedDice set last. The
        // check of ops()[1] below relies on that, so the two charts cannot change places.
        canvas.clearOps();
        charts::threeDice(canvas, FormState{});
        red.clear();
        for (const auto &op : canvas.ops())
            if (op.kind == Canvas::Op::Kind::Linie && op.colour == qRgb(255, 0, 0))
                red.emplace_back(op.v[1], op.width);
        QCOMPARE(red, (std::vector<std::pair<double, int>>{
                          {8200, 2}, {6200, 2}, {10200, 2}, {5200, 1}}));
        // The axis and the sum chart come at the width in force when the click arrives.
        QCOMPARE(canvas.ops()[1].width, 2);
    }

    // The first three series hold one count per die, the last three a spread over bins 0 to 10. A
    // die wins when its double exceeds the sum of the other two. Each die's won, draw and lost add
    // up to 216, as 107 + 9 + 100 does for III, and so does each spread.
    void doublingCounts()
    {
        Canvas canvas;
        const Figures f = charts::doubledAgainstSum(canvas, FormState{});
        QCOMPARE(int(f.size()), 6);
        auto counts = [](const Series &s) {
            return std::vector<long long>(s.counts.begin(), s.counts.end());
        };
        // Won, draw, lost of III, IV, V.
        QCOMPARE(f[0].label, QStringLiteral("gewonnen"));
        QCOMPARE(counts(f[0]), (std::vector<long long>{107, 100, 102}));
        QCOMPARE(counts(f[1]), (std::vector<long long>{9, 9, 12}));
        QCOMPARE(counts(f[2]), (std::vector<long long>{100, 107, 102}));
        QCOMPARE(f[0].firstValue, 1);
        QCOMPARE(f[3].label, QStringLiteral("2xIII<=>(IV+V)"));
        QCOMPARE(f[3].firstValue, 0);
        // The bin is the doubled die divided by the sum of the others, rounded. The largest ratio
        // for III is 18 / (1 + 2) = 6, hence the single count in bin 6 and zeros after it.
        QCOMPARE(counts(f[3]), (std::vector<long long>{61, 92, 46, 10, 5, 1, 1, 0, 0, 0, 0}));
        QCOMPARE(counts(f[4]), (std::vector<long long>{50, 106, 44, 8, 6, 1, 1, 0, 0, 0, 0}));
        QCOMPARE(counts(f[5]), (std::vector<long long>{41, 118, 38, 10, 4, 2, 1, 1, 1, 0, 0}));
    }

    // The first four ratios occur in the chart, when III shows 5, 9, 7 or 1 against IV + V = 4.
    // Rounding halves upward would move 2 / 4 from bin 0 to bin 1 and change the expected spreads.
    void exactHalvesGoToTheEvenBin_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("bin");
        QTest::addRow("10 / 4") << 10.0 / 4 << 2;
        QTest::addRow("18 / 4") << 18.0 / 4 << 4;
        QTest::addRow("14 / 4") << 14.0 / 4 << 4;
        QTest::addRow("2 / 4") << 2.0 / 4 << 0;
        QTest::addRow("1.5") << 1.5 << 2;
        // 12 / 7 is about 1.71 and 16 / 7 about 2.29. Neither is a tie, so both go to the nearest
        // whole number, which is 2 from either side.
        QTest::addRow("just above a half") << 12.0 / 7 << 2;
        QTest::addRow("just below a half") << 16.0 / 7 << 2;
        QTest::addRow("whole") << 6.0 << 6;
    }

    void exactHalvesGoToTheEvenBin()
    {
        QFETCH(double, ratio);
        QTEST(rules::roundHalfEven(ratio), "bin");
    }

    void doublingTallestBarsAndColours()
    {
        Canvas canvas;
        canvas.Textfarbe(12); // the colour in force when the click arrives
        canvas.Strichbreite(2);
        // Switched on after the colour and width are set, because those calls would be recorded
        // too and ops()[1] would no longer be the vertical axis.
        canvas.setRecording(true);
        charts::doubledAgainstSum(canvas, FormState{});
        // The margins are narrow: the bar ends in row 240, this probe reads row 241 and the next
        // one row 238.
        QCOMPARE(at(canvas, 1300, 6700), qRgb(0, 0, 0)); // V bar of bin 1 (118) up to 6660
        QCOMPARE(at(canvas, 1300, 6600), kBack);
        QCOMPARE(at(canvas, 1200, 1850), qRgb(0, 0, 255)); // III won bar (107) up to 1790
        QCOMPARE(at(canvas, 1200, 1700), kBack);
        QCOMPARE(canvas.lineWidth(), 1);
        QCOMPARE(canvas.textColour(), qRgb(0, 0, 0));

        // Dots and texts: the III title dot and everything before it in the incoming colour,
        // the III title blue, the IV title red, everything else black.
        std::vector<std::tuple<Canvas::Op::Kind, double, double, QRgb>> marks;
        // An Ausgabe records the text position it starts from, so the height of 500 picks out the
        // titles together with the dots that place them.
        for (const auto &op : canvas.ops())
            if ((op.kind == Canvas::Op::Kind::Punkt || op.kind == Canvas::Op::Kind::Ausgabe) &&
                op.v[1] == 500)
                marks.emplace_back(op.kind, op.v[0], op.v[1], op.colour);
        using K = Canvas::Op::Kind;
        QCOMPARE(marks, (std::vector<std::tuple<K, double, double, QRgb>>{
                            {K::Punkt, 1300, 500, qRgb(255, 0, 0)},
                            {K::Ausgabe, 1300, 500, qRgb(0, 0, 255)},
                            {K::Punkt, 5300, 500, qRgb(0, 0, 0)},
                            {K::Ausgabe, 5300, 500, qRgb(255, 0, 0)},
                            {K::Punkt, 9300, 500, qRgb(0, 0, 0)},
                            {K::Ausgabe, 9300, 500, qRgb(0, 0, 0)}}));
        // Numbers are written with a blank on either side, so the label of bin 1 has to be matched
        // with its blanks.
        for (const auto &op : canvas.ops())
            if (op.kind == K::Ausgabe && op.text == " 1 ")
                QCOMPARE(op.colour, qRgb(255, 0, 0)); // bin labels, before any title
        // The vertical axis at the incoming width, everything after at width 1.
        QCOMPARE(canvas.ops()[1].width, 2);
        QCOMPARE(canvas.ops().back().width, 1);
    }

    // The order of the calls is the test: nineValuedDice leaves width 2, which twoDice takes over
    // unchanged, then doubledAgainstSum leaves width 1 for the second twoDice.
    void nextChartInheritsWhatTheLastLeft()
    {
        Canvas canvas;
        charts::nineValuedDice(canvas, FormState{});
        canvas.setRecording(true);
        charts::twoDice(canvas, FormState{});
        for (const auto &op : canvas.ops())
            QCOMPARE(op.width, 2);
        charts::doubledAgainstSum(canvas, FormState{});
        canvas.Textfarbe(9);
        // Drops the operations of the earlier charts, drawn at other widths and colours, so that
        // the loop below sees the last chart alone.
        canvas.clearOps();
        charts::twoDice(canvas, FormState{});
        for (const auto &op : canvas.ops()) {
            QCOMPARE(op.width, 1);
            if (op.kind == Canvas::Op::Kind::Punkt)
                QCOMPARE(op.colour, qRgb(0, 0, 255));
        }
    }

    void twoDiceInheritsLineWidthAndTextColour()
    {
        Canvas canvas;
        canvas.Strichbreite(2);
        canvas.Textfarbe(12);
        canvas.setRecording(true);
        const FormState form;
        charts::twoDice(canvas, form);
        for (const auto &op : canvas.ops()) {
            QCOMPARE(op.width, 2);
            if (op.kind == Canvas::Op::Kind::Punkt || op.kind == Canvas::Op::Kind::Ausgabe)
                QCOMPARE(op.colour, qRgb(255, 0, 0));
        }
        QCOMPARE(canvas.lineWidth(), 2);
        QCOMPARE(canvas.textColour(), qRgb(255, 0, 0));
        // Two pixels wide: the bar of sum 10 in panel 1.
        int yellow = 0;
        // Steps through single pixels, which at() cannot do as it takes canvas units. The seven
        // columns 210 to 216 hold this bar alone, as the next one is 500 units or about 21 pixels
        // away.
        for (int x = px(5100) - 3; x <= px(5100) + 3; ++x)
            yellow += (canvas.image().pixel(x, py(9100)) | 0xff000000) == kYellow;
        QCOMPARE(yellow, 2);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(TestCharts)
#include "tst_charts.moc"
