#include "charts/charts.h"

#include <QGuiApplication>
#include <QTest>

#include <cmath>
#include <map>

namespace {

constexpr QRgb kBack = qRgb(192, 192, 192);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kGreen = qRgb(0, 120, 0);

int px(double x) { return int(std::floor(x * 0.629 / 15.0)); }
int py(double y) { return int(std::floor(y * 0.5415 / 15.0)); }
QRgb at(const Canvas &canvas, double x, double y)
{
    return canvas.image().pixel(px(x), py(y)) | 0xff000000;
}

using Table = std::map<int, int>; // value: count, zero counts left out

Table nonZero(const Series &series)
{
    Table table;
    for (std::size_t i = 0; i < series.counts.size(); ++i)
        if (series.counts[i] != 0)
            table[series.firstValue + int(i)] = int(series.counts[i]);
    return table;
}

const Series &byName(const Figures &figures, const char *name)
{
    for (const Series &series : figures)
        if (series.name == QString::fromUtf8(name))
            return series;
    qFatal("no series %s", name);
}

int countOps(const Canvas &canvas, Canvas::Op::Kind kind, std::array<double, 4> where)
{
    int n = 0;
    for (const auto &op : canvas.ops())
        n += op.kind == kind && op.v[0] == where[0] && op.v[1] == where[1] &&
             op.v[2] == where[2] && op.v[3] == where[3];
    return n;
}

} // namespace

Q_DECLARE_METATYPE(Table)

class TestCharts : public QObject
{
    Q_OBJECT

private slots:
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
            << Table{{2, 1},  {3, 2},  {4, 3},  {5, 4},  {6, 5},  {7, 6},  {8, 7},  {9, 8},  {10, 9},
                     {11, 8}, {12, 7}, {13, 6}, {14, 5}, {15, 4}, {16, 3}, {17, 2}, {18, 1}};
    }

    void twoDiceCounts()
    {
        QFETCH(QString, series);
        QFETCH(Table, expected);
        Canvas canvas;
        const FormState form;
        const Figures figures = charts::zweiWuerfel(canvas, form);
        QCOMPARE(int(figures.size()), 4);
        const Series &s = byName(figures, series.toUtf8().constData());
        QCOMPARE(s.firstValue, 1);
        QCOMPARE(int(s.counts.size()), 20);
        QCOMPARE(nonZero(s), expected);
        // A second click draws the same: nothing carries over from one click or panel to the next.
        QCOMPARE(nonZero(byName(charts::zweiWuerfel(canvas, form), series.toUtf8().constData())),
                 expected);
    }

    void twoDiceBarsInTheImage()
    {
        Canvas canvas;
        const FormState form;
        charts::zweiWuerfel(canvas, form);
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
        QCOMPARE(at(canvas, 400, 2200), kGreen);
        QCOMPARE(at(canvas, 400, 2000), kBack);
        QCOMPARE(at(canvas, 5100, 9600), kGreen);
    }

    void twoDiceDrawingOrder()
    {
        Canvas canvas;
        canvas.setRecording(true);
        const FormState form;
        charts::zweiWuerfel(canvas, form);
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
        QVERIFY(label != ops.end());
        QCOMPARE(label->v[0], 10400.0);
        QCOMPARE(label->v[1], 4000.0);
        QCOMPARE(std::prev(label)->kind, Canvas::Op::Kind::Punkt);
    }

    void twoDiceInheritsLineWidthAndTextColour()
    {
        Canvas canvas;
        canvas.Strichbreite(2);
        canvas.Textfarbe(12);
        canvas.setRecording(true);
        const FormState form;
        charts::zweiWuerfel(canvas, form);
        for (const auto &op : canvas.ops()) {
            QCOMPARE(op.width, 2);
            if (op.kind == Canvas::Op::Kind::Punkt || op.kind == Canvas::Op::Kind::Ausgabe)
                QCOMPARE(op.colour, qRgb(255, 0, 0));
        }
        QCOMPARE(canvas.lineWidth(), 2);
        QCOMPARE(canvas.textColour(), qRgb(255, 0, 0));
        // Two pixels wide: the bar of sum 10 in panel 1.
        int yellow = 0;
        for (int x = px(5100) - 3; x <= px(5100) + 3; ++x)
            yellow += (canvas.image().pixel(x, py(9100)) | 0xff000000) == kYellow;
        QCOMPARE(yellow, 2);
    }
};

QTEST_MAIN(TestCharts)
#include "tst_charts.moc"
