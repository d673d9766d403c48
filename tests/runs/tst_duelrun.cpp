// Duels: each duel thrown from the dice's own faces, the tally, the exact share and its band
// against an enumeration written here, the tournament's turns, the tempo, the step and "halt".
#include "dice/random.h"
#include "runs/duelrun.h"
#include "support/duels.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <set>

using namespace support;

// Drives a duel run with fixed seeds and compares its records, standings and signals with values
// computed in the tests. Most tests turn automatic stepping off and call step() until the run
// stops going, so they need no event loop; the tempo test leaves it on and lets the event loop
// run. Dice are passed as indices, 0 for tw_9 and 1 to 3 for III, IV and V. The metatype
// declaration lets the table-driven tests carry a set of faces as a column.
Q_DECLARE_METATYPE(Faces)

class TestDuelRun : public QObject
{
    Q_OBJECT

private slots:
    // Every duel shows faces of its own dice, sums them, and names the winner; the tally adds up.
    void duelsFollowTheDice_data()
    {
        QTest::addColumn<Faces>("faces");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("throws");
        QTest::addRow("own III-IV, 1 throw") << kOwn << 1 << 2 << 1;
        QTest::addRow("own V-tw_9, 3 throws") << kOwn << 3 << 0 << 3;
        QTest::addRow("turning IV-III, 2 throws") << kTurning << 2 << 1 << 2;
        QTest::addRow("plain tw_9-V, 2 throws") << kPlain << 0 << 3 << 2;
    }

    // Recomputes sums, winner and tally from the recorded throws alone, so an error in the run's
    // own bookkeeping shows up as a mismatch.
    void duelsFollowTheDice()
    {
        QFETCH(Faces, faces);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, throws);
        dice::SeededRandom random(11);
        duel::DuelRun run(random);
        // Must come before start(): the loop below is meant to be the only thing advancing the
        // run.
        run.setAutoStep(false);
        duel::Settings settings;
        // A single pair, so the run has 400 duels in total and standings().front() is the standing
        // of this pair.
        settings.pairs = {{first, second}};
        settings.throws = throws;
        settings.duelsPerPair = 400;
        settings.faces = toFaces(faces);
        run.start(settings);
        while (run.isGoing())
            run.step();
        QCOMPARE(run.done(), 400);
        QCOMPARE(int(run.records().size()), 400);
        long long wins = 0, draws = 0, losses = 0;
        const std::vector<int> firstFaces = facesOf(faces, first),
                               secondFaces = facesOf(faces, second);
        for (std::size_t i = 0; i < run.records().size(); ++i) {
            const duel::Record &r = run.records()[i];
            // Duels are numbered from 1, while the records are indexed from 0.
            QCOMPARE(r.duel, int(i) + 1);
            QCOMPARE(r.first.die, first);
            QCOMPARE(r.second.die, second);
            int sum1 = 0, sum2 = 0;
            for (int t = 0; t < throws; ++t) {
                const int v1 = r.first.values[std::size_t(t)], v2 = r.second.values[std::size_t(t)];
                QVERIFY2(std::count(firstFaces.begin(), firstFaces.end(), v1), "a face of die 1");
                QVERIFY2(std::count(secondFaces.begin(), secondFaces.end(), v2), "a face of die 2");
                sum1 += v1;
                sum2 += v2;
            }
            // The value arrays hold kMaxThrows slots whatever the setting; those past the throws
            // made must stay 0, or leftovers could be taken for faces.
            for (int t = throws; t < duel::kMaxThrows; ++t)
                QCOMPARE(r.first.values[std::size_t(t)] + r.second.values[std::size_t(t)], 0);
            QCOMPARE(r.first.sum, sum1);
            QCOMPARE(r.second.sum, sum2);
            // The winner is 1 for the first die, -1 for the second and 0 for a draw: sums 12 and 9
            // give 1.
            QCOMPARE(r.winner(), sum1 > sum2 ? 1 : sum1 < sum2 ? -1 : 0);
            (sum1 > sum2 ? wins : sum1 == sum2 ? draws : losses)++;
        }
        const duel::Standing &standing = run.standings().front();
        QCOMPARE(standing.tally.wins, wins);
        QCOMPARE(standing.tally.draws, draws);
        QCOMPARE(standing.tally.losses, losses);
        QCOMPARE(standing.curve().back().duels, 400);
        // Draws count in the divisor but not as wins: 180 wins, 40 draws and 180 losses would give
        // a share of 0.45, not 0.5.
        QCOMPARE(standing.curve().back().share, double(wins) / 400.0);
        // With this many duels every face of both dice comes up.
        std::set<int> seen;
        for (const duel::Record &r : run.records())
            seen.insert(r.first.values[0]);
        QCOMPARE(seen, std::set<int>(firstFaces.begin(), firstFaces.end()));
    }

    // The exact share and the 95 % band the plot draws, against the enumeration.
    void exactShareAndBand_data()
    {
        QTest::addColumn<Faces>("faces");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        for (int throws = 1; throws <= 3; ++throws) {
            QTest::addRow("own III-IV, %d", throws) << kOwn << 1 << 2;
            QTest::addRow("own tw_9-V, %d", throws) << kOwn << 0 << 3;
            QTest::addRow("turning III-IV, %d", throws) << kTurning << 1 << 2;
            QTest::addRow("turning V-III, %d", throws) << kTurning << 3 << 1;
            QTest::addRow("plain IV-V, %d", throws) << kPlain << 2 << 3;
        }
    }

    // No step is made here: the exact counts and the band must be available as soon as start()
    // returns, before any duel is thrown.
    void exactShareAndBand()
    {
        QFETCH(Faces, faces);
        QFETCH(int, first);
        QFETCH(int, second);
        // The number of throws is read from the last character of the row's name, "own III-IV, 2"
        // giving 2, so a name must end in that number and it must stay a single digit.
        const int throws = QString::fromUtf8(QTest::currentDataTag()).right(1).toInt();
        dice::SeededRandom random(3);
        duel::DuelRun run(random);
        run.setAutoStep(false);
        duel::Settings settings;
        settings.pairs = {{first, second}};
        settings.throws = throws;
        settings.faces = toFaces(faces);
        run.start(settings);
        const Exact e = enumerate(faces, first, second, throws);
        const duel::Standing &s = run.standings().front();
        // Outcomes are compared as whole counts, so no rounding can hide a difference; only the
        // share and band below need a tolerance.
        QCOMPARE(s.exact.wins, e.wins);
        QCOMPARE(s.exact.draws, e.draws);
        QCOMPARE(s.exact.losses, e.losses);
        const double p = double(e.wins) / double(e.wins + e.draws + e.losses);
        QVERIFY(std::abs(s.exactShare() - p) < 1e-15);
        // The half width is the normal approximation, 1.96 standard errors: p = 0.5 and n = 100
        // give 1.96 · 0.05 = 0.098. A hundred times as many duels make the band a tenth as wide.
        for (const int n : {1, 10, 100, 10000})
            QVERIFY(std::abs(s.bandHalfWidth(n) - 1.96 * std::sqrt(p * (1 - p) / n)) < 1e-15);
    }

    // A tournament throws III-IV, IV-V and V-III in turns, each as often as asked.
    void tournamentTakesTurns()
    {
        dice::SeededRandom random(5);
        duel::DuelRun run(random);
        run.setAutoStep(false);
        duel::Settings settings;
        settings.pairs.assign(duel::kTournament.begin(), duel::kTournament.end());
        // The count applies to each pair, so three pairs make the 30 duels expected below.
        settings.duelsPerPair = 10;
        run.start(settings);
        while (run.isGoing())
            run.step();
        QCOMPARE(run.done(), 30);
        // The last pair has V first, so its wins are those of V over III.
        const int expected[3][2] = {{1, 2}, {2, 3}, {3, 1}};
        for (const duel::Record &r : run.records()) {
            // Duel numbers start at 1, hence the subtraction: duel 1 gives turn 0, duel 5 gives
            // turn 1 (IV-V), and duel 4 begins the next round with turn 0.
            const int turn = (r.duel - 1) % 3;
            QCOMPARE(r.pair, turn);
            QCOMPARE(r.first.die, expected[turn][0]);
            QCOMPARE(r.second.die, expected[turn][1]);
        }
        for (const duel::Standing &s : run.standings())
            QCOMPARE(s.tally.total(), 10);
    }

    // The duels keep the runs' tempo: "Einzelschritt" waits for each step, "halt" ends them at
    // once, and "sofort" goes through them on its own.
    void tempoStepAndHalt()
    {
        dice::SeededRandom random(8);
        duel::DuelRun run(random);
        // The spies are attached before start() so that they also catch signals emitted during it.
        QSignalSpy ended(&run, &duel::DuelRun::ended);
        QSignalSpy waiting(&run, &duel::DuelRun::waitsForStepChanged);
        run.setTempo(RunStack::Tempo::SingleStep);
        duel::Settings settings;
        // No pairs are set, so the defaults apply; the 100 duels done at the end show that they
        // amount to one pair.
        settings.duelsPerPair = 100;
        run.start(settings);
        QVERIFY(run.waitsForStep());
        QCOMPARE(waiting.size(), 1);
        // Runs the event loop for 50 ms, giving a timer the chance to fire; still having 0 duels
        // shows that the run really waits.
        QTest::qWait(50);
        QCOMPARE(run.done(), 0);
        run.nextStep();
        run.nextStep();
        QCOMPARE(run.done(), 2);
        run.halt();
        // Checked without returning to the event loop, so halt() has to emit the signal before it
        // returns.
        QCOMPARE(ended.size(), 1);
        // The signal's argument tells the two endings apart: true after "halt", false below when
        // all duels were thrown.
        QCOMPARE(ended.constFirst().constFirst().toBool(), true);
        QVERIFY(run.halted() && !run.isGoing() && !run.waitsForStep());
        run.nextStep();
        QCOMPARE(run.done(), 2); // nothing after "halt"

        run.setTempo(RunStack::Tempo::Instant);
        // The same object is started again after a halt, so start() has to clear the old count and
        // the halted state, as the last checks confirm.
        run.start(settings);
        // Keeps the event loop running until the second signal arrives or the wait times out; the
        // spy still holds the one from the halt.
        QTRY_COMPARE(ended.size(), 2);
        QCOMPARE(ended.constLast().constFirst().toBool(), false);
        QCOMPARE(run.done(), 100);
        QVERIFY(!run.halted());
    }

    // The running share is kept at points spaced on a logarithmic axis, not at every duel.
    void sharePointsAreSpaced()
    {
        dice::SeededRandom random(2);
        duel::DuelRun run(random);
        run.setAutoStep(false);
        duel::Settings settings;
        settings.duelsPerPair = 10000;
        run.start(settings);
        while (run.isGoing())
            run.step();
        const std::vector<duel::SharePoint> curve = run.standings().front().curve();
        // 10000 duels span four powers of ten, so these bounds allow roughly 50 to 250 points for
        // each.
        QVERIFY2(curve.size() > 200 && curve.size() < 1000,
                 qPrintable(QString::number(curve.size())));
        QCOMPARE(curve.front().duels, 1);
        // The last duel must have its point even if the spacing would skip it, or the curve would
        // end short of the final share.
        QCOMPARE(curve.back().duels, 10000);
        // Strict growth rules out duplicates, which logarithmic spacing rounded to whole duels
        // could easily produce among the first few.
        for (std::size_t i = 1; i < curve.size(); ++i)
            QVERIFY(curve[i].duels > curve[i - 1].duels);
    }
};

// Creates an application object without a GUI: the tempo test needs its event loop, but no test
// needs a display.
QTEST_GUILESS_MAIN(TestDuelRun)
#include "tst_duelrun.moc"
