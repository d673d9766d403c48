#include "rules/probability.h"
#include "rules/rules.h"
#include "rules/statistics.h"
#include "support/numbers.h"

#include <QTest>
#include <cmath>
#include <map>
#include <optional>
#include <set>

using namespace rules;
using namespace expected;
using dice::kOwnFaces;

namespace {

using Table = std::map<int, int>; // number: how often

// `listed` get `often`, every other number of first..last gets `rest`.
Table classes(const std::vector<int> &listed, int often, int first, int last, int rest)
{
    Table t;
    for (int n = first; n <= last; ++n)
        t[n] = rest;
    for (int n : listed)
        t[n] = often;
    return t;
}

// The chances of every number, reduced, from outcomes counted independently of the program.
std::map<int, Fraction> chances(const Table &counts)
{
    long long total = 0;
    for (const auto &[n, c] : counts)
        total += c;
    std::map<int, Fraction> result;
    for (const auto &[n, c] : counts)
        if (c)
            result[n] = Fraction{c, total}.reduced();
    return result;
}

std::map<int, Fraction> chances(const Distribution &d)
{
    std::map<int, Fraction> result;
    for (int v = d.first; v <= d.last(); ++v)
        if (d.count(v))
            result[v] = d.probability(v).reduced();
    return result;
}

using Three = int (*)(int, int, int);
int first2_0_80(int a, int b, int)
{
    return Zahl_0_80(a, b);
}
int first2_10_90(int a, int b, int)
{
    return Zahl_10_90(a, b);
}

} // namespace

Q_DECLARE_METATYPE(Three)
Q_DECLARE_METATYPE(std::vector<std::vector<int>>)

class TestRules : public QObject
{
    Q_OBJECT

private slots:
    // Every throw's reading names the case of its rule that applies, and the number is the one
    // that case makes: for every triple of values 1-9, which holds every throw of the special
    // dice too.
    void readingsSayWhy()
    {
        struct Rule
        {
            const char *name;
            Reading (*read)(int, int, int);
            Case (*expectedCase)(int, int, int);
        };
        const Rule rules[] = {
            {"10-90", [](int a, int b, int) { return reading10To90(a, b); },
             [](int a, int, int) { return a == 9 ? Case::NineFirst : Case::Plain; }},
            {"0-80", [](int a, int b, int) { return reading0To80(a, b); },
             [](int a, int b, int) {
                 return a == 9   ? (b == 9 ? Case::TwoNines : Case::NineFirst)
                        : a == 8 ? Case::EightFirst
                                 : Case::Plain;
             }},
            {"0-90", reading0To90,
             [](int a, int b, int c) {
                 return a == b && b == c   ? Case::AllAlike
                        : a == 9 && c != 9 ? Case::NineFirst
                        : a == c           ? Case::ThirdLikeFirst
                                           : Case::Plain;
             }},
            {"0-99", reading0To99,
             [](int a, int b, int c) {
                 return a == b && b == c ? Case::AllAlike
                        : a == c         ? Case::ThirdLikeFirst
                        : b == c         ? Case::ThirdLikeSecond
                                         : Case::Plain;
             }},
            {"100-900", reading100To900,
             [](int a, int b, int) {
                 return a == 8   ? Case::EightLeads
                        : a == 9 ? Case::NineLeads
                        : b == 9 ? Case::NineSecond
                                 : Case::Plain;
             }},
        };
        // The digits each case makes; 100-900 puts its digits together in steps of its own.
        const auto numberOf = [](Case why, int a, int b) -> std::optional<int> {
            switch (why) {
            case Case::Plain:
                return 10 * a + b;
            case Case::NineFirst:
                return 10 * b;
            case Case::TwoNines:
            case Case::AllAlike:
                return 0;
            case Case::EightFirst:
            case Case::ThirdLikeFirst:
                return b;
            case Case::ThirdLikeSecond:
                return 10 * a;
            default:
                return std::nullopt;
            }
        };
        for (const Rule &rule : rules) {
            std::set<Case> seen;
            for (int a = 1; a <= 9; ++a)
                for (int b = 1; b <= 9; ++b)
                    for (int c = 1; c <= 9; ++c) {
                        const Reading reading = rule.read(a, b, c);
                        const QByteArray where =
                            QByteArray(rule.name) + " " + QByteArray::number(a * 100 + b * 10 + c);
                        QVERIFY2(reading.why == rule.expectedCase(a, b, c), where);
                        if (rule.read != reading100To900)
                            QVERIFY2(reading.number == numberOf(reading.why, a, b), where);
                        seen.insert(reading.why);
                    }
            QVERIFY2(seen.size() >= 2, rule.name);
        }
        QCOMPARE(reading100To900(1, 2, 3), (Reading{123, Case::Plain}));
        QCOMPARE(reading100To900(4, 9, 7), (Reading{470, Case::NineSecond}));
    }

    void singleValues()
    {
        QCOMPARE(Zahl_10_90(9, 9), 90);
        QCOMPARE(Zahl_10_90(9, 1), 10);
        QCOMPARE(Zahl_10_90(1, 9), 19);
        QCOMPARE(Zahl_0_80(9, 9), 0);
        QCOMPARE(Zahl_0_80(8, 9), 9);
        QCOMPARE(Zahl_0_80(9, 8), 80);
        QCOMPARE(Zahl_0_90(5, 5, 5), 0);
        QCOMPARE(Zahl_0_90(9, 4, 9), 4);
        QCOMPARE(Zahl_0_90(9, 4, 2), 40);
        QCOMPARE(Zahl_0_90(3, 7, 3), 7);
        QCOMPARE(Zahl_0_90(3, 7, 7), 37);
        QCOMPARE(Zahl_0_90(9, 9, 5), 90);
        QCOMPARE(Zahl_0_99(4, 4, 4), 0);
        QCOMPARE(Zahl_0_99(4, 6, 4), 6);
        QCOMPARE(Zahl_0_99(4, 6, 6), 40);
        QCOMPARE(Zahl_0_99(4, 6, 1), 46);
        const int hundreds[][4] = {{1, 1, 1, 111}, {7, 9, 3, 730}, {8, 1, 1, 191}, {8, 7, 9, 799},
                                   {8, 8, 1, 811}, {8, 8, 9, 819}, {8, 9, 1, 821}, {8, 9, 9, 829},
                                   {9, 1, 1, 101}, {9, 8, 9, 809}, {9, 9, 1, 100}, {9, 9, 8, 800},
                                   {9, 9, 9, 810}};
        for (const auto &h : hundreds)
            QCOMPARE(Zahl_100_900(h[0], h[1], h[2]), h[3]);
    }

    void nineValuedDistributions()
    {
        Table t1090, t080, t090, t099, t100;
        forEachNinePair([&](int a, int b) {
            ++t1090[Zahl_10_90(a, b)];
            ++t080[Zahl_0_80(a, b)];
        });
        int setAside = 0;
        forEachNineTriple([&](int a, int b, int c) {
            if (isTripleNine(a, b, c))
                ++setAside;
            else
                ++t090[Zahl_0_90(a, b, c)];
            ++t099[Zahl_0_99(a, b, c)];
            ++t100[Zahl_100_900(a, b, c)];
        });
        QCOMPARE(t1090, classes({}, 0, 10, 90, 1));
        QCOMPARE(t080, classes({}, 0, 0, 80, 1));
        QCOMPARE(setAside, 1);
        QCOMPARE(t090, classes({}, 0, 0, 90, 8));
        Table expected099 = classes(kEight099, 8, 0, 99, 7);
        expected099[0] = 9;
        QCOMPARE(t099, expected099);
        Table expected100 = classes({}, 0, 100, 829, 1);
        expected100.erase(820);
        QCOMPARE(t100, expected100);
    }

    void alle3Distributions()
    {
        Table t1090, t080, t090, t099;
        alle3Combinations([&](int a, int b, int c) {
            ++t1090[Zahl_10_90(a, b)];
            ++t080[Zahl_0_80(a, b)];
            QVERIFY(!isTripleNine(a, b, c));
            ++t090[Zahl_0_90(a, b, c)];
            ++t099[Zahl_0_99(a, b, c)];
        });
        QCOMPARE(t1090, classes(kSameClass1090, 12, 10, 90, 18));
        QCOMPARE(t080, classes(kSameClass080, 12, 0, 80, 18));
        QCOMPARE(t090, classes(kTwelve090, 12, 1, 90, 16));
        QCOMPARE(t099, classes(kTwelve099, 12, 1, 99, 14));
    }

    void walksVisitEveryCombinationOnce()
    {
        std::multiset<std::array<int, 3>> walked, expected;
        forEachOrderedDiceTriple(kOwnFaces, [&](int a, int b, int c) { walked.insert({a, b, c}); });
        alle3Combinations([&](int a, int b, int c) { expected.insert({a, b, c}); });
        QVERIFY(walked == expected);
        int pairs = 0;
        forEachOrderedDicePair(kOwnFaces, [&](int, int) { ++pairs; });
        QCOMPARE(pairs, 216);
    }

    // With the replacement every number 0-107 comes 12 times per all-dice walk.
    void replacementEvensOutTheAlle3Walk()
    {
        Replacement replacement;
        for (int iteration = 1; iteration <= 3; ++iteration) {
            Table counted;
            std::vector<std::array<int, 4>> twelves; // (order index, throw) of each 12 seen
            int index = 0;
            alle3Combinations([&](int a, int b, int c) {
                const int n = Zahl_0_99(a, b, c);
                const int counted_as = replacement.apply(n);
                if (n == 12)
                    twelves.push_back({index / 216 + 1, a, b, c});
                if (n == 12 && counted_as == 0)
                    QVERIFY(twelves.size() == 7 || twelves.size() == 14);
                ++counted[counted_as];
                ++index;
            });
            QCOMPARE(counted, classes({}, 0, 0, 107, 12));
            for (int t = 0; t <= 9; ++t)
                for (int u = 0; u <= 9; ++u)
                    QCOMPARE(replacement.counter(t, u), 0);
            // The 7th 12 is the throw 1, 2, 4 of order 3, the 14th 1, 2, 9 of order 4.
            QCOMPARE(twelves.at(6), (std::array<int, 4>{3, 1, 2, 4}));
            QCOMPARE(twelves.at(13), (std::array<int, 4>{4, 1, 2, 9}));
        }
        int listed = 0;
        for (int n = 0; n <= 110; ++n)
            listed += Replacement::isListed(n);
        QCOMPARE(listed, 54);
        QVERIFY(Replacement::isListed(12) && Replacement::isListed(98) &&
                !Replacement::isListed(15));
    }

    // A random throw picks die and face freely, and every value 1-9 is on two of the 18
    // faces, so each throw is a fair nine-valued die; with all dice, the six orders are equally
    // likely, so a throw is one of the 1296 combinations of the all-dice walk.
    void randomThrowChances_data()
    {
        QTest::addColumn<Three>("rule");
        QTest::addColumn<bool>("repeatsNines");
        QTest::addRow("0 - 80") << Three(first2_0_80) << false;
        QTest::addRow("10 - 90") << Three(first2_10_90) << false;
        QTest::addRow("0 - 90") << Three(Zahl_0_90) << true;
        QTest::addRow("0 - 99") << Three(Zahl_0_99) << false;
    }

    void randomThrowChances()
    {
        QFETCH(Three, rule);
        QFETCH(bool, repeatsNines);
        Table nine, all;
        for (int a = 1; a <= 9; ++a)
            for (int b = 1; b <= 9; ++b)
                for (int c = 1; c <= 9; ++c)
                    if (!(repeatsNines && a == 9 && b == 9 && c == 9))
                        ++nine[rule(a, b, c)];
        alle3Combinations([&](int a, int b, int c) { ++all[rule(a, b, c)]; });

        const Distribution free = randomThrow(kOwnFaces, rule, false, repeatsNines);
        QCOMPARE(free.total, repeatsNines ? 5832 - 8 : 5832); // 2 of 18 faces show 9
        QCOMPARE(chances(free), chances(nine));
        const Distribution alle3 = randomThrow(kOwnFaces, rule, true, repeatsNines);
        QCOMPARE(alle3.total, 1296);
        QCOMPARE(chances(alle3), chances(all));
    }

    void walkChances()
    {
        // The figures the runs show, from the classes of numbers written down above.
        QCOMPARE(chances(ninePairWalk(Zahl_10_90)), chances(classes({}, 0, 10, 90, 1)));
        QCOMPARE(chances(dicePairWalk(kOwnFaces, Zahl_0_80)),
                 chances(classes(kSameClass080, 2, 0, 80, 3)));
        QCOMPARE(chances(nineTripleWalk(Zahl_0_90, true)), chances(classes({}, 0, 0, 90, 8)));
        QCOMPARE(nineTripleWalk(Zahl_0_90, true).total, 728);
        QCOMPARE(chances(diceTripleWalk(kOwnFaces, Zahl_0_99, false)),
                 chances(classes(kTwelve099, 12, 1, 99, 14)));
        QCOMPARE(chances(replacementWalk(kOwnFaces)), chances(classes({}, 0, 0, 107, 1)));
        QCOMPARE(chances(freeWalk(15)), chances(classes({}, 0, 25, 105, 1)));
        QCOMPARE(chances(freeWalk(-10)), chances(classes({}, 0, 0, 80, 1)));
        Table plain;
        alle3Combinations([&](int a, int b, int c) { ++plain[100 * a + 10 * b + c]; });
        QCOMPARE(chances(plainHundredsWalk(kOwnFaces)), chances(plain));
        Table nineHundreds = classes({}, 0, 100, 829, 1);
        nineHundreds.erase(820);
        QCOMPARE(chances(nineTripleWalk(Zahl_100_900, false)), chances(nineHundreds));
    }

    void chartChances()
    {
        // Two dice: III + IV gives 10 in 6 of 36 ways (1+9, 5+5, 6+4, 7+3, 9+1, 2+8).
        const Distribution twoDice = twoDiceSumDistribution(kOwnFaces, 1, 2);
        QCOMPARE(twoDice.probability(10), (Fraction{6, 36}));
        QCOMPARE(twoDiceSumDistribution(kOwnFaces, 0, 0).probability(10), (Fraction{9, 81}));
        QCOMPARE(threeDiceSumDistribution(kOwnFaces, false).probability(13), (Fraction{19, 216}));
        QCOMPARE(threeDiceSumDistribution(kOwnFaces, true).probability(15), (Fraction{61, 729}));
        QCOMPARE(threeDiceProductDistribution(kOwnFaces, false).probability(144),
                 (Fraction{6, 216}));
        QCOMPARE(threeDiceProductDistribution(kOwnFaces, true).probability(72),
                 (Fraction{24, 729}));
        QCOMPARE(threeDiceProductDistribution(kOwnFaces, true).probability(730),
                 (Fraction{0, 729}));
    }

    void fractionsAndMoments()
    {
        QCOMPARE((Fraction{56, 5832}.reduced()), (Fraction{7, 729}));
        QCOMPARE((Fraction{0, 36}.reduced()), (Fraction{0, 1}));
        // Two nine-valued dice: mean 10, variance 2 * (81 - 1) / 12.
        const Distribution sums = twoDiceSumDistribution(kOwnFaces, 0, 0);
        QCOMPARE(sums.mean(), 10.0);
        QVERIFY(std::abs(sums.standardDeviation() - std::sqrt(2 * 80 / 12.0)) < 1e-12);
    }

    void chiSquare()
    {
        // 10, 20, 30 against three equal chances: 20 expected each, chi^2 = (100 + 0 + 100) / 20;
        // with two degrees of freedom the tail is exp(-chi^2 / 2).
        const Distribution thirds{1, {1, 1, 1}, 3};
        const auto fit = chiSquareTest(1, {10, 20, 30}, thirds);
        QVERIFY(fit);
        QCOMPARE(fit->statistic, 10.0);
        QCOMPARE(fit->degreesOfFreedom, 2);
        QVERIFY(std::abs(fit->pValue - std::exp(-5.0)) < 1e-12);
        // A perfect fit.
        QCOMPARE(chiSquareTest(1, {20, 20, 20}, thirds)->pValue, 1.0);
        // One degree of freedom: P(chi^2_1 > 3.841459) = 0.05.
        const auto half = chiSquareTest(0, {60, 40}, Distribution{0, {1, 1}, 2});
        QVERIFY(std::abs(half->statistic - 4.0) < 1e-12);
        QVERIFY(std::abs(half->pValue - 0.04550026389635842) < 1e-12);

        // Neighbours merge until each group expects five: 50 | 49 + 1.
        const Distribution skewed{0, {50, 49, 1}, 100};
        const auto merged = chiSquareTest(0, {50, 45, 5}, skewed);
        QCOMPARE(merged->degreesOfFreedom, 1);
        QVERIFY(std::abs(merged->statistic - 0.0) < 1e-12); // 50 vs 50, 50 vs 50
        // A group closes as soon as it expects five: 10 throws of two halves are two groups,
        // (7 - 5)^2 / 5 + (3 - 5)^2 / 5 = 1,6 on one degree of freedom.
        const auto five = chiSquareTest(0, {7, 3}, Distribution{0, {1, 1}, 2});
        QVERIFY(five);
        QCOMPARE(five->degreesOfFreedom, 1);
        QVERIFY(std::abs(five->statistic - 1.6) < 1e-12);
        // Too few throws for two groups: no test.
        QVERIFY(!chiSquareTest(0, {1, 1, 0}, skewed));
        // A number the chances rule out: the possible numbers keep their own χ² and p, the
        // verdict is 0. 60 and 40 of 100 possible against halves: χ² = 4 on one degree.
        const auto impossible = chiSquareTest(0, {60, 40, 3}, Distribution{0, {1, 1}, 2});
        QCOMPARE(impossible->impossible, 3);
        QVERIFY(std::abs(impossible->statistic - 4.0) < 1e-12);
        QVERIFY(std::abs(impossible->pValue - 0.04550026389635842) < 1e-12);
        QCOMPARE(impossible->verdictP(), 0.0);
        // Only impossible numbers: no test of the possible ones, and still the verdict.
        const auto onlyImpossible = chiSquareTest(0, {0, 0, 3}, Distribution{0, {1, 1}, 2});
        QVERIFY(onlyImpossible);
        QCOMPARE(onlyImpossible->degreesOfFreedom, 0);
        QCOMPARE(onlyImpossible->verdictP(), 0.0);
    }

    // Groups are closed on the exact fractions: 30 throws over 36 equally likely numbers expect
    // 30/36 each, so every six of them expect exactly 5 (as doubles the six add up to
    // 4,999999999999999). All 30 on the first number: (30 − 5)²/5 + 5 · 5²/5 = 150, on 5 degrees.
    void chiSquarePoolsOnExactFractions()
    {
        std::vector<std::int64_t> counts(36, 0);
        counts[0] = 30;
        const auto fit =
            chiSquareTest(0, counts, Distribution{0, std::vector<std::int64_t>(36, 1), 36});
        QVERIFY(fit);
        QCOMPARE(fit->degreesOfFreedom, 5);
        QVERIFY(std::abs(fit->statistic - 150.0) < 1e-9);
    }

    // Counts of two unlike parts: 40 throws of a die that always shows 0 and 40 of one that
    // always shows 1. Their sum is always 40 and 40, so it cannot stray at all: every simulated
    // class reaches χ² = 0 and p is 1, where the χ² distribution would call 60 : 20 of such
    // counts likely. Counted 40 : 40 is the only thing that can come.
    void chiSquareOfUnlikePartsIsSimulated()
    {
        const Distribution halves{0, {1, 1}, 2};
        const std::vector<Stratum> parts{{Distribution{0, {1}, 1}, 40},
                                         {Distribution{1, {1}, 1}, 40}};
        const auto even = chiSquareTest(0, {40, 40}, halves, parts, 500);
        QVERIFY(even);
        QCOMPARE(even->simulatedClasses, 500);
        QCOMPARE(even->pValue, 1.0);
        // A fair coin of 0 and 1 beside a part that always shows 1, 100 throws each: k zeros are
        // Binomial(100, 1/2) and χ² = (k − 50)²/50 + (k − 50)²/150. Counted 60 : 140 against
        // 50 : 150 gives χ² = 8/3, reached exactly when |k − 50| ≥ 10, whose chance is summed
        // from the binomial's terms here.
        const Distribution mixed{0, {1, 3}, 4};
        const std::vector<Stratum> coin{{Distribution{0, {1, 1}, 2}, 100},
                                        {Distribution{1, {1}, 1}, 100}};
        double tail = 0;
        for (int k = 0; k <= 100; ++k)
            if (std::abs(k - 50) >= 10)
                tail += std::exp(std::lgamma(101.0) - std::lgamma(k + 1.0) -
                                 std::lgamma(101.0 - k) - 100 * std::log(2.0));
        const auto simulated = chiSquareTest(0, {60, 140}, mixed, coin, 20000, 3);
        QVERIFY(simulated);
        QVERIFY(std::abs(simulated->statistic - 8.0 / 3.0) < 1e-9);
        QVERIFY2(std::abs(simulated->pValue - tail) < 0.006,
                 qPrintable(QStringLiteral("%1 against %2").arg(simulated->pValue).arg(tail)));
        // The plain test takes the counts for one multinomial of 1/4 and 3/4 and says less.
        QVERIFY(chiSquareTest(0, {60, 140}, mixed)->pValue > 0.1);
        // Beyond a few thousand throws the parts' normal limit: 3000 of each, k = 1560.
        const std::vector<Stratum> many{{Distribution{0, {1, 1}, 2}, 3000},
                                        {Distribution{1, {1}, 1}, 3000}};
        // |k − 1500| ≥ 60 with k ~ N(1500, 750): 2·(1 − Φ(60/√750)).
        const double normalTail = std::erfc(60 / std::sqrt(750.0) / std::sqrt(2.0));
        const auto limit = chiSquareTest(0, {1560, 4440}, mixed, many, 20000, 5);
        QVERIFY2(std::abs(limit->pValue - normalTail) < 0.006,
                 qPrintable(QStringLiteral("%1 against %2").arg(limit->pValue).arg(normalTail)));
        // Seeded: the same counts, the same p.
        QCOMPARE(chiSquareTest(0, {60, 140}, mixed, coin, 20000, 3)->pValue, simulated->pValue);
    }

    // Duels of the sums of n throws, against every outcome counted one by one.
    // How many decided duels a lead needs before its 95 % band leaves 50 %: worked out by hand
    // (17 : 16 is 1,96² · 4 · 17 · 16 = 4.179,66; 5 : 4 is 1,96² · 80 = 307,33), and at that n,
    // not one before, the band 1,96·√(q(1−q)/n) lies inside q − ½.
    void decidedDuelsToShowALead_data()
    {
        QTest::addColumn<qint64>("wins");
        QTest::addColumn<qint64>("losses");
        QTest::addColumn<qint64>("needed"); // 0: none
        QTest::addRow("17 : 16") << qint64(17) << qint64(16) << qint64(4180);
        QTest::addRow("16 : 17, the other side leads") << qint64(16) << qint64(17) << qint64(4180);
        QTest::addRow("170 : 160 is 17 : 16") << qint64(170) << qint64(160) << qint64(4180);
        QTest::addRow("5 : 4") << qint64(20) << qint64(16) << qint64(308);
        QTest::addRow("3 : 1") << qint64(3) << qint64(1) << qint64(12);
        QTest::addRow("equally strong") << qint64(12) << qint64(12) << qint64(0);
        QTest::addRow("never loses") << qint64(5) << qint64(0) << qint64(0);
    }

    void decidedDuelsToShowALead()
    {
        QFETCH(qint64, wins);
        QFETCH(qint64, losses);
        QFETCH(qint64, needed);
        const std::optional<std::int64_t> n = decidedDuelsToShow(wins, losses);
        QCOMPARE(n.value_or(0), needed);
        if (!n)
            return;
        const double q = double(wins) / double(wins + losses);
        const auto leaves = [q](double duels) {
            return 1.96 * std::sqrt(q * (1 - q) / duels) < std::abs(q - 0.5);
        };
        QVERIFY(leaves(double(*n)));
        QVERIFY(!leaves(double(*n - 1)));
    }

    void duelsOfSums_data()
    {
        using Faces = std::vector<std::vector<int>>;
        QTest::addColumn<Faces>("faces");         // III, IV, V
        QTest::addColumn<QString>("circleOfOne"); // the circle of one throw, or none
        QTest::addColumn<QString>("circleOfTwo");
        QTest::addRow("own dice") << Faces{{1, 2, 5, 6, 7, 9},
                                           {1, 3, 4, 5, 8, 9},
                                           {2, 3, 4, 6, 7, 8}}
                                  << "1 2 3"
                                  << "";
        QTest::addRow("circle of 5/9")
            << Faces{{2, 2, 4, 4, 9, 9}, {1, 1, 6, 6, 8, 8}, {3, 3, 5, 5, 7, 7}} << "1 2 3"
            << "";
        // Thrown twice, the circle turns round.
        QTest::addRow("reversing circle")
            << Faces{{3, 3, 3, 3, 3, 6}, {2, 2, 2, 5, 5, 5}, {1, 4, 4, 4, 4, 4}} << "1 2 3"
            << "1 3 2";
        QTest::addRow("nines, repeated faces")
            << Faces{{1, 1, 1, 9, 9, 9}, {2, 5, 5, 8, 9, 9}, {4, 4, 4, 4, 4, 9}} << ""
            << "";
    }

    // Duels of the sums of n throws, against every outcome counted one by one.
    void duelsOfSums()
    {
        using Faces = std::vector<std::vector<int>>;
        QFETCH(Faces, faces);
        QFETCH(QString, circleOfOne);
        QFETCH(QString, circleOfTwo);
        dice::Faces dice{};
        for (std::size_t d = 0; d < 3; ++d)
            for (std::size_t s = 0; s < 6; ++s)
                dice.dice[d][s] = std::uint8_t(faces[d][s]);
        faces.insert(faces.begin(), {1, 2, 3, 4, 5, 6, 7, 8, 9}); // 0: the nine-valued die
        auto sums = [&](int die, int throws) {
            std::vector<int> result{0};
            for (int t = 0; t < throws; ++t) {
                std::vector<int> next;
                for (int s : result)
                    for (int f : faces[std::size_t(die)])
                        next.push_back(s + f);
                result = next;
            }
            return result;
        };
        for (int throws = 1; throws <= 3; ++throws) {
            const std::vector<Duel> all = duels(dice, throws);
            QCOMPARE(int(all.size()), 12);
            for (const Duel &duel : all) {
                long long wins = 0, draws = 0, losses = 0;
                for (int a : sums(duel.die, throws))
                    for (int b : sums(duel.opponent, throws))
                        (a > b ? wins : a == b ? draws : losses) += 1;
                QCOMPARE(duel.wins, wins);
                QCOMPARE(duel.draws, draws);
                QCOMPARE(duel.losses, losses);
            }
        }
        // The circles among III, IV and V alone.
        auto circle = [&](int throws) {
            std::vector<Duel> special;
            for (const Duel &d : duels(dice, throws))
                if (d.die != 0 && d.opponent != 0)
                    special.push_back(d);
            QStringList steps;
            if (const auto found = beatingCircle(special))
                for (const int d : *found)
                    steps << QString::number(d);
            return steps.join(QLatin1Char(' '));
        };
        QCOMPARE(circle(1), circleOfOne);
        QCOMPARE(circle(2), circleOfTwo);
        // One throw of the program's own dice: III beats IV 17 to 16 of 36, as the dice show.
        QCOMPARE(duels(kOwnFaces, 1).front().die, 1);
        QCOMPARE(duels(kOwnFaces, 1).front().opponent, 2);
        QCOMPARE(duels(kOwnFaces, 1).front().wins, 17);
        QCOMPARE(duels(kOwnFaces, 1).front().losses, 16);
    }

    void offsetBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("shown"); // what the box shows afterwards
        QTest::addRow("initial") << "0" << 0 << "0";
        QTest::addRow("in range") << "15" << 15 << "15";
        QTest::addRow("lowest") << "-10" << -10 << "-10";
        QTest::addRow("highest") << "150" << 150 << "150";
        QTest::addRow("below") << "-20" << -10 << "-10";
        QTest::addRow("above") << "500" << 150 << "150";
        QTest::addRow("empty stays empty") << "" << 0 << "";
        QTest::addRow("blanks only") << "   " << 0 << "   ";
        QTest::addRow("blanks around") << "  42 " << 42 << "  42 ";
        QTest::addRow("plus sign") << "+7" << 7 << "+7";
        QTest::addRow("unicode minus") << "\u22125" << -5 << "\u22125";
        QTest::addRow("not a number") << "abc" << 0 << "0";
        QTest::addRow("trailing junk") << "12x" << 0 << "0";
        QTest::addRow("decimal") << "1.5" << 0 << "0";
        QTest::addRow("sign alone") << "-" << 0 << "0";
        QTest::addRow("beyond 32 bits") << "99999999999" << 150 << "150";
        QTest::addRow("beyond 32 bits, negative") << "-99999999999999999999" << -10 << "-10";
    }

    void offsetBox()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        const Offset offset = readOffset(text.toStdString());
        QTEST(offset.value, "offset");
        QCOMPARE(offset.newText ? QString::fromStdString(*offset.newText) : text, shown);
    }
};

QTEST_APPLESS_MAIN(TestRules)
#include "tst_rules.moc"
