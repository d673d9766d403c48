// The document without a window: its chances follow the dice and "alle 3 Würfel" during a run,
// for the figures and the history alike, and a snapshot names the dice mode its figures were
// made with.
#include "charts/charts.h"
#include "document/files.h"
#include "report/sheets.h"
#include "support/document.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <numeric>

namespace {

// Three plain dice with 1 to 6.
const dice::Faces kPlainDice{{{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}}};

std::int64_t tableTotal(const FormState &form, int lastEntry)
{
    return std::accumulate(form.Haeufigkeit.begin(), form.Haeufigkeit.begin() + lastEntry + 1,
                           std::int64_t(0));
}

// What a file's summary sheet says of "alle 3 Würfel".
QString diceModeCell(const Provenance &provenance)
{
    const std::vector<spreadsheet::Sheet> sheets = spreadsheet::figureSheets(provenance);
    for (const auto &row : sheets.front().rows)
        if (row.size() == 2 && row[0].text == QStringLiteral("alle 3 Würfel"))
            return row[1].text;
    return {};
}

} // namespace

class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    // The comparison of 10, 100, 1000 and 10,000 throws holds what the run had counted after
    // each, as its throws, read one by one from the history, say; a new run starts afresh, and a
    // walk has none.
    void comparisonHoldsTheRunAfterEachStage()
    {
        support::DocumentFixture f;
        f.document.setSeed(8);
        f.document.startRun(runs::Kind::Random0To99);
        f.step(10000); // "0 - 99" counts every throw: one iteration a step
        const RunHistory &history = f.document.history();
        QCOMPARE(history.iterations(), 10000);
        QCOMPARE(history.rowCount(), std::size_t(10000));
        const comparison::Comparison compared = f.document.comparison();
        QCOMPARE(compared.caption, QStringLiteral("0 - 99"));
        QCOMPARE(compared.first, 0);
        QVERIFY(compared.last >= 99);
        QCOMPARE(compared.stages.size(), std::size_t(4));
        for (const int throws : {10, 100, 1000, 10000}) {
            const comparison::Stage *stage = compared.stageAt(throws);
            QVERIFY(stage);
            std::vector<std::int64_t> counts(std::size_t(compared.last) + 1, 0);
            for (std::size_t i = 0; i < std::size_t(throws); ++i)
                ++counts[std::size_t(history.newest(10000 - 1 - i).record.reading.number)];
            QCOMPARE(stage->counts, counts);
            QCOMPARE(stage->counted(), throws);
        }
        f.document.startRun(runs::Kind::Random0To80);
        f.step(50);
        QCOMPARE(f.document.comparison().stages.size(), std::size_t(1));
        QCOMPARE(f.document.comparison().caption, QStringLiteral("0 - 80"));
        f.document.halt();
        f.finish();
        f.document.startRun(runs::Kind::System0To99);
        f.step(20);
        QVERIFY(f.document.comparison().stages.empty());
    }

    // The four histograms share one axis: its top is 1, 2 or 5 times a power of ten at or above
    // the largest share of any stage and of the exact chances.
    void comparisonSharesOneAxis_data()
    {
        QTest::addColumn<QList<qint64>>("counts"); // of one stage, values 0 and 1
        QTest::addColumn<double>("top");
        QTest::addRow("7 of 10") << QList<qint64>{3, 7} << 100.0;
        QTest::addRow("the exact half") << QList<qint64>{5, 5} << 50.0;
        QTest::addRow("51 of 100") << QList<qint64>{49, 51} << 100.0;
        QTest::addRow("nothing counted yet") << QList<qint64>{} << 50.0;
    }

    void comparisonSharesOneAxis()
    {
        QFETCH(QList<qint64>, counts);
        QFETCH(double, top);
        comparison::Comparison compared;
        compared.exact.add(0, 1);
        compared.exact.add(1, 1);
        compared.first = 0;
        compared.last = 1;
        if (!counts.isEmpty())
            compared.stages.push_back({10, {counts.begin(), counts.end()}});
        QCOMPARE(comparison::shareTop(compared), top);
        // A hundred values of 1 % each: one of 991 numbers thrown 96 times goes to 10 %; with 13
        // of 904 at most, 1,4 % stands under a top of 2 %.
        comparison::Comparison many;
        for (int v = 0; v < 100; ++v)
            many.exact.add(v, 1);
        many.last = 99;
        std::vector<std::int64_t> spread(100, 9);
        spread[7] = 13;
        spread[8] = 96;
        many.stages.push_back({1000, spread});
        QCOMPARE(comparison::shareTop(many), 10.0);
        spread[8] = 9;
        many.stages.back().counts = spread;
        QCOMPARE(comparison::shareTop(many), 2.0);
    }

    // New dice or the box flipped after three iterations, five more after: the history sets its
    // counts against the chances the figures show, and has counted what the table holds.
    void chancesFollowDuringARun_data()
    {
        QTest::addColumn<runs::Kind>("kind");
        QTest::addColumn<bool>("alle3First");
        QTest::addColumn<bool>("newDice"); // or the box flipped
        // Whether the chances change: a walk without all dice walks the nine values alone.
        QTest::addColumn<bool>("changes");
        QTest::addRow("0 - 99, new dice") << runs::Kind::Random0To99 << false << true << true;
        QTest::addRow("0 - 99, box ticked") << runs::Kind::Random0To99 << false << false << true;
        QTest::addRow("0-99-System, new dice") << runs::Kind::System0To99 << false << true << false;
        QTest::addRow("0-99-System, box ticked")
            << runs::Kind::System0To99 << false << false << true;
        QTest::addRow("0-99-System, all dice, new dice")
            << runs::Kind::System0To99 << true << true << true;
        QTest::addRow("0-99-System, all dice, box unticked")
            << runs::Kind::System0To99 << true << false << true;
        QTest::addRow("0-90-System, all dice, new dice")
            << runs::Kind::System0To90 << true << true << true;
        // Plain dice first, the program's own after: the range of the chances widens.
        QTest::addRow("0 - 99, own dice after plain ones")
            << runs::Kind::Random0To99 << false << true << true;
    }

    void chancesFollowDuringARun()
    {
        QFETCH(runs::Kind, kind);
        QFETCH(bool, alle3First);
        QFETCH(bool, newDice);
        QFETCH(bool, changes);
        const bool fromPlain = QByteArray(QTest::currentDataTag()).contains("after plain");
        support::DocumentFixture f;
        f.document.setSeed(5);
        if (fromPlain)
            f.document.setFaces(kPlainDice);
        f.document.setAlle3Ticked(alle3First);
        f.document.startRun(kind);
        f.step(3);
        const rules::Distribution before = f.document.snapshot().figures.front().exact;
        if (newDice)
            f.document.setFaces(fromPlain ? dice::kOwnFaces : kPlainDice);
        else
            f.document.setAlle3Ticked(!alle3First);
        f.step(5);
        f.document.refreshNow();

        const Snapshot shown = f.document.snapshot();
        const RunHistory &history = f.document.history();
        QVERIFY(shown.isRun());
        QCOMPARE(shown.figures.front().exact != before, changes);
        QCOMPARE(history.exact(), shown.figures.front().exact);
        QCOMPARE(shown.alle3, alle3First != !newDice);
        QCOMPARE(shown.faces, newDice != fromPlain ? kPlainDice : dice::kOwnFaces);
        const int lastEntry = 99; // each of these runs counts into 0-99
        QCOMPARE(history.counted(), tableTotal(f.document.form(), lastEntry));
        QCOMPARE(history.iterations(), 8);
        // The distance is that of the counts by value from the new chances.
        double sum = 0;
        const rules::Distribution &exact = shown.figures.front().exact;
        const auto &table = f.document.form().Haeufigkeit;
        const double n = double(history.counted());
        for (int v = 0; v <= lastEntry; ++v) {
            // Counted by value, whatever range the chances open.
            QCOMPARE(history.count(v), table[std::size_t(v)]);
            sum += std::abs(double(table[std::size_t(v)]) / n -
                            (exact.total ? double(exact.count(v)) / double(exact.total) : 0.0));
        }
        QVERIFY2(std::abs(history.distance() - sum / 2) < 1e-12,
                 qPrintable(QString::number(history.distance()) + " " + QString::number(sum / 2)));
    }

    // The walk: every combination of the three dice per iteration, 1,296 of them, three
    // iterations with the program's dice and five with plain ones: 8 × 1,296 counted, and 99
    // cannot come with faces up to 6.
    void walkWithNewDiceCountsEachIterationOnce()
    {
        support::DocumentFixture f;
        f.document.setAlle3Ticked(true);
        f.document.startRun(runs::Kind::System0To99);
        f.step(3);
        f.document.setFaces(kPlainDice);
        f.step(5);
        QCOMPARE(tableTotal(f.document.form(), 99), 8 * 1296);
        QCOMPARE(f.document.history().counted(), 8 * 1296);
        QCOMPARE(f.document.history().exact().count(99), 0);
        QCOMPARE(f.document.history().exact().total, 216 * 6); // 6^3 throws of 6 orders
    }

    // A file's "alle 3 Würfel" is the mode its figures were made with, whatever the box says
    // since.
    void fileNamesTheDiceModeOfItsFigures_data()
    {
        QTest::addColumn<bool>("run");
        QTest::addColumn<bool>("toggledAfterwards");
        QTest::addRow("chart") << false << false;
        QTest::addRow("chart, box ticked afterwards") << false << true;
        QTest::addRow("finished run") << true << false;
        QTest::addRow("finished run, box ticked afterwards") << true << true;
    }

    void fileNamesTheDiceModeOfItsFigures()
    {
        QFETCH(bool, run);
        QFETCH(bool, toggledAfterwards);
        support::DocumentFixture f;
        if (run) {
            f.document.startRun(runs::Kind::System0To80);
            f.finish();
        } else {
            f.document.drawChart(charts::twoDice, QStringLiteral("2 Würfel"));
        }
        if (toggledAfterwards)
            f.document.setAlle3Ticked(true);
        const Provenance provenance = f.document.provenance();
        QCOMPARE(provenance.shown.isRun(), run);
        QCOMPARE(diceModeCell(provenance), QStringLiteral("nein"));
        QVERIFY(provenance.line().contains(QStringLiteral("alle 3 Würfel: nein")));
        // What the box says now is what the next figures are made with.
        if (run) {
            f.document.startRun(runs::Kind::System0To80);
            f.finish();
        } else {
            f.document.drawChart(charts::twoDice, QStringLiteral("2 Würfel"));
        }
        QCOMPARE(diceModeCell(f.document.provenance()),
                 toggledAfterwards ? QStringLiteral("ja") : QStringLiteral("nein"));
    }

    // What is shown, moment by moment: nothing, a chart, a run that goes on (its counts as they
    // stand), the run as it ended; "putzen" shows nothing, and the last result stays.
    void snapshotSaysWhatIsShown()
    {
        support::DocumentFixture f;
        QVERIFY(f.document.snapshot().isEmpty());
        QCOMPARE(f.document.snapshot().heading(), QStringLiteral("Leere Zeichenfläche"));
        f.document.drawChart(charts::twoDice, QStringLiteral("2 Würfel"));
        QCOMPARE(f.document.snapshot().kind, Snapshot::Kind::Chart);
        QCOMPARE(f.document.snapshot().heading(), QStringLiteral("Diagramm „2 Würfel“"));
        f.document.setSeed(9);
        f.document.startRun(runs::Kind::Random0To80);
        f.step(10);
        Snapshot shown = f.document.snapshot();
        QCOMPARE(shown.kind, Snapshot::Kind::RandomRun);
        QCOMPARE(shown.heading(), QStringLiteral("Lauf „0 - 80“"));
        QCOMPARE(shown.figures.front().total(), 10);
        QCOMPARE(shown.iterations, 10);
        QCOMPARE(shown.seed, 9ULL);
        f.finish();
        QCOMPARE(f.document.snapshot().iterations, 90001);
        QCOMPARE(f.document.lastResult().figures.front().total(), 90001);
        f.document.clear();
        QVERIFY(f.document.snapshot().isEmpty());
        QCOMPARE(f.document.lastResult().caption, QStringLiteral("0 - 80"));
        f.document.startRun(runs::Kind::System10To90);
        QCOMPARE(f.document.snapshot().kind, Snapshot::Kind::Walk);
    }

    // Without "Verlauf" the history follows nothing; shown mid-run, it takes up the counts so
    // far from the table and follows from there.
    void historyFollowsOnlyWhileShown()
    {
        support::DocumentFixture f(false);
        f.document.setSeed(3);
        f.document.startRun(runs::Kind::Random0To99);
        f.step(40);
        QCOMPARE(f.document.history().counted(), 0);
        QCOMPARE(f.document.history().rowCount(), std::size_t(0));
        f.document.setHistoryShown(true);
        QCOMPARE(f.document.history().counted(), 40);
        QCOMPARE(f.document.history().iterations(), 40);
        f.step(10);
        QCOMPARE(f.document.history().counted(), 50);
        QCOMPARE(f.document.history().rowCount(), std::size_t(10));
        QCOMPARE(f.document.history().count(f.document.history().newest(0).record.reading.number) >
                     0,
                 true);
        for (int v = 0; v <= 99; ++v)
            QCOMPARE(f.document.history().count(v), f.document.form().Haeufigkeit[std::size_t(v)]);

        // Hidden again, a walk runs to its end; shown after it ended, its counts are there.
        f.document.setHistoryShown(false);
        f.document.startRun(runs::Kind::System10To90);
        f.finish();
        f.document.setHistoryShown(true);
        QCOMPARE(f.document.history().caption(), QStringLiteral("10-90-System"));
        QCOMPARE(f.document.history().counted(),
                 tableTotal(f.document.form(), 100)); // it counts into 0-100
        QVERIFY(f.document.history().counted() > 0);

        // A paced run is followed throw by throw all the same: there is time for it.
        f.document.setHistoryShown(false);
        f.document.runStack().setTempo(RunStack::Tempo::SingleStep);
        f.document.startRun(runs::Kind::Random0To80);
        for (int i = 0; i < 3; ++i)
            f.document.runStack().stepTop();
        QCOMPARE(f.document.history().rowCount(), std::size_t(3));
    }

    // "Anhalten nach N": a run of random throws ends after its N-th throw exactly as a press of
    // "halt" right after that throw ends it; walks are not throws and go to their end.
    void stopAfterHaltsAsHaltWould_data()
    {
        QTest::addColumn<runs::Kind>("kind");
        QTest::addColumn<int>("limit");
        QTest::addRow("0 - 99 nach 10") << runs::Kind::Random0To99 << 10;
        QTest::addRow("0 - 80 nach 100") << runs::Kind::Random0To80 << 100;
        QTest::addRow("0 - 90 nach 1000") << runs::Kind::Random0To90 << 1000;
    }

    void stopAfterHaltsAsHaltWould()
    {
        QFETCH(runs::Kind, kind);
        QFETCH(int, limit);
        support::DocumentFixture byHand, limited;
        byHand.document.runStack().addIterationObserver([&](const runs::Body &, int k) {
            if (k == limit)
                byHand.document.halt();
        });
        limited.document.setStopAfter(limit);
        for (support::DocumentFixture *f : {&byHand, &limited}) {
            f->document.setSeed(11);
            f->document.startRun(kind);
            QSignalSpy ended(&f->document.runStack(), &RunStack::runEnded);
            f->finish();
            QCOMPARE(ended.size(), 1);
            QCOMPARE(ended.at(0).at(1).toBool(), true); // halted, as by "halt"
        }
        QVERIFY(limited.document.stoppedAtLimit());
        QVERIFY(!byHand.document.stoppedAtLimit());
        QCOMPARE(limited.document.history().iterations(), limit);
        const Snapshot shown = limited.document.lastResult();
        QCOMPARE(shown.iterations, byHand.document.lastResult().iterations);
        QVERIFY(shown.figures == byHand.document.lastResult().figures);
        QCOMPARE(limited.document.iteration(), byHand.document.iteration());
        // Every throw but three nines is counted: at most `limit`, and nearly all of them.
        const std::int64_t counted = limited.document.history().counted();
        QVERIFY(counted <= limit && counted >= limit - limit / 50 - 1);
        QCOMPARE(counted, shown.figures.front().total());

        // A walk throws nothing and runs to its end; off again, a run goes on past the limit.
        limited.document.startRun(runs::Kind::System10To90);
        limited.finish();
        QVERIFY(limited.document.lastResult().iterations > limit);
        QVERIFY(!limited.document.stoppedAtLimit());
        limited.document.setStopAfter(0);
        limited.document.startRun(kind);
        limited.step(limit + 5);
        QVERIFY(!limited.document.runStack().isIdle());
        // Chosen when the run is already further, the limit halts it after its next throw.
        limited.document.setStopAfter(limit);
        limited.finish();
        QVERIFY(limited.document.stoppedAtLimit());
        QVERIFY(limited.document.history().iterations() <= limit + 5 + 10);
    }

    // "Eigene Würfe" is the document's: each verb says what it did, and only what is to be kept
    // is told as a change; new dice reach the record without a window.
    void ownThrowsAreTheDocumentsVerbs()
    {
        support::DocumentFixture f;
        OwnThrowsRecord &record = f.document.ownThrows();
        QSignalSpy changed(&record, &OwnThrowsRecord::changed);
        QSignalSpy shown(&record, &OwnThrowsRecord::shownChanged);
        using Said = std::pair<QString, bool>;
        const auto said = [](const OwnThrowsRecord::Said &s) { return Said{s.text, s.refused}; };
        record.setRule(runs::Kind::Random0To99);
        QCOMPARE(said(record.enter(QStringLiteral("III 5 IV 3 V 8"))),
                 Said(QStringLiteral("Übernommen: III 5 IV 3 V 8 ergibt 53 (Ziffern der Reihe "
                                     "nach)."),
                      false));
        QCOMPARE(said(record.enter(QStringLiteral("IV 2 III 1 V 3"))),
                 Said(QStringLiteral("IV hat keine 2; seine Seiten sind 1 3 4 5 8 9."), true));
        QCOMPARE(record.throws().rows().size(), 1u);
        QCOMPARE(record.shown().figures.front().count(53), 1);
        QCOMPARE(changed.size(), 2); // the rule and the row; the refusal changed nothing
        QCOMPARE(said(record.undo()),
                 Said(QStringLiteral("Die letzte Zeile ist zurückgenommen."), false));
        QCOMPARE(said(record.undo()), Said(QStringLiteral("Nichts zurückzunehmen."), true));

        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("klasse.csv"));
        const QString bad = dir.filePath(QStringLiteral("kaputt.csv"));
        for (const auto &[path, text] : {std::pair{good, "III,5,IV,3,V,8\nIII,1,V,2,IV,9\n"},
                                         std::pair{bad, "III,5,IV,3,V,8\nIII,3,IV,3,V,8\n"}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        QCOMPARE(said(record.importFile(good)), Said(QStringLiteral("2 Würfe importiert."), false));
        QVERIFY(record.importFile(bad).refused); // all rows or none
        QCOMPARE(record.shown().iterations, 2);
        QCOMPARE(record.shown().figures.front().count(12), 1);

        // A new simulation is kept; new dice are only shown.
        const quint64 seed = record.throws().simulationSeed();
        changed.clear();
        record.resimulate();
        QCOMPARE(changed.size(), 1);
        QVERIFY(record.throws().simulationSeed() != seed);
        shown.clear();
        f.document.setFaces(kPlainDice);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(changed.size(), 1);
        QVERIFY(record.throws()
                    .misfits(record.faces())
                    .startsWith(QStringLiteral("Achtung: 2 "
                                               "Zeilen")));
        QCOMPARE(said(record.clear()), Said(QStringLiteral("Alle Würfe gelöscht."), false));
        QVERIFY(record.throws().isEmpty());
    }

    // A record kept before it kept its simulation's seed is given one, and that is a change to
    // keep; one that has its seed keeps it.
    void restoredRecordKeepsOrGetsItsSeed()
    {
        support::DocumentFixture f;
        OwnThrowsRecord &record = f.document.ownThrows();
        QSignalSpy changed(&record, &OwnThrowsRecord::changed);
        const QStringList kept{QStringLiteral("Regel: 0 - 99"),
                               QStringLiteral("Wurf: III 5 IV 3 V 8")};
        record.restore(kept);
        QCOMPARE(changed.size(), 1);
        QVERIFY(record.throws().simulationSeed() != 0);
        record.restore(kept + QStringList{QStringLiteral("Simulation: Startwert 77")});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(record.throws().simulationSeed(), 77u);
    }

    // The duels' files say what the duels were: the seed they started from, how many were
    // carried out, and each pair's tally adds up to them.
    void duelFilesSayWhatTheDuelsWere()
    {
        support::DocumentFixture f;
        f.document.setSeed(5);
        duel::Settings settings;
        settings.pairs = {duel::Pair{1, 2}};
        settings.duelsPerPair = 40;
        QSignalSpy ended(&f.document.duels(), &duel::DuelRun::ended);
        f.document.startDuels(settings);
        QVERIFY(ended.wait(10000));
        const duelreport::Context context = f.document.duelProvenance();
        QCOMPARE(context.seed, f.document.duelSeed());
        QCOMPARE(context.done, 40);
        QVERIFY(!context.halted);
        QString error;
        const std::optional<QByteArray> counts =
            files::duels(f.document, spreadsheet::Type::MachineCsv, false, &error);
        QVERIFY2(counts, qPrintable(error));
        // The tally's lines (won, "pari", lost): their counts add up to the duels.
        const QList<QByteArray> lines = counts->trimmed().split('\n');
        QCOMPARE(lines.size(), 1 + 3);
        int counted = 0;
        for (qsizetype i = 1; i < lines.size(); ++i)
            counted += lines[i].split(',').at(2).toInt();
        QCOMPARE(counted, 40);
        const std::optional<QByteArray> trace =
            files::duels(f.document, spreadsheet::Type::MachineCsv, true, &error);
        QVERIFY2(trace, qPrintable(error));
        // Every duel a line of the trace, after its heading.
        QCOMPARE(trace->count('\n'), 1 + 40);
    }
};

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
