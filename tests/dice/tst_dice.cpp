#include "dice/dice.h"
#include "dice/faces.h"
#include "dice/random.h"

#include <QTest>
#include <cmath>
#include <set>
#include <vector>

using namespace dice;

namespace {

// Hands out a fixed list of draws and counts how many were taken.
class ScriptedRandom final : public RandomSource
{
public:
    explicit ScriptedRandom(std::vector<double> draws) : m_draws(std::move(draws)) {}
    double next() override
    {
        if (m_taken >= m_draws.size())
            throw std::runtime_error("script exhausted");
        return m_draws[m_taken++];
    }
    std::size_t taken() const { return m_taken; }

private:
    std::vector<double> m_draws;
    std::size_t m_taken = 0;
};

constexpr double kJustBelowOne = 0.99999999999999989; // nextafter(1, 0)

// Wins, draws and losses of die a against die b over their 36 face pairs.
std::array<int, 3> duel(int a, int b)
{
    std::array<int, 3> result{};
    for (int s = 1; s <= 6; ++s)
        for (int t = 1; t <= 6; ++t) {
            const int x = Augenzahl(kOwnFaces, a, s), y = Augenzahl(kOwnFaces, b, t);
            ++result[x > y ? 0 : x == y ? 1 : 2];
        }
    return result;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<double>)

class TestDice : public QObject
{
    Q_OBJECT

private slots:
    void faceTable()
    {
        QCOMPARE(Augenzahl(kOwnFaces, 1, 1), 1);
        QCOMPARE(Augenzahl(kOwnFaces, 1, 6), 9);
        QCOMPARE(Augenzahl(kOwnFaces, 2, 5), 8);
        QCOMPARE(Augenzahl(kOwnFaces, 3, 1), 2);
        QCOMPARE(Augenzahl(kOwnFaces, 3, 6), 8);
        // Every value 1-9 stands on exactly two faces, never on all three dice; each die sums
        // to 30.
        std::array<std::set<int>, 10> diceCarrying;
        std::array<int, 10> faces{};
        for (int d = 1; d <= 3; ++d) {
            int sum = 0;
            for (int s = 1; s <= 6; ++s) {
                sum += Augenzahl(kOwnFaces, d, s);
                ++faces[Augenzahl(kOwnFaces, d, s)];
                diceCarrying[Augenzahl(kOwnFaces, d, s)].insert(d);
            }
            QCOMPARE(sum, 30);
        }
        for (int v = 1; v <= 9; ++v) {
            QCOMPARE(faces[v], 2);
            QCOMPARE(int(diceCarrying[v].size()), 2);
        }
        for (int s = 1; s <= 9; ++s)
            QCOMPARE(Neuner_Augenzahl(s), s);
    }

    void eachDieBeatsTheNextInTheCircle()
    {
        const std::array<int, 3> expected{17, 3, 16};
        QCOMPARE(duel(1, 2), expected); // III against IV
        QCOMPARE(duel(2, 3), expected); // IV against V
        QCOMPARE(duel(3, 1), expected); // V against III
    }

    void orders()
    {
        QCOMPARE(Reihenfolge(1), (DiceOrder{1, 2, 3}));
        QCOMPARE(Reihenfolge(6), (DiceOrder{3, 2, 1}));
        std::set<DiceOrder> distinct;
        for (int n = 1; n <= 6; ++n) {
            DiceOrder order = Reihenfolge(n);
            distinct.insert(order);
            std::sort(order.begin(), order.end());
            QCOMPARE(order, (DiceOrder{1, 2, 3}));
        }
        QCOMPARE(int(distinct.size()), 6);
    }

    void drawSequence_data()
    {
        QTest::addColumn<std::vector<double>>("draws");
        QTest::addColumn<bool>("alle3");
        QTest::addColumn<int>("w1");
        QTest::addColumn<int>("w2");
        QTest::addColumn<int>("w3");
        QTest::addColumn<int>("taken");

        // d1 d2 d3, s1 s2 s3: the six draws of a free throw.
        QTest::addRow("free: die and face at the bounds")
            << std::vector<double>{0.0, 0.5, kJustBelowOne, 0.0, 0.5, kJustBelowOne} << false << 1
            << 5 << 8 << 6;
        QTest::addRow("free: same die thrice")
            << std::vector<double>{0.9, 0.9, 0.9, 0.4, 0.6, 0.2} << false << 4 << 6 << 3 << 6;
        // With all dice the second die is drawn anew even when it already differed.
        QTest::addRow("all dice: one redraw")
            << std::vector<double>{0.0, 0.5, 0.5, 0.2, 0.5, kJustBelowOne, 0.5} << true << 2 << 5
            << 8 << 7;
        QTest::addRow("all dice: redraws until it differs")
            << std::vector<double>{0.7, 0.2, 0.0, 0.0, 0.0, 0.0, 0.9, 0.95, 0.1} << true << 2 << 1
            << 1 << 9;
        QTest::addRow("all dice: the third draw plays no part")
            << std::vector<double>{0.4, 0.4, 0.99, 0.9, 0.9, 0.9, 0.0} << true << 9 << 9 << 8 << 7;
    }

    void drawSequence()
    {
        QFETCH(std::vector<double>, draws);
        QFETCH(bool, alle3);
        ScriptedRandom random(draws);
        Throw Wurf{};
        Zufallswurf(random, kOwnFaces, alle3, Wurf);
        QTEST(int(Wurf[1]), "w1");
        QTEST(int(Wurf[2]), "w2");
        QTEST(int(Wurf[3]), "w3");
        QTEST(int(random.taken()), "taken");
    }

    void alle3ThrowUsesThreeDifferentDice()
    {
        SeededRandom random(7);
        Throw Wurf{};
        for (int i = 0; i < 20000; ++i) {
            Zufallswurf(random, kOwnFaces, true, Wurf);
            QVERIFY(!(Wurf[1] == Wurf[2] && Wurf[2] == Wurf[3]));
            // No value is on all three dice, so three different dice never show (9, 9, 9).
            QVERIFY(!(Wurf[1] == 9 && Wurf[2] == 9 && Wurf[3] == 9));
        }
    }

    // Throws taken as fast as they come (thousands within one clock tick) are independent.
    void throwsWithinOneClockTickAreIndependent()
    {
        // A fixed seed: the figures below are the same on every run, not lucky or unlucky.
        SeededRandom random(20261213);
        constexpr int kThrows = 90000;
        std::array<std::array<int, 10>, 3> counts{};
        std::array<int, 81> pairs{};
        Throw Wurf{};
        Throw previous{};
        int repeats = 0;
        for (int i = 0; i < kThrows; ++i) {
            Zufallswurf(random, kOwnFaces, false, Wurf);
            for (int w = 1; w <= 3; ++w)
                ++counts[w - 1][Wurf[w]];
            ++pairs[(Wurf[1] - 1) * 9 + (Wurf[2] - 1)];
            repeats += Wurf == previous;
            previous = Wurf;
        }
        // Identical consecutive throws come once in 729 on average, not every time.
        QVERIFY2(repeats < 300, qPrintable(QString::number(repeats)));
        // Each value 1/9, the first two values independent: chi-square far below what any
        // fault would give (thresholds at p < 1e-6).
        for (const auto &c : counts) {
            double chi2 = 0;
            for (int v = 1; v <= 9; ++v)
                chi2 += std::pow(c[v] - kThrows / 9.0, 2) / (kThrows / 9.0);
            QVERIFY2(chi2 < 45.0, qPrintable(QString::number(chi2)));
        }
        double chi2 = 0;
        for (int n : pairs)
            chi2 += std::pow(n - kThrows / 81.0, 2) / (kThrows / 81.0);
        QVERIFY2(chi2 < 160.0, qPrintable(QString::number(chi2)));
    }

    void seedsAreReproducibleAndDistinct()
    {
        SeededRandom a(42), b(42);
        for (int i = 0; i < 100; ++i)
            QCOMPARE(a.next(), b.next());
        // A start's seed takes every bit of the clock and of both words of the random device:
        // two starts differ when any of them does.
        QCOMPARE(SeededRandom::mixSeed(0x0123456789abcdefULL, 0, 0), 0x0123456789abcdefULL);
        QCOMPARE(SeededRandom::mixSeed(0, 0xdeadbeefU, 0x12345678U), 0xdeadbeef12345678ULL);
        QCOMPARE(SeededRandom::mixSeed(0xffffffff00000000ULL, 0xffffffffU, 1), 1ULL);
        QVERIFY(SeededRandom::mixSeed(1000, 7, 9) != SeededRandom::mixSeed(1001, 7, 9));
        SeededRandom c(0);
        for (int i = 0; i < 100000; ++i) {
            const double r = c.next();
            QVERIFY(r >= 0.0 && r < 1.0);
        }
    }

    // Six whole numbers from 1 to 9 per die, in any order and with any separators, and three
    // dice separated by "/"; anything else is refused with a sentence that says what is wrong.
    void facesAsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read"); // the faces as written back, or empty
        QTest::addColumn<QString>("problem");
        QTest::addRow("own dice") << "1 2 5 6 7 9/1 3 4 5 8 9/2 3 4 6 7 8"
                                  << "1 2 5 6 7 9/1 3 4 5 8 9/2 3 4 6 7 8"
                                  << "";
        QTest::addRow("any order, commas, blanks") << " 9,7 6 5 2 1 /  9 9 9 9 9 9/1;1;1;1;1;1 "
                                                   << "1 2 5 6 7 9/9 9 9 9 9 9/1 1 1 1 1 1"
                                                   << "";
        QTest::addRow("five numbers") << "1 2 3 4 5/1 2 3 4 5 6/1 2 3 4 5 6"
                                      << ""
                                      << "III: nur 5 Zahlen; ein Würfel braucht sechs Zahlen von "
                                         "1 bis 9.";
        QTest::addRow("one number") << "1/1 2 3 4 5 6/1 2 3 4 5 6"
                                    << ""
                                    << "III: nur 1 Zahl; ein Würfel braucht sechs Zahlen von 1 "
                                       "bis 9.";
        QTest::addRow("seven numbers") << "1 2 3 4 5 6/1 2 3 4 5 6 7/1 2 3 4 5 6"
                                       << ""
                                       << "IV: mehr als sechs Zahlen; ein Würfel hat sechs Seiten.";
        QTest::addRow("zero") << "1 2 3 4 5 6/1 2 3 4 5 6/0 2 3 4 5 6"
                              << ""
                              << "V: „0“ ist keine Zahl von 1 bis 9.";
        QTest::addRow("ten") << "10 2 3 4 5 6/1 2 3 4 5 6/1 2 3 4 5 6"
                             << ""
                             << "III: „10“ ist keine Zahl von 1 bis 9.";
        QTest::addRow("a fraction") << "1 2 3 4 5 6/1 2 3 4 5 6/1 2 3 4 5 6.5"
                                    << ""
                                    << "V: „6.5“ ist keine Zahl von 1 bis 9.";
        QTest::addRow("a sign") << "-1 2 3 4 5 6/1 2 3 4 5 6/1 2 3 4 5 6"
                                << ""
                                << "III: „-1“ ist keine Zahl von 1 bis 9.";
        QTest::addRow("markup") << "<b>1<b> 2 3 4 5 6/1 2 3 4 5 6/1 2 3 4 5 6"
                                << ""
                                << "III: „<b>1<b>“ ist keine Zahl von 1 bis 9.";
        // A pasted page is quoted by its first 20 characters, cut between characters.
        QTest::addRow("a long word")
            << QString(32767, QLatin1Char('7')) + "/1 2 3 4 5 6/1 2 3 4 5 6"
            << ""
            << "III: „77777777777777777777…“ ist keine Zahl von 1 bis 9.";
        QTest::addRow("a long word of umlauts")
            << QString(30, QChar(0x00FC)) + "/1 2 3 4 5 6/1 2 3 4 5 6"
            << ""
            << "III: „" + QString(20, QChar(0x00FC)) + "…“ ist keine Zahl von 1 bis 9.";
        QTest::addRow("twenty characters, quoted whole")
            << "12345678901234567890/1 2 3 4 5 6/1 2 3 4 5 6"
            << ""
            << "III: „12345678901234567890“ ist keine Zahl von 1 bis 9.";
        QTest::addRow("empty") << ""
                               << ""
                               << "III: keine Zahlen; ein Würfel braucht sechs "
                                  "Zahlen von 1 bis 9.";
        QTest::addRow("an empty die") << "1 2 3 4 5 6//1 2 3 4 5 6"
                                      << ""
                                      << "IV: keine Zahlen; ein Würfel braucht sechs Zahlen von 1 "
                                         "bis 9.";
        QTest::addRow("two dice") << "1 2 3 4 5 6/1 2 3 4 5 6"
                                  << ""
                                  << "nur 2 Würfel; erwartet werden III, IV und V, getrennt "
                                     "durch „/“.";
        QTest::addRow("four dice") << "1 2 3 4 5 6/1 2 3 4 5 6/1 2 3 4 5 6/1 2 3 4 5 6"
                                   << ""
                                   << "mehr als drei Würfel; erwartet werden III, IV und V, "
                                      "getrennt durch „/“.";
        QTest::addRow("a slash too many") << "1 2 3 4 5 6/1 2 3 4 5 6/1 2 3 4 5 6/"
                                          << ""
                                          << "mehr als drei Würfel; erwartet werden III, IV und "
                                             "V, getrennt durch „/“.";
    }

    void facesAsText()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        QFETCH(QString, problem);
        const Read<Faces> faces = readFaces(text.toStdString());
        QCOMPARE(QString::fromStdString(faces.problem), problem);
        QCOMPARE(faces.value.has_value(), problem.isEmpty());
        if (faces.value)
            QCOMPARE(QString::fromStdString(facesText(*faces.value)), read);
    }

    void meanAndSpread()
    {
        QCOMPARE(mean({1, 2, 5, 6, 7, 9}), 5.0);
        // Variance (16 + 9 + 0 + 1 + 4 + 16) / 6.
        QVERIFY(std::abs(spread({1, 2, 5, 6, 7, 9}) - std::sqrt(46.0 / 6)) < 1e-12);
        QCOMPARE(spread({4, 4, 4, 4, 4, 4}), 0.0);
    }
};

QTEST_APPLESS_MAIN(TestDice)
#include "tst_dice.moc"
