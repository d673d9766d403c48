// A class's own throws: rows typed and checked against the dice, read by a random run's rule,
// mixed into the exact chances of the very dice thrown, kept, taken back, and imported from the
// program's traces and plain CSV files. Expected numbers are worked out here by hand.

#include "document/ownthrows.h"
#include "report/figuretable.h"
#include "report/ownthrowsfile.h"
#include "report/spreadsheet.h"
#include "rules/statistics.h"
#include "support/duels.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <map>
#include <random>

using ownthrows::Demand;
using ownthrows::Row;

namespace {

Row row(std::initializer_list<std::pair<int, int>> throws)
{
    Row r;
    for (const auto &[die, value] : throws)
        r.throws[std::size_t(r.count++)] = {die, value};
    return r;
}

const dice::Faces kOwn = support::toFaces(support::kOwn);

// Dice whose numbers a person works out at a glance: III shows 1 or 2, IV 3 or 4, V always 5.
const dice::Faces kSimple =
    support::toFaces({{{1, 1, 1, 2, 2, 2}, {3, 3, 3, 4, 4, 4}, {5, 5, 5, 5, 5, 5}}});

// The dice of the fault report: III beats IV, IV beats V, V beats III.
const dice::Faces kCircle =
    support::toFaces({{{3, 3, 3, 3, 3, 6}, {2, 2, 2, 5, 5, 5}, {1, 4, 4, 4, 4, 4}}});

// "0 - 99" as the README states it: first tens, second units; a third like the first makes the
// tens 0, like the second the units 0.
int zahl0To99(int a, int b, int c)
{
    return 10 * (c == a ? 0 : a) + (c == b ? 0 : b);
}

void write(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

} // namespace

Q_DECLARE_METATYPE(dice::Faces)

class TestOwnThrows : public QObject
{
    Q_OBJECT

private slots:
    void rowsAreCheckedAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("throws");
        QTest::addColumn<bool>("alle3");
        QTest::addColumn<QString>("problem"); // empty: taken as `taken`
        QTest::addColumn<QString>("taken");

        QTest::addRow("three named") << "III 5 IV 3 V 8" << 3 << false << ""
                                     << "III 5 IV 3 V 8";
        QTest::addRow("any case, commas, colons") << " v:8, iii 5; Iv 3 " << 3 << false << ""
                                                  << "V 8 III 5 IV 3";
        QTest::addRow("a die twice, dice free") << "III 5 III 6 V 8" << 3 << false << ""
                                                << "III 5 III 6 V 8";
        QTest::addRow("faces alone, all dice") << "5 3 8" << 3 << true << ""
                                               << "III 5 IV 3 V 8";
        QTest::addRow("two throws") << "IV 9 V 2" << 2 << false << ""
                                    << "IV 9 V 2";
        QTest::addRow("two faces alone") << "9 1" << 2 << true << ""
                                         << "III 9 IV 1";
        QTest::addRow("a face the die lacks")
            << "IV 2 III 1 V 3" << 3 << false << "IV hat keine 2; seine Seiten sind 1 3 4 5 8 9."
            << "";
        QTest::addRow("faces alone, dice free")
            << "5 3 8" << 3 << false << "Ohne „alle 3 Würfel“ braucht jeder Wurf seinen Würfel"
            << "";
        QTest::addRow("a die twice, all dice")
            << "III 5 III 6 V 8" << 3 << true << "III kommt zweimal vor"
            << "";
        QTest::addRow("a face missing")
            << "III 5 IV" << 3 << false << "Nach „IV“ fehlt die Augenzahl."
            << "";
        QTest::addRow("too few throws")
            << "III 5 IV 3" << 3 << false << "Die Regel liest drei Würfe; die Zeile hat zwei."
            << "";
        QTest::addRow("too many throws")
            << "III 5 IV 3 V 8" << 2 << false << "Die Regel liest zwei Würfe; die Zeile hat drei."
            << "";
        QTest::addRow("four throws")
            << "III 5 IV 3 V 8 III 1" << 3 << false << "Mehr als drei Würfe in einer Zeile."
            << "";
        QTest::addRow("an unknown die")
            << "VI 5 IV 3 V 8" << 3 << false << "„VI“ ist keiner der Würfel III, IV und V."
            << "";
        QTest::addRow("the nine-valued die")
            << "tw_9 5 IV 3 V 8" << 3 << false << "„tw_9“ ist keiner der Würfel"
            << "";
        QTest::addRow("a value above 9")
            << "III 10 IV 3 V 8" << 3 << false << "„10“ ist keine Augenzahl von 1 bis 9."
            << "";
        QTest::addRow("a value of 0") << "0 3 8" << 3 << true << "„0“ ist keine Augenzahl"
                                      << "";
        QTest::addRow("a face before its die")
            << "III 5 3 IV V 8" << 3 << false << "Vor „3“ fehlt der Würfel."
            << "";
        QTest::addRow("names among faces alone")
            << "5 IV 8" << 3 << true << "Entweder jeder Wurf mit seinem Würfel"
            << "";
        QTest::addRow("nothing") << "  " << 3 << false << "Die Zeile ist leer."
                                 << "";
        QTest::addRow("markup stays text")
            << "<b>III</b> 5" << 3 << false << "„<b>III</b>“ ist keiner der Würfel"
            << "";
    }

    void rowsAreCheckedAsTyped()
    {
        QFETCH(QString, text);
        QFETCH(int, throws);
        QFETCH(bool, alle3);
        QFETCH(QString, problem);
        QFETCH(QString, taken);
        const ownthrows::RowRead read = ownthrows::readRow(text, Demand{throws, alle3}, kOwn);
        if (problem.isEmpty()) {
            QVERIFY2(read.row, qPrintable(read.problem));
            QCOMPARE(ownthrows::rowText(*read.row), taken);
        } else {
            QVERIFY(!read.row);
            QVERIFY2(read.problem.contains(problem), qPrintable(read.problem));
        }
    }

    // Each row read by the rule as a run reads its throws: the numbers and cases worked out by
    // hand from the rules as the help states them.
    void rowsAreReadByTheRule_data()
    {
        QTest::addColumn<Row>("entered");
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("why");
        QTest::addColumn<bool>("counted");
        const int r99 = int(runs::Kind::Random0To99), r90 = int(runs::Kind::Random0To90);
        QTest::addRow("plain") << row({{1, 5}, {2, 3}, {3, 8}}) << r99 << 53
                               << int(rules::Case::Plain) << true;
        QTest::addRow("dice in another order")
            << row({{1, 1}, {3, 2}, {2, 9}}) << r99 << 12 << int(rules::Case::Plain) << true;
        QTest::addRow("nine first: tens from the second, no units")
            << row({{1, 9}, {2, 4}, {3, 2}}) << r90 << 40 << int(rules::Case::NineFirst) << true;
        QTest::addRow("nine first is plain in 0 - 99")
            << row({{1, 9}, {2, 4}, {3, 2}}) << r99 << 94 << int(rules::Case::Plain) << true;
        QTest::addRow("three alike")
            << row({{1, 5}, {2, 5}, {1, 5}}) << r99 << 0 << int(rules::Case::AllAlike) << true;
        QTest::addRow("third like the second: no units")
            << row({{1, 5}, {2, 3}, {3, 3}}) << r99 << 50 << int(rules::Case::ThirdLikeSecond)
            << true;
        QTest::addRow("three nines are thrown again")
            << row({{1, 9}, {2, 9}, {1, 9}}) << r90 << 0 << -1 << false;
    }

    void rowsAreReadByTheRule()
    {
        QFETCH(Row, entered);
        QFETCH(int, rule);
        QFETCH(int, number);
        QFETCH(int, why);
        QFETCH(bool, counted);
        const runs::ThrowRecord record = ownthrows::recordOf(entered, runs::Kind(rule), kOwn, 7);
        QCOMPARE(record.counted, counted);
        QCOMPARE(record.iteration, 7);
        if (!counted)
            return;
        QCOMPARE(record.reading.number, number);
        QCOMPARE(int(record.reading.why), why);
        // The trace names the face on its die: the first face showing the value.
        QCOMPARE(kOwn.value(record.drawn.die[1], record.drawn.face[1]), entered.throws[0].value);
    }

    // The chances of the very dice thrown: two rows of III, IV, V and one of IV, III, V give 13
    // (III 1, IV 3) with 2/3 · 1/2, 14 with 2/3 · 1/2, ... and 31, 32, 41, 42 with 1/3 · 1/4 each.
    void exactChancesAreThoseOfTheDiceThrown()
    {
        const std::vector<Row> rows{row({{1, 1}, {2, 3}, {3, 5}}), row({{1, 2}, {2, 4}, {3, 5}}),
                                    row({{2, 3}, {1, 1}, {3, 5}})};
        const rules::Distribution exact =
            ownthrows::exactFor(rows, runs::Kind::Random0To99, kSimple);
        const std::map<int, double> expected{{13, 2.0 / 12}, {14, 2.0 / 12}, {23, 2.0 / 12},
                                             {24, 2.0 / 12}, {31, 1.0 / 12}, {32, 1.0 / 12},
                                             {41, 1.0 / 12}, {42, 1.0 / 12}};
        for (int v = 0; v <= 99; ++v)
            QCOMPARE(exact.probability(v).value(), expected.count(v) ? expected.at(v) : 0.0);

        // Three nines are no outcome of "0 - 90": of III with five 9s thrown three times, 91 of
        // the 216 outcomes remain, and of them only 1, 1, 1 gives 0.
        const dice::Faces nines =
            support::toFaces({{{9, 9, 9, 9, 9, 1}, {1, 3, 4, 5, 8, 9}, {2, 3, 4, 6, 7, 8}}});
        const rules::Distribution skipped =
            ownthrows::exactFor({row({{1, 9}, {1, 1}, {1, 9}})}, runs::Kind::Random0To90, nines);
        QCOMPARE(skipped.probability(0).reduced(), (rules::Fraction{1, 91}));
    }

    void theClassIsTestedAgainstTheExactChances_data()
    {
        QTest::addColumn<QList<int>>("counts"); // of 13, 14, 23 and 24
        QTest::addColumn<double>("statistic");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("verdict");
        QTest::addRow("as chance has it")
            << QList<int>{30, 20, 25, 25} << 2.0 << "etwa 57 von 100 Klassen"
            << "gewöhnlicher Zufall";
        QTest::addRow("rare, under 0,05")
            << QList<int>{35, 15, 30, 20} << 10.0 << "etwa 2 von 100 Klassen"
            << "Das ist selten";
        QTest::addRow("rarely so")
            << QList<int>{45, 5, 25, 25} << 32.0 << "weniger als 1 von 100 Klassen"
            << "Das ist selten";
    }

    // Of III, IV, V with the simple dice each of 13, 14, 23, 24 comes with 1/4: χ² has three
    // degrees of freedom, whose p is erfc(√(x/2)) + √(2x/π)·e^(−x/2).
    void theClassIsTestedAgainstTheExactChances()
    {
        QFETCH(QList<int>, counts);
        QFETCH(double, statistic);
        QFETCH(QString, sentence);
        QFETCH(QString, verdict);
        OwnThrows throws;
        const char *const texts[] = {"III 1 IV 3 V 5", "III 1 IV 4 V 5", "III 2 IV 3 V 5",
                                     "III 2 IV 4 V 5"};
        for (int i = 0; i < 4; ++i)
            for (int n = 0; n < counts[i]; ++n)
                QCOMPARE(throws.addRow(QString::fromUtf8(texts[i]), kSimple), QString());
        const Snapshot shown = throws.snapshot(kSimple, 7);
        QCOMPARE(shown.iterations, 100);
        QCOMPARE(shown.origin(), QStringLiteral("eigene Würfe der Klasse, n = 100"));
        const Series &ours = shown.figures.at(0);
        QCOMPARE(ours.label, QStringLiteral("Klasse"));
        QCOMPARE(ours.count(13), counts[0]);
        QCOMPARE(ours.count(24), counts[3]);
        const std::optional<rules::ChiSquare> fit =
            rules::chiSquareTest(ours.firstValue, ours.counts, ours.exact);
        QVERIFY(fit);
        QCOMPARE(fit->degreesOfFreedom, 3);
        QCOMPARE(fit->statistic, statistic);
        const double p = std::erfc(std::sqrt(statistic / 2)) +
                         std::sqrt(2 * statistic / M_PI) * std::exp(-statistic / 2);
        QVERIFY2(std::abs(fit->pValue - p) < 1e-9, qPrintable(QString::number(fit->pValue)));
        const QString meaning = figuretable::pMeaning(ours);
        QVERIFY2(meaning.contains(sentence) && meaning.contains(verdict), qPrintable(meaning));
        // The simulation throws the same dice as often: only 13, 14, 23 and 24 can come.
        const Series &simulated = shown.figures.at(1);
        QCOMPARE(simulated.total(), 100);
        QCOMPARE(simulated.count(13) + simulated.count(14) + simulated.count(23) +
                     simulated.count(24),
                 100);
        // The same seed simulates the same; another most likely not.
        QCOMPARE(throws.snapshot(kSimple, 7).figures.at(1), simulated);
    }

    // Fair classes, thrown here with their own generator: about 5 of 100 get p < 0,05, and p is
    // 0,5 on average, whether the rows take their dice at random (a sum of unlike rows, which
    // the χ² distribution would let stray too little) or keep to III, IV, V, and for a tally
    // of III, IV, V in that order.
    void pIsCalibratedOnFairClasses_data()
    {
        QTest::addColumn<dice::Faces>("faces");
        QTest::addColumn<bool>("randomDice");
        QTest::addColumn<bool>("tally");
        for (const auto &[name, faces] :
             {std::pair{"own dice", kOwn}, std::pair{"dice of a circle", kCircle}}) {
            QTest::addRow("%s, rows of random dice", name) << faces << true << false;
            QTest::addRow("%s, rows of III, IV, V", name) << faces << false << false;
            QTest::addRow("%s, a tally of III, IV, V", name) << faces << false << true;
        }
    }
    void pIsCalibratedOnFairClasses()
    {
        QFETCH(dice::Faces, faces);
        QFETCH(bool, randomDice);
        QFETCH(bool, tally);
        constexpr int kClasses = 200, kRows = 50;
        std::mt19937 engine(2026);
        std::uniform_int_distribution<int> die(1, 3), face(1, 6);
        int rare = 0;
        double sum = 0;
        for (int c = 0; c < kClasses; ++c) {
            OwnThrows throws;
            if (tally) {
                throws.setEntry(OwnThrows::Entry::Tally);
                throws.setTallyDice(OwnThrows::TallyDice::Fixed);
            }
            std::vector<Row> rows;
            std::map<int, int> numbers;
            for (int r = 0; r < kRows; ++r) {
                Row thrown;
                thrown.count = 3;
                for (int t = 0; t < 3; ++t) {
                    const int d = randomDice ? die(engine) : t + 1;
                    thrown.throws[std::size_t(t)] = {d, faces.value(d, face(engine))};
                }
                rows.push_back(thrown);
                ++numbers[zahl0To99(thrown.throws[0].value, thrown.throws[1].value,
                                    thrown.throws[2].value)];
            }
            if (tally)
                for (const auto &[number, n] : numbers)
                    QCOMPARE(throws.addTally(QStringLiteral("%1 %2").arg(number).arg(n), faces),
                             QString());
            else
                throws.addRows(rows);
            const Series ours = throws.snapshot(faces, std::nullopt).figures.at(0);
            const std::optional<rules::ChiSquare> fit = figuretable::fitOf(ours);
            QVERIFY(fit);
            rare += fit->pValue < 0.05;
            sum += fit->pValue;
        }
        // Binomial(200, 0,05): 10 expected, 3 to 18 hold 99 % of it. A p of uniform chance
        // averages 0,5 with a spread of 0,29/√200 = 0,02 about it.
        QVERIFY2(rare >= 3 && rare <= 18, qPrintable(QString::number(rare)));
        QVERIFY2(std::abs(sum / kClasses - 0.5) < 0.08,
                 qPrintable(QString::number(sum / kClasses)));
    }

    // A tally names how its dice were chosen, and is set against those dice: of the simple dice
    // thrown III, IV, V in that order only 13, 14, 23, 24 can come, a quarter each.
    void aTallySaysHowItsDiceWereChosen()
    {
        OwnThrows throws;
        throws.setEntry(OwnThrows::Entry::Tally);
        QCOMPARE(throws.addTally(u"31 2", kSimple), QString()); // as a run: V could come first
        QVERIFY(throws.snapshot(kSimple, 1)
                    .origin()
                    .contains(QStringLiteral("Würfel wie bei einem Lauf zufällig gewählt")));
        throws.setTallyDice(OwnThrows::TallyDice::Fixed);
        const rules::Distribution fixed = throws.exact(kSimple);
        for (int v = 0; v <= 99; ++v)
            QCOMPARE(fixed.probability(v).value(),
                     v == 13 || v == 14 || v == 23 || v == 24 ? 0.25 : 0.0);
        QVERIFY(throws.addTally(u"31 1", kSimple).contains(QStringLiteral("nicht vor")));
        QCOMPARE(throws.addTally(u"24 3", kSimple), QString());
        const Snapshot shown = throws.snapshot(kSimple, 5);
        QCOMPARE(shown.origin(), QStringLiteral("eigene Würfe der Klasse, n = 5, Strichliste, "
                                                "Würfel der Reihe nach III, IV, V"));
        // The simulation throws III, IV, V too.
        const Series &simulated = shown.figures.at(1);
        QCOMPARE(simulated.total(), 5);
        QCOMPARE(simulated.count(13) + simulated.count(14) + simulated.count(23) +
                     simulated.count(24),
                 5);
        // Kept with the record.
        OwnThrows back;
        back.restore(throws.saved());
        QCOMPARE(back.tallyDice(), OwnThrows::TallyDice::Fixed);
        // A tally of a million per line is simulated as one: 100 lines, each 1.000.000.
        OwnThrows large;
        large.setEntry(OwnThrows::Entry::Tally);
        for (int v = 0; v < 100; ++v)
            if (large.exact(kOwn).count(v))
                QCOMPARE(large.addTally(QStringLiteral("%1 1000000").arg(v), kOwn), QString());
        const Snapshot many = large.snapshot(kOwn, 9);
        QCOMPARE(many.figures.at(1).total(), many.iterations);
    }

    // The simulation's seed is the record's: the same simulation at every opening, until it is
    // drawn anew; its sentence speaks of the program's throws, not of typing.
    void theSimulationIsKeptWithTheRecord()
    {
        OwnThrows throws;
        for (int i = 0; i < 30; ++i)
            QCOMPARE(throws.addRow(u"III 1 IV 3 V 5", kSimple), QString());
        throws.setSimulationSeed(424242);
        QVERIFY(throws.saved().contains(QStringLiteral("Simulation: Startwert 424242")));
        OwnThrows back;
        back.restore(throws.saved());
        QCOMPARE(back.simulationSeed(), quint64(424242));
        QCOMPARE(back.snapshot(kSimple).figures.at(1), throws.snapshot(kSimple).figures.at(1));

        // 30 of 13 against a quarter each: far too rare for typed counts, and for the
        // generator's the sentence does not blame the typing.
        const Series ours = throws.snapshot(kSimple).figures.at(0);
        const QString typed = figuretable::pMeaning(ours);
        QVERIFY2(typed.contains(QStringLiteral("getippt")), qPrintable(typed));
        const QString program = figuretable::pMeaning(ours, figuretable::Counts::Generated);
        QVERIFY2(!program.contains(QStringLiteral("getippt")) &&
                     program.contains(QStringLiteral("Neu simulieren")),
                 qPrintable(program));
    }

    // With numbers that cannot come, the line gives the χ² of the possible numbers with its own
    // p, and says why the verdict is 0 nevertheless: 60 and 40 against halves, χ² = 4 on one
    // degree, p = 0,0455.
    void theChiSquareLineDoesNotContradictItself()
    {
        Series counts(QStringLiteral("Klasse"), 0, {60, 40, 3});
        counts.exact = rules::Distribution{0, {1, 1}, 2};
        const QString line = figuretable::summary(counts, true, true);
        QVERIFY2(line.contains(QStringLiteral("der möglichen Zahlen")) &&
                     line.contains(QStringLiteral("χ² = 4,00 bei 1 Freiheitsgraden, p = 0,0455")) &&
                     line.contains(QStringLiteral("3-mal eine unmögliche Zahl")) &&
                     line.contains(QStringLiteral("(p = 0)")),
                 qPrintable(line));
        QVERIFY(figuretable::pMeaning(counts).contains(QStringLiteral("3-mal kam eine Zahl")));
    }

    void aTallyIsCountedAndChecked()
    {
        OwnThrows throws;
        throws.setEntry(OwnThrows::Entry::Tally);
        QCOMPARE(throws.addTally(u"37 4", kOwn), QString());
        QCOMPARE(throws.addTally(u"37: 2", kOwn), QString());
        QCOMPARE(throws.addTally(u"0 1", kOwn), QString());
        QVERIFY(throws.addTally(u"100 1", kOwn)
                    .contains(QStringLiteral("kommt bei „0 - 99“ nicht vor")));
        QVERIFY(throws.addTally(u"37", kOwn).contains(QStringLiteral("etwa „37 4“")));
        QVERIFY(throws.addTally(u"37 0", kOwn).contains(QStringLiteral("keine Anzahl")));
        QVERIFY(throws.addTally(u"37 1000001", kOwn).contains(QStringLiteral("keine Anzahl")));
        QVERIFY(throws.addTally(u"x 3", kOwn).contains(QStringLiteral("„x“ ist keine Zahl")));
        const Snapshot shown = throws.snapshot(kOwn, 1);
        QCOMPARE(shown.iterations, 7);
        QCOMPARE(shown.figures.at(0).count(37), 6);
        QCOMPARE(shown.figures.at(1).total(), 7);
        // A tally is set against a run's chances: "0 - 99" without all dice, 5832 outcomes.
        QCOMPARE(shown.figures.at(0).exact.total, 5832);
        QVERIFY(throws.undo());
        QCOMPARE(throws.snapshot(kOwn, 1).figures.at(0).count(0), 0);
        // The tally belongs to its rule.
        QVERIFY(throws.setRule(runs::Kind::Random10To90).contains(QStringLiteral("Strichliste")));
        QCOMPARE(throws.rule(), runs::Kind::Random0To99);
    }

    // Undo takes back the last line of the entry shown, rows and tally each their own.
    void undoTakesBackTheLastLine()
    {
        OwnThrows throws;
        QCOMPARE(throws.addRow(u"III 5 IV 3 V 8", kOwn), QString());
        QCOMPARE(throws.addRow(u"III 1 IV 3 V 8", kOwn), QString());
        throws.setEntry(OwnThrows::Entry::Tally);
        QCOMPARE(throws.addTally(u"12 3", kOwn), QString());
        throws.setEntry(OwnThrows::Entry::Rows);
        QVERIFY(throws.undo());
        QCOMPARE(throws.rows(), (std::vector<Row>{row({{1, 5}, {2, 3}, {3, 8}})}));
        QCOMPARE(throws.tally().size(), std::size_t(1));
        QVERIFY(throws.undo());
        QVERIFY(!throws.undo());
        QCOMPARE(throws.tally().size(), std::size_t(1));
        // A refused row changes nothing.
        QVERIFY(!throws.addRow(u"IV 2 III 1 V 3", kOwn).isEmpty());
        QVERIFY(throws.rows().empty());
    }

    void aRuleMustReadTheRowsEntered()
    {
        OwnThrows throws;
        QCOMPARE(throws.addRow(u"III 9 IV 9 V 8", kOwn), QString());
        QCOMPARE(throws.setRule(runs::Kind::Random0To90), QString()); // three throws as well
        QVERIFY(throws.setRule(runs::Kind::Random0To80).contains(QStringLiteral("liest 2")));
        QCOMPARE(throws.rule(), runs::Kind::Random0To90);
    }

    // Kept as lines and read back as they were; a damaged line loses itself alone.
    void whatIsKeptReadsBack()
    {
        OwnThrows throws;
        throws.setAlle3(true);
        QCOMPARE(throws.addRow(u"5 3 8", kOwn), QString());
        QCOMPARE(throws.addRow(u"V 2 III 9 IV 1", kOwn), QString());
        throws.setEntry(OwnThrows::Entry::Tally);
        QCOMPARE(throws.addTally(u"53 2", kOwn), QString());
        QStringList saved = throws.saved();
        QCOMPARE(saved, (QStringList{"Regel: 0 - 99", "alle 3 Würfel: ja", "Eingabe: Strichliste",
                                     "Würfel der Strichliste: wie ein Lauf", "Wurf: III 5 IV 3 V 8",
                                     "Wurf: V 2 III 9 IV 1", "Strich: 53 2"}));
        saved.insert(4, QStringLiteral("Wurf: III x IV 3 V 8"));
        saved.insert(2, QStringLiteral("Unsinn"));
        saved << QStringLiteral("Strich: 500 2");
        OwnThrows back;
        back.restore(saved);
        QCOMPARE(back.saved(), throws.saved());
        QVERIFY(back.undo()); // the tally is entered: its line goes
        QVERIFY(back.tally().empty());
        QCOMPARE(back.rows().size(), std::size_t(2));
    }

    // Every form of the program's trace, and a plain CSV of faces, read to the same rows; a bad
    // line refuses the whole file with its line number.
    void filesAreImportedWholeOrNotAtAll_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("problem");
        const QByteArray header = "iteration,die1,face1,die2,face2,die3,face3,number,counted\n";
        QTest::addRow("trace for programs")
            << header + "1,III,5,IV,3,V,8,53,1\n2,III,1,V,2,IV,9,12,1\n"
            << "";
        QTest::addRow("German trace")
            << QByteArray("\xef\xbb\xbfZusammenfassung\r\nTarvo'sche Würfel\r\nInhalt;Lauf "
                          "„0 - 99“\r\n\r\nWürfe\r\nIteration;Würfel 1;Augen 1;Würfel 2;Augen "
                          "2;Würfel 3;Augen 3;Zahl;gezählt;Fall\r\n1;III;5;IV;3;V;8;53;ja;Ziffern "
                          "der Reihe nach\r\n2;III;1;V;2;IV;9;12;ja;Ziffern der Reihe "
                          "nach\r\n\r\n")
            << "";
        QTest::addRow("plain CSV with a heading")
            << QByteArray("die,face,die,face,die,face\nIII,5,IV,3,V,8\n\nIII,1,V,2,IV,9\n") << "";
        QTest::addRow("plain CSV, semicolons, quotes, CRLF")
            << QByteArray("\"III\";5;IV;3;V;8\r\niii;1;v;2;iv;9\r\n") << "";
        QTest::addRow("trace: a face the die lacks")
            << header + "1,III,5,IV,3,V,8,53,1\n2,IV,2,V,2,IV,9,22,1\n"
            << "Zeile 3: IV hat keine 2; seine Seiten sind 1 3 4 5 8 9.";
        QTest::addRow("German trace: an unknown die")
            << QByteArray("Würfe\nIteration;Würfel 1;Augen 1;Würfel 2;Augen 2;Würfel 3;Augen "
                          "3;Zahl;gezählt;Fall\n1;III;5;IV;3;V;8;53;ja;\n2;VII;1;V;2;IV;9;12;ja;\n")
            << "Zeile 4: „VII“ ist keiner der Würfel III, IV und V.";
        QTest::addRow("plain CSV: two throws for a rule of three")
            << QByteArray("III,5,IV,3,V,8\nIII,5,IV,3\n")
            << "Zeile 2: Die Regel liest drei Würfe; die Zeile hat zwei.";
        QTest::addRow("plain CSV: no face") << QByteArray("III,5,IV,3,V,acht\n")
                                            << "Zeile 1: „acht“ ist keine Augenzahl von 1 bis 9.";
        QTest::addRow("plain CSV, lines ended by CR alone")
            << QByteArray("III,5,IV,3,V,8\rIII,1,V,2,IV,9\r") << "";
        // A spreadsheet's "Unicode-Text": UTF-16 with its byte order mark, or without one.
        const QString plain = QStringLiteral("III;5;IV;3;V;8\r\nIII;1;V;2;IV;9\r\n");
        QTest::addRow("UTF-16, little end first")
            << QByteArray("\xff\xfe") +
                   QByteArray(reinterpret_cast<const char *>(plain.utf16()), plain.size() * 2)
            << "";
        QByteArray bigEnd;
        for (const QChar c : plain)
            bigEnd += char(c.unicode() >> 8), bigEnd += char(c.unicode() & 0xff);
        QTest::addRow("UTF-16, big end first, no mark") << bigEnd << "";
        QTest::addRow("empty") << QByteArray("\n\n") << "Die Datei enthält keine Würfe.";
        QTest::addRow("a trace without throws") << header << "Die Datei enthält keine Würfe.";
    }

    void filesAreImportedWholeOrNotAtAll()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath("wuerfe.csv");
        write(path, contents);
        const ownthrowsfile::Imported imported = ownthrowsfile::read(path, Demand{3, false}, kOwn);
        QCOMPARE(imported.problem, problem);
        if (problem.isEmpty())
            QCOMPARE(imported.rows, (std::vector<Row>{row({{1, 5}, {2, 3}, {3, 8}}),
                                                      row({{1, 1}, {3, 2}, {2, 9}})}));
        else
            QVERIFY(imported.rows.empty());
    }

    // A workbook as another program writes one (openpyxl), and as this one does, read alike.
    void workbooksAreImported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("wuerfe.xlsx");
        QProcess python;
        python.start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, openpyxl\n"
                            "book = openpyxl.Workbook()\n"
                            "book.active.title = 'Zusammenfassung'\n"
                            "book.active.append(['Tarvo\\'sche Würfel'])\n"
                            "sheet = book.create_sheet('Würfe')\n"
                            "sheet.append(['Iteration', 'Würfel 1', 'Augen 1', 'Würfel 2', "
                            "'Augen 2', 'Würfel 3', 'Augen 3', 'Zahl', 'gezählt', 'Fall'])\n"
                            "sheet.append([1, 'III', 5, 'IV', 3, 'V', 8, 53, 'ja', 'x'])\n"
                            "sheet.append([2, 'III', 1, 'V', 2, 'IV', 9, 12, 'ja', 'x'])\n"
                            "sheet.append([3, 'IV', 2, 'V', 2, 'IV', 9, 22, 'ja', 'x'])\n"
                            "book.save(sys.argv[1])\n"),
             path});
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(python.exitCode(), 0);
        // Its third row has a face IV lacks: row 4 of the sheet, under its heading.
        const ownthrowsfile::Imported bad = ownthrowsfile::read(path, Demand{3, false}, kOwn);
        QCOMPARE(bad.problem,
                 QStringLiteral("Blatt „Würfe“, Zeile 4: IV hat keine 2; seine Seiten sind 1 3 4 "
                                "5 8 9."));
        QVERIFY(bad.rows.empty());
        // With dice that have a 2 on IV, all three rows come.
        const dice::Faces withTwo =
            support::toFaces({{{1, 2, 5, 6, 7, 9}, {1, 2, 3, 4, 5, 9}, {2, 3, 4, 6, 7, 8}}});
        const ownthrowsfile::Imported good = ownthrowsfile::read(path, Demand{3, false}, withTwo);
        QCOMPARE(good.problem, QString());
        QCOMPARE(good.rows.size(), std::size_t(3));
        QCOMPARE(good.rows[2], row({{2, 2}, {3, 2}, {2, 9}}));

        // The program's own workbook of throws.
        std::vector<spreadsheet::TracedThrow> traced;
        for (const Row &r : good.rows)
            traced.push_back({int(traced.size()) + 1,
                              ownthrows::recordOf(r, runs::Kind::Random0To99, withTwo, 0)});
        QString error;
        const std::optional<QByteArray> ours =
            spreadsheet::throwsFile(spreadsheet::Type::Workbook, Provenance{}, traced, &error);
        QVERIFY2(ours, qPrintable(error));
        const QString oursPath = dir.filePath("ours.xlsx");
        write(oursPath, *ours);
        QCOMPARE(ownthrowsfile::read(oursPath, Demand{3, false}, withTwo).rows, good.rows);

        // A cell reference of many letters names no column a workbook can have: the reader
        // neither overflows nor takes it for another column.
        {
            QProcess zip;
            zip.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"),
                       QStringLiteral("import sys, zipfile\n"
                                      "src = zipfile.ZipFile(sys.argv[1])\n"
                                      "out = zipfile.ZipFile(sys.argv[2], 'w')\n"
                                      "for item in src.infolist():\n"
                                      "    data = src.read(item.filename)\n"
                                      "    if item.filename.startswith('xl/worksheets/'):\n"
                                      "        data = data.replace(b'r=\"B3\"', "
                                      "b'r=\"AAAAAAAAAAAAAAAAAAAA3\"')\n"
                                      "    out.writestr(item, data)\n"
                                      "out.close()\n"),
                       path, dir.filePath("long.xlsx")});
            QVERIFY(zip.waitForFinished(60000));
            QCOMPARE(zip.exitCode(), 0);
            const ownthrowsfile::Imported longColumn =
                ownthrowsfile::read(dir.filePath("long.xlsx"), Demand{3, false}, withTwo);
            QVERIFY2(longColumn.problem.startsWith(QStringLiteral("Blatt „Würfe“, Zeile 3")),
                     qPrintable(longColumn.problem));
        }

        // A workbook without the sheet of throws, and a damaged one, are refused.
        write(dir.filePath("broken.xlsx"), QByteArray("PK\x03\x04 not really"));
        QVERIFY(ownthrowsfile::read(dir.filePath("broken.xlsx"), Demand{3, false}, kOwn)
                    .problem.contains(QStringLiteral("keine lesbare Arbeitsmappe")));
    }
};

QTEST_GUILESS_MAIN(TestOwnThrows)
#include "tst_ownthrows.moc"
