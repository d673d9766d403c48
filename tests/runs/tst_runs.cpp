// The eleven runs: what each one counts, draws and reads.
#include "support/numbers.h"
#include "support/runs.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <map>
#include <set>

using Kind = Canvas::Op::Kind;
using namespace expected;

using namespace support;

// Checks what the dice runs count, by comparing their frequency tables with tables built
// independently. Most tests go through a Fixture: the box, texts and seed are set first, a press
// starts the run, and step or finish then drives its iterations, so a test can act between two
// yields. Systematic runs must match exactly, while random ones are held to a chi-square limit. A
// run that wants N throws makes N + 1 iterations, which is why 101, 501, 1001 and 90001 recur.
class TestRuns : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with the test of the same name and runs that test once for each row.
    void systematicRunsCountTheirTables_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<bool>("alle3");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<Table>("expected");
        // 1000 wanted throws make 1001 iterations, and each of the 81 numbers from 10 to 90 comes
        // once in every one, so each count is 1001.
        QTest::addRow("10-90-System") << QByteArray("cmd_10_90_system") << false << "1000"
                                      << perIteration({}, 0, 10, 90, 1, 1001);
        // With all dice the numbers in the list come 2 times per iteration and the others 3 times,
        // giving counts of 2002 and 3003.
        QTest::addRow("10-90-System, all dice") << QByteArray("cmd_10_90_system") << true << "1000"
                                                << perIteration(kSameClass1090, 2, 10, 90, 3, 1001);
        QTest::addRow("0-80-System") << QByteArray("cmd_0_80_system") << false << "1000"
                                     << perIteration({}, 0, 0, 80, 1, 1001);
        QTest::addRow("0-80-System, all dice") << QByteArray("cmd_0_80_system") << true << "1000"
                                               << perIteration(kSameClass080, 2, 0, 80, 3, 1001);
        // 91 numbers at 8 each make 728 of the 729 throws of an iteration; the throw of three 9s
        // counts nothing.
        QTest::addRow("0-90-System") << QByteArray("cmd_0_90_system") << false << "100"
                                     << perIteration({}, 0, 0, 90, 8, 101);
        QTest::addRow("0-90-System, all dice") << QByteArray("cmd_0_90_system") << true << "100"
                                               << perIteration(kTwelve090, 12, 1, 90, 16, 101);
        QTest::addRow("0-99-System")
            << QByteArray("cmd_0_99_system") << false << "100" << zero099(101);
        QTest::addRow("0-99-System, all dice") << QByteArray("cmd_0_99_system") << true << "100"
                                               << perIteration(kTwelve099, 12, 1, 99, 14, 101);
        QTest::addRow("0-107-System") << QByteArray("cmd_0_107_system") << false << "100"
                                      << perIteration({}, 0, 0, 107, 12, 101);
        // The box is ticked here, yet the table is the plain one: this run ignores it.
        QTest::addRow("10-90-Allgem.") << QByteArray("cmd_10_90_allgemein") << true << "1000"
                                       << perIteration({}, 0, 10, 90, 1, 1001);
    }

    void systematicRunsCountTheirTables()
    {
        QFETCH(QByteArray, button);
        QFETCH(bool, alle3);
        QFETCH(Table, expected);
        Fixture f;
        f.tick(alle3);
        // A value that no row wants, so the comparison with "wanted" passes only if the run itself
        // rewrites the box when it starts.
        f.setText("txt_Wuerfe", QStringLiteral("5000"));
        f.press(button.constData());
        QTEST(f.text("txt_Wuerfe"), "wanted");
        f.finish();
        QCOMPARE(nonZero(f.form().Haeufigkeit), expected);
        QCOMPARE(f.text("txt_Wuerfe_ist"), QString::number(f.text("txt_Wuerfe").toInt() + 1));
    }

    void hundredsSystem()
    {
        for (const bool alle3 : {false, true}) {
            Fixture f;
            f.tick(alle3);
            f.press("cmd_100_900_system");
            QCOMPARE(f.text("txt_Wuerfe"), QStringLiteral("500"));
            QCOMPARE(f.form().Skala, 1000);
            f.finish();
            // 100 to 829 are 730 numbers; leaving out 820 gives 729, one for each throw of an
            // iteration.
            Table expected = alle3 ? plainHundreds(501) : perIteration({820}, 0, 100, 829, 1, 501);
            QCOMPARE(nonZero(f.form().Haeufigkeit_1000), expected);
            // This run counts in Haeufigkeit_1000 alone and must leave the smaller table
            // untouched.
            QCOMPARE(total(f.form().Haeufigkeit), 0LL);
            QCOMPARE(f.text("txt_Wuerfe_ist"), QStringLiteral("501"));
            QCOMPARE(f.document.lastResult().figures.front().label,
                     QStringLiteral("100-900-System"));
            QCOMPARE(int(f.document.lastResult().figures.front().counts.size()), 1001);
        }
    }

    void summaryLine_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<bool>("alle3");
        QTest::addColumn<QString>("line");
        // The sums are per-iteration counts times 101 iterations: 909 is 9 * 101, 808 is 8 * 101
        // and 707 is 7 * 101.
        QTest::addRow("0-99-System")
            << QByteArray("cmd_0_99_system") << false << " 909  808  808  808  808  707  707 ";
        QTest::addRow("0-99-System, all dice")
            << QByteArray("cmd_0_99_system") << true << " 0  1212  1212  1212  1212  1414  1212 ";
        QTest::addRow("0-107-System") << QByteArray("cmd_0_107_system") << false
                                      << " 1212  1212  1212  1212  1212  1212  1212 ";
    }

    void summaryLine()
    {
        QFETCH(QByteArray, button);
        QFETCH(bool, alle3);
        Fixture f;
        f.tick(alle3);
        f.press(button.constData());
        // Steps through all iterations but not the closing step, 101 steps for 100 wanted throws.
        // Recording begins only after that, so the bars and axis drawn earlier stay out of the
        // list.
        f.step(f.text("txt_Wuerfe").toInt() + 1);
        f.document.canvas().setRecording(true);
        f.finish(); // the closing step only
        const auto &ops = f.document.canvas().ops();
        // One operation sets the position and one writes the text there; a closing axis would add
        // more.
        QCOMPARE(int(ops.size()), 2);
        QCOMPARE(ops[0].kind, Kind::Punkt);
        QCOMPARE(ops[0].v[0], 200.0);
        QCOMPARE(ops[0].v[1], 10.0);
        QCOMPARE(ops[1].kind, Kind::Ausgabe);
        QTEST(ops[1].text, "line");
    }

    // A "0 - 90" iteration that throws three 9s counts nothing and goes on without its yield.
    void tripleNineIterationDoesNotYield()
    {
        Canvas canvas;
        FormState form;
        // Names the iterations that throw three 9s. Two lie side by side, to show that one step
        // can pass several, and one is the very last.
        ScriptedThrows random({2, 3, 90001});
        RecordingHost host;
        RunStack stack({canvas, form, random, host});
        stack.setAutoStep(false);
        stack.start(runs::makeBody(runs::Kind::Random0To90));
        QCOMPARE(host.wanted, 90000);
        stack.stepTop();
        QCOMPARE(host.shown, (std::vector<int>{1}));
        stack.stepTop(); // iterations 2 and 3 throw 9, 9, 9: on to iteration 4 and its yield
        QCOMPARE(host.shown, (std::vector<int>{1, 2, 3, 4}));
        // Iterations 1 and 4 each counted a 0; 2 and 3 added nothing.
        QCOMPARE(form.Haeufigkeit[0], 2);
        while (!stack.isIdle())
            stack.stepTop();
        // The last iteration counts nothing either, but its number must still be shown, so 90001
        // numbers appear for 89998 counts.
        QCOMPARE(host.shown.back(), 90001);
        QCOMPARE(host.shown.size(), std::size_t(90001));
        QCOMPARE(total(form.Haeufigkeit), 90001LL - 3);
    }

    // The run of three throws looks at the box in every iteration, whereas "10-90-System" keeps
    // the walk it started with.
    void tickingMidRunSwitchesOnlyThreeThrowWalks()
    {
        Fixture f;
        f.press("cmd_0_99_system");
        f.step(10);
        f.tick(true);
        f.finish();
        // Ten iterations were made before the tick and 91 after it, 101 in all, so the two tables
        // are added. A number that comes 7 times without the box and 14 times with it ends at 70 +
        // 1274 = 1344.
        Table expected = zero099(10);
        for (const auto &[n, c] : perIteration(kTwelve099, 12, 1, 99, 14, 91))
            expected[n] += c;
        QCOMPARE(nonZero(f.form().Haeufigkeit), expected);

        Fixture g;
        g.press("cmd_10_90_system");
        g.step(10);
        g.tick(true);
        g.finish();
        QCOMPARE(nonZero(g.form().Haeufigkeit), perIteration({}, 0, 10, 90, 1, 1001));
        // The bar colour follows the box at every count: 11 is now bright green.
        const QPoint bar(int((100 + 1100) * 0.629 / 15), int(8000 * 0.5415 / 15));
        // The alpha bits are forced on because qRgb gives an opaque colour, so only red, green and
        // blue are compared.
        QCOMPARE(g.document.canvas().image().pixel(bar) | 0xff000000, qRgb(0, 255, 0));
    }

    void zeroToHundredSevenTicksTheBox()
    {
        Fixture f;
        // The window ticks its box when the document says so.
        QSignalSpy toggled(&f.document, &Document::alle3TickedChanged);
        f.press("cmd_0_107_system");
        QVERIFY(f.document.alle3Ticked());
        QVERIFY(f.form().alle_3);
        QCOMPARE(toggled.count(), 1);
        f.finish();
        f.press("cmd_0_107_system"); // already ticked: nothing toggles
        QVERIFY(f.form().alle_3);
        QCOMPARE(toggled.count(), 1);
        // Unticked mid-run, the following iterations walk the nine values without replacement.
        f.step(1);
        f.tick(false);
        f.finish();
        // One iteration with 12 for every number, then 100 of the other walk: 0 ends at 12 + 9 *
        // 100 = 912.
        Table expected = perIteration({}, 0, 0, 107, 12, 1);
        for (const auto &[n, c] : zero099(100))
            expected[n] += c;
        QCOMPARE(nonZero(f.form().Haeufigkeit), expected);
    }

    // The offset is held between -10 and 150, and the first number is the offset plus 10: "500"
    // becomes 150 and starts at 160. An empty box counts as 0 but stays empty, while unreadable
    // text is replaced by "0".
    void offsetBoxOfTheFreeSystem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("first");
        QTest::addRow("-20") << "-20"
                             << "-10" << 0;
        QTest::addRow("500") << "500"
                             << "150" << 160;
        QTest::addRow("empty") << ""
                               << "" << 10;
        QTest::addRow("15") << "15"
                            << "15" << 25;
        QTest::addRow("not a number") << "zehn"
                                      << "0" << 10;
    }

    void offsetBoxOfTheFreeSystem()
    {
        QFETCH(QString, text);
        QFETCH(int, first);
        Fixture f;
        f.setText("txt_10_90_offs", text);
        // Stale counts above 100 from an earlier run must not show in this one.
        f.form().Haeufigkeit[200] = 77;
        f.press("cmd_10_90_allgemein");
        QTEST(f.text("txt_10_90_offs"), "shown");
        f.finish();
        // For offset 150 the range 160 to 240 includes 200, so a leftover 77 would give 1078 there
        // instead of 1001. In the other rows 200 would turn up as an extra entry.
        QCOMPARE(nonZero(f.form().Haeufigkeit), perIteration({}, 0, first, first + 80, 1, 1001));
        const Series &series = f.document.lastResult().figures.front();
        QCOMPARE(series.label, QStringLiteral("10-90-Allgem."));
        // The length is fixed by the largest offset, 150 + 10 + 80 = 240, plus one for the number
        // 0.
        QCOMPARE(int(series.counts.size()), 241);
    }

    void countsNeverWrap()
    {
        // Twelve "10-90-System" runs with all dice, each started in the first yield of the one
        // before: 12 comes 3 times per iteration, so its count adds up to
        // 3 * (1001 + 11 * 1000) = 36003, past any 16-bit count.
        Fixture f;
        f.tick(true);
        // Each start clears the counts, so the first iterations of the eleven outer runs are lost.
        // What remains is 1001 iterations of the innermost run and 1000 from each of the others.
        for (int level = 0; level < 12; ++level) {
            f.press("cmd_10_90_system");
            f.step();
        }
        f.finish();
        QCOMPARE(f.form().Haeufigkeit[12], FormState::Count(36003));
        QCOMPARE(f.form().Haeufigkeit[10], FormState::Count(2 * (1001 + 11 * 1000)));
        // Its bar is cut at the canvas's top edge.
        QCOMPARE(f.document.canvas().image().pixel(int(1300 * 0.629 / 15), 0) | 0xff000000,
                 qRgb(0, 255, 0));
    }

    void seededRandomRunsFitTheirDistribution_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<bool>("alle3");
        QTest::addColumn<std::vector<double>>("probability"); // index: number 0-100
        // The listed numbers are written last, so they override the common value of the range.
        auto build = [](const std::vector<int> &listed, double p, int first, int last,
                        double rest) {
            std::vector<double> prob(101, 0.0);
            for (int n = first; n <= last; ++n)
                prob[n] = rest;
            for (int n : listed)
                prob[n] = p;
            return prob;
        };
        std::vector<double> p099 = build(kEight099, 8.0 / 729, 1, 99, 7.0 / 729);
        // 0 lies outside the range given to build and has a weight of its own, so it is set
        // separately.
        p099[0] = 9.0 / 729;
        QTest::addRow("0 - 99") << QByteArray("cmd_0_99") << false << p099;
        // These are the weights of the systematic run over 1296 throws: 1/108 is 12/1296 and 7/648
        // is 14/1296.
        QTest::addRow("0 - 99, all dice")
            << QByteArray("cmd_0_99") << true << build(kTwelve099, 1.0 / 108, 1, 99, 7.0 / 648);
        // Conditioned on being counted: 1 of 729 throws of "0 - 90" counts nothing.
        QTest::addRow("0 - 90") << QByteArray("cmd_0_90") << false
                                << build({}, 0, 0, 90, 8.0 / 728);
        QTest::addRow("0 - 90, all dice")
            << QByteArray("cmd_0_90") << true << build(kTwelve090, 1.0 / 108, 1, 90, 1.0 / 81);
        QTest::addRow("10 - 90") << QByteArray("cmd_10_90") << false
                                 << build({}, 0, 10, 90, 1.0 / 81);
        QTest::addRow("10 - 90, all dice") << QByteArray("cmd_10_90") << true
                                           << build(kSameClass1090, 1.0 / 108, 10, 90, 1.0 / 72);
        QTest::addRow("0 - 80") << QByteArray("cmd_0_80") << false << build({}, 0, 0, 80, 1.0 / 81);
        QTest::addRow("0 - 80, all dice")
            << QByteArray("cmd_0_80") << true << build(kSameClass080, 1.0 / 108, 0, 80, 1.0 / 72);
    }

    void seededRandomRunsFitTheirDistribution()
    {
        QFETCH(QByteArray, button);
        QFETCH(bool, alle3);
        QFETCH(std::vector<double>, probability);
        Fixture f;
        // The seed is set before the press that starts the run; being fixed, it makes the
        // statistical check give the same result every time.
        f.document.setSeed(20261212);
        f.tick(alle3);
        f.press(button.constData());
        f.finish();
        const FormState::Counts &h = f.form().Haeufigkeit;
        const long long n = total(h);
        // About 90001 / 729, or 123, iterations are expected to go uncounted; the bounds accept 1
        // to 249.
        if (button == "cmd_0_90" && !alle3) {
            // The iterations that threw three 9s count nothing: about 1 in 729.
            QVERIFY(n < 90001 && n > 90001 - 250);
        } else {
            QCOMPARE(n, 90001LL);
        }
        double chi2 = 0;
        int cells = 0;
        for (int v = 0; v <= 100; ++v) {
            // An impossible number must have no count at all. Skipping it also avoids a division
            // by an expected count of zero.
            if (probability[v] == 0.0) {
                QVERIFY2(h[v] == 0, qPrintable(QStringLiteral("impossible %1 counted").arg(v)));
                continue;
            }
            const double e = n * probability[v];
            chi2 += (h[v] - e) * (h[v] - e) / e;
            ++cells;
        }
        // Far above what a fit gives (the 1e-6 quantile is about cells + 7 * sqrt(2 cells)).
        QVERIFY2(chi2 < cells + 7 * std::sqrt(2.0 * cells), qPrintable(QString::number(chi2)));
        // The iteration counter includes throws that counted nothing, so it is 90001 even where n
        // is smaller.
        QCOMPARE(f.text("txt_Wuerfe_ist"), QStringLiteral("90001"));
    }

    // The first pass stores its counts and the second, in a fresh fixture with the same seed, must
    // match them number for number.
    void seedMakesRunsReproducible()
    {
        FormState::Counts first{};
        for (int i = 0; i < 2; ++i) {
            Fixture f;
            f.document.setSeed(7);
            f.press("cmd_0_99");
            f.finish();
            if (i == 0)
                first = f.form().Haeufigkeit;
            else
                QVERIFY(first == f.form().Haeufigkeit);
        }
    }
};

// Supplies main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestRuns)
#include "tst_runs.moc"
