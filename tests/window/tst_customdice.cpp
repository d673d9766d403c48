// Dice the user designs: every chart and run of the window follows them, checked against the
// combinations enumerated here from the faces alone; the window, its files and its settings say
// which dice they show.
#include "document/files.h"
#include "report/exports.h"
#include "report/figuretable.h"
#include "report/figuretext.h"
#include "report/spreadsheet.h"
#include "rules/rules.h"
#include "support/runs.h"
#include "support/window.h"
#include "views/duelsdialog.h"
#include "views/duelwindow.h"
#include "views/facesdialog.h"
#include "views/ownthrowswindow.h"
#include "window/controls.h"
#include "window/mainwindow.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cmath>
#include <map>
#include <numeric>

namespace {

using Faces = std::array<std::array<int, 6>, 3>;
using Table = std::map<int, std::int64_t>; // value: how many outcomes give it

// A circle of three dice, each beating the next in 20 of 36 throws.
constexpr Faces kCircle{{{2, 2, 4, 4, 9, 9}, {1, 1, 6, 6, 8, 8}, {3, 3, 5, 5, 7, 7}}};
// Every die can show 9 (so 9, 9, 9 and the product 729 come up), faces repeat, V is lopsided.
constexpr Faces kNines{{{1, 1, 1, 9, 9, 9}, {2, 5, 5, 8, 9, 9}, {4, 4, 4, 4, 4, 9}}};
// Scattered faces with one 9 on each die: 9, 9, 9 comes up in 6 of the 1296 ordered throws.
constexpr Faces kScattered{{{4, 9, 2, 2, 7, 7}, {8, 3, 4, 8, 5, 9}, {7, 4, 7, 1, 9, 4}}};
// Nothing but 9s: every throw of three is 9, 9, 9.
constexpr Faces kAllNines{{{9, 9, 9, 9, 9, 9}, {9, 9, 9, 9, 9, 9}, {9, 9, 9, 9, 9, 9}}};

dice::Faces toFaces(const Faces &f)
{
    dice::Faces faces{};
    for (std::size_t d = 0; d < 3; ++d)
        for (std::size_t s = 0; s < 6; ++s)
            faces.dice[d][s] = std::uint8_t(f[d][s]);
    return faces;
}

const std::array<std::array<int, 3>, 6> kOrders{
    {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};

// One random throw of the runs: each of three throws picks its die freely, or (all dice) the
// three dice in one of the six orders.
template <typename F> void eachRandomThrow(const Faces &f, bool alle3, F &&visit)
{
    if (alle3) {
        for (const auto &o : kOrders)
            for (int a : f[std::size_t(o[0])])
                for (int b : f[std::size_t(o[1])])
                    for (int c : f[std::size_t(o[2])])
                        visit(a, b, c);
        return;
    }
    for (const auto &d1 : f)
        for (const auto &d2 : f)
            for (const auto &d3 : f)
                for (int a : d1)
                    for (int b : d2)
                        for (int c : d3)
                            visit(a, b, c);
}

template <typename F> void eachNineTriple(F &&visit)
{
    for (int a = 1; a <= 9; ++a)
        for (int b = 1; b <= 9; ++b)
            for (int c = 1; c <= 9; ++c)
                visit(a, b, c);
}

// The numbers of the 0-107 system's list, from the program's own dice: a tens digit's units are
// the faces of the one own die without that digit.
bool listedFor107(int n)
{
    const int own[3][6] = {{1, 2, 5, 6, 7, 9}, {1, 3, 4, 5, 8, 9}, {2, 3, 4, 6, 7, 8}};
    if (n < 12 || n > 98)
        return false;
    for (const auto &die : own) {
        if (std::find(std::begin(die), std::end(die), n / 10) != std::end(die))
            continue;
        return std::find(std::begin(die), std::end(die), n % 10) != std::end(die);
    }
    return false;
}

int roundHalfEven(int num, int den)
{
    const int whole = num / den, rest = num % den;
    return 2 * rest > den || (2 * rest == den && whole % 2 == 1) ? whole + 1 : whole;
}

struct Expected
{
    std::vector<Table> exact; // per series, in the order the window gives them
    // Outcomes behind a series' chances when they are not its table's sum (a die against its
    // own 216 triples in each of won, draw and lost); 0 otherwise.
    std::vector<std::int64_t> totals;
    bool countsAreExact = false; // a chart: its counts are the outcomes themselves
    int walkIterations = 0;      // a walk: its counts are this many times the outcomes
};

// What a chart or run must show with the faces `f`, enumerated here.
Expected expectedFor(const QString &caption, const Faces &f, bool alle3)
{
    using namespace rules;
    Expected e;
    Table t;
    if (caption == QStringLiteral("2 Würfel")) {
        for (const auto &[x, y] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}}) {
            Table sums;
            for (int a : f[std::size_t(x)])
                for (int b : f[std::size_t(y)])
                    ++sums[a + b];
            e.exact.push_back(sums);
        }
        Table nine;
        for (int a = 1; a <= 9; ++a)
            for (int b = 1; b <= 9; ++b)
                ++nine[a + b];
        e.exact.push_back(nine);
        e.countsAreExact = true;
    } else if (caption == QStringLiteral("3 Würfel")) {
        Table sums, products;
        for (int a : f[0])
            for (int b : f[1])
                for (int c : f[2]) {
                    ++sums[a + b + c];
                    ++products[a * b * c];
                }
        e.exact = {sums, products};
        e.countsAreExact = true;
    } else if (caption == QStringLiteral("2 x tw_x : (tw_y + tw_z)")) {
        // Per die: won, draw, lost against the other two; then its ratios 0-10.
        std::array<std::array<std::int64_t, 3>, 3> outcomes{};
        std::array<Table, 3> ratios;
        const std::array<std::array<int, 3>, 3> roles{{{0, 1, 2}, {1, 0, 2}, {2, 1, 0}}};
        for (int d = 0; d < 3; ++d) {
            const auto [x, y, z] = roles[std::size_t(d)];
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 6; ++j)
                    for (int k = 0; k < 6; ++k) {
                        const int a = f[std::size_t(x)][std::size_t(i)],
                                  b = f[std::size_t(y)][std::size_t(j)],
                                  c = f[std::size_t(z)][std::size_t(k)];
                        ++outcomes[std::size_t(d)][2 * a > b + c ? 0 : 2 * a == b + c ? 1 : 2];
                        ++ratios[std::size_t(d)][roundHalfEven(2 * a, b + c)];
                    }
        }
        for (int n = 0; n < 3; ++n) {
            Table perDie;
            for (int d = 0; d < 3; ++d)
                perDie[d + 1] = outcomes[std::size_t(d)][std::size_t(n)];
            e.exact.push_back(perDie);
        }
        e.exact.insert(e.exact.end(), ratios.begin(), ratios.end());
        e.totals = {216, 216, 216, 0, 0, 0};
        e.countsAreExact = true;
    } else if (caption == QStringLiteral("0 - 80") || caption == QStringLiteral("10 - 90")) {
        const auto rule = caption == QStringLiteral("0 - 80") ? Zahl_0_80 : Zahl_10_90;
        eachRandomThrow(f, alle3, [&](int a, int b, int) { ++t[rule(a, b)]; });
        e.exact = {t};
    } else if (caption == QStringLiteral("0 - 90")) {
        eachRandomThrow(f, alle3, [&](int a, int b, int c) {
            if (!isTripleNine(a, b, c))
                ++t[Zahl_0_90(a, b, c)];
        });
        e.exact = {t};
    } else if (caption == QStringLiteral("0 - 99")) {
        eachRandomThrow(f, alle3, [&](int a, int b, int c) { ++t[Zahl_0_99(a, b, c)]; });
        e.exact = {t};
    } else if (caption == QStringLiteral("0-80-System") ||
               caption == QStringLiteral("10-90-System")) {
        const auto rule = caption == QStringLiteral("0-80-System") ? Zahl_0_80 : Zahl_10_90;
        if (alle3) {
            for (const auto &o : kOrders)
                for (int a : f[std::size_t(o[0])])
                    for (int b : f[std::size_t(o[1])])
                        ++t[rule(a, b)];
        } else {
            for (int a = 1; a <= 9; ++a)
                for (int b = 1; b <= 9; ++b)
                    ++t[rule(a, b)];
        }
        e.exact = {t};
        e.walkIterations = 1001;
    } else if (caption == QStringLiteral("0-90-System") ||
               caption == QStringLiteral("0-99-System")) {
        const bool upTo90 = caption == QStringLiteral("0-90-System");
        auto count = [&](int a, int b, int c) {
            if (!upTo90)
                ++t[Zahl_0_99(a, b, c)];
            else if (!isTripleNine(a, b, c)) // passed over, whichever dice carry the 9s
                ++t[Zahl_0_90(a, b, c)];
        };
        if (alle3)
            eachRandomThrow(f, true, count);
        else
            eachNineTriple(count);
        e.exact = {t};
        e.walkIterations = 101;
    } else if (caption == QStringLiteral("0-107-System")) {
        // It ticks "alle 3 Würfel" itself; in the long run one in seven of each listed number
        // becomes its block's new number.
        eachRandomThrow(f, true, [&](int a, int b, int c) {
            const int n = Zahl_0_99(a, b, c);
            if (listedFor107(n)) {
                t[n] += 6;
                t[n / 10 == 1 ? 0 : 98 + n / 10] += 1;
            } else {
                t[n] += 7;
            }
        });
        e.exact = {t};
    } else if (caption == QStringLiteral("100-900-System")) {
        if (alle3)
            eachRandomThrow(f, true, [&](int a, int b, int c) { ++t[100 * a + 10 * b + c]; });
        else
            eachNineTriple([&](int a, int b, int c) { ++t[Zahl_100_900(a, b, c)]; });
        e.exact = {t};
        e.walkIterations = 501;
    }
    return e;
}

std::map<int, rules::Fraction> chances(const Table &table, std::int64_t total = 0)
{
    if (total == 0)
        for (const auto &[v, n] : table)
            total += n;
    std::map<int, rules::Fraction> result;
    for (const auto &[v, n] : table)
        if (n)
            result[v] = rules::Fraction{n, total}.reduced();
    return result;
}

std::map<int, rules::Fraction> chances(const rules::Distribution &d)
{
    std::map<int, rules::Fraction> result;
    for (int v = d.first; v <= d.last(); ++v)
        if (d.count(v))
            result[v] = d.probability(v).reduced();
    return result;
}

QString describeDifference(const std::map<int, rules::Fraction> &actual,
                           const std::map<int, rules::Fraction> &expected)
{
    for (const auto &[v, p] : expected) {
        const auto found = actual.find(v);
        if (found == actual.end() || !(found->second == p))
            return QStringLiteral("value %1: %2/%3 expected, %4 found")
                .arg(v)
                .arg(p.num)
                .arg(p.den)
                .arg(found == actual.end()
                         ? QStringLiteral("none")
                         : QStringLiteral("%1/%2").arg(found->second.num).arg(found->second.den));
    }
    for (const auto &[v, p] : actual)
        if (!expected.count(v))
            return QStringLiteral("value %1 has a chance it cannot have").arg(v);
    return {};
}

// Presses the control and carries out its run, if any, to its end.

} // namespace

Q_DECLARE_METATYPE(Faces)

class TestCustomDice : public QObject
{
    Q_OBJECT

private slots:
    // Every chart and run with other dice: the exact chances of every series are the ones
    // enumerated from the faces here; a chart's bars are those outcomes, a walk's bars its
    // iterations times them, and a run of random throws counts nothing its dice cannot throw.
    void everyChartAndRunFollowsTheDice_data()
    {
        QTest::addColumn<Faces>("faces");
        QTest::addColumn<bool>("alle3");
        QTest::addColumn<QString>("caption");
        for (const auto &[name, faces] :
             {std::pair{"Kreis", kCircle}, std::pair{"Neunen", kNines},
              std::pair{"verstreut", kScattered}, std::pair{"nur Neunen", kAllNines}})
            for (const bool alle3 : {false, true})
                for (const controls::Control &control : controls::kControls) {
                    const auto type = control.action.type;
                    const QString caption = QString::fromUtf8(control.caption);
                    // The nine-valued die's chart and the free run use no special die.
                    if ((type != controls::Action::Type::Chart &&
                         type != controls::Action::Type::Run) ||
                        expectedFor(caption, faces, alle3).exact.empty())
                        continue;
                    QTest::addRow("%s, alle 3: %s, %s", name, alle3 ? "ja" : "nein",
                                  control.caption)
                        << faces << alle3 << caption;
                }
    }

    void everyChartAndRunFollowsTheDice()
    {
        QFETCH(Faces, faces);
        QFETCH(bool, alle3);
        QFETCH(QString, caption);
        const Expected expected = expectedFor(caption, faces, alle3);

        support::Fixture f;
        f.document.setFaces(toFaces(faces));
        if (alle3)
            f.tick(true);
        f.document.setSeed(1);
        f.press(caption.toUtf8().constData());
        f.finish();

        const Figures &figures = f.document.lastResult().figures;
        QCOMPARE(figures.size(), expected.exact.size());
        for (std::size_t i = 0; i < figures.size(); ++i) {
            const Series &series = figures[i];
            const Table &table = expected.exact[i];
            const QString difference = describeDifference(
                chances(series.exact),
                chances(table, i < expected.totals.size() ? expected.totals[i] : 0));
            QVERIFY2(difference.isEmpty(),
                     qPrintable(series.label + QStringLiteral(": ") + difference));
            for (int v = series.firstValue; v <= series.lastValue(); ++v) {
                const auto it = table.find(v);
                const std::int64_t outcomes = it == table.end() ? 0 : it->second;
                if (expected.countsAreExact)
                    QCOMPARE(series.count(v), outcomes);
                else if (expected.walkIterations)
                    QCOMPARE(series.count(v), expected.walkIterations * outcomes);
                else if (series.count(v) > 0)
                    QVERIFY2(
                        outcomes > 0,
                        qPrintable(
                            QStringLiteral("%1 counted %2 times").arg(v).arg(series.count(v))));
            }
            // A chart shows every outcome it enumerated; nothing falls off its axis.
            if (expected.countsAreExact && expected.totals.empty())
                QCOMPARE(series.total(),
                         std::accumulate(table.begin(), table.end(), std::int64_t{0},
                                         [](std::int64_t sum, const auto &entry) {
                                             return sum + entry.second;
                                         }));
        }
    }

    // A run that goes on when the dice change throws the new ones and compares with their
    // chances: three ordinary dice (1-6) give 0 for the 6 of 216 throws that are all alike,
    // 1/36, and never 77.
    void runGoingOnTakesTheNewDicesChances()
    {
        support::Fixture f;
        f.document.setSeed(3);
        f.press("0 - 99");
        for (int i = 0; i < 10; ++i)
            f.document.runStack().stepTop();
        f.document.refreshNow();
        QVERIFY(f.document.snapshot().figures.front().exact.count(77) > 0); // the own dice carry 7s
        dice::Faces ordinary{};
        ordinary.dice = {{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}};
        f.document.setFaces(ordinary);
        for (int i = 0; i < 10; ++i)
            f.document.runStack().stepTop();
        f.document.refreshNow();
        const rules::Distribution exact = f.document.snapshot().figures.front().exact;
        QCOMPARE(exact.count(77), 0);
        QCOMPARE(exact.probability(0).reduced(), (rules::Fraction{1, 36}));
    }

    // With all three dice the walk of "0-90-System" passes over 9, 9, 9 as the random "0 - 90"
    // does: one pass counts the 1296 ordered throws less those, and both give the same chances.
    void walkOf0To90PassesTripleNinesOverAsTheRandomRunDoes_data()
    {
        QTest::addColumn<Faces>("faces");
        QTest::addColumn<std::int64_t>("counted"); // per pass: 1296 less the throws 9, 9, 9
        QTest::addRow("eigene") << Faces{{{1, 2, 5, 6, 7, 9},
                                          {1, 3, 4, 5, 8, 9},
                                          {2, 3, 4, 6, 7, 8}}}
                                << std::int64_t{1296};
        QTest::addRow("verstreut") << kScattered << std::int64_t{1296 - 6};
        QTest::addRow("Neunen") << kNines << std::int64_t{1296 - 6 * 3 * 2 * 1};
        QTest::addRow("nur Neunen") << kAllNines << std::int64_t{0};
    }

    void walkOf0To90PassesTripleNinesOverAsTheRandomRunDoes()
    {
        QFETCH(Faces, faces);
        QFETCH(std::int64_t, counted);
        support::Fixture f;
        f.document.setFaces(toFaces(faces));
        f.tick(true);
        f.document.setSeed(1);
        f.press("0-90-System");
        f.finish();
        const Series walk = f.document.lastResult().figures.front();
        QCOMPARE(walk.total(), 101 * counted);
        QCOMPARE(walk.exact.total, counted);
        f.press("0 - 90");
        f.finish();
        const Series random = f.document.lastResult().figures.front();
        QCOMPARE(chances(walk.exact), chances(random.exact));
    }

    // The dialog: typed faces, spin boxes, the examples and "Zurücksetzen", and under the dice
    // their duels in one throw, all as the faces change.
    void dialogShowsTheDuelsAsTheFacesChange()
    {
        FacesDialog dialog(dice::kOwnFaces, nullptr);
        dialog.show();
        auto edit = [&](const char *name) {
            return dialog.findChild<QLineEdit *>(QLatin1String(name));
        };
        auto type = [&](const char *name, const QString &text) {
            edit(name)->selectAll();
            QTest::keyClicks(edit(name), text);
        };
        QVERIFY(dialog.duelsText().contains(
            QStringLiteral("III schlägt IV: 47,22 % (17 von 36) gegen 44,44 % (16 von 36)")));
        QVERIFY(dialog.duelsText().contains(QStringLiteral("im Kreis: III schlägt IV")));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lbl_III_Kennzahlen"))->text(),
                 QStringLiteral("Mittelwert 5,00 · Streuung 2,77"));

        type("txt_III", QStringLiteral("9 9 4 4 2 2"));
        type("txt_IV", QStringLiteral("1,1,6,6,8,8"));
        type("txt_V", QStringLiteral("3 3 5 5 7 7"));
        QCOMPARE(dialog.faces(), std::optional(toFaces(kCircle)));
        QVERIFY(dialog.duelsText().contains(
            QStringLiteral("III schlägt IV: 55,56 % (20 von 36) gegen 44,44 % (16 von 36)")));
        // A screen reader hears the duels as they are now.
        QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("lbl_Zweikaempfe"))
                    ->accessibleDescription()
                    .contains(QStringLiteral(
                        "III schlägt IV: 55,56 % (20 von 36) gegen 44,44 % (16 von 36)")));
        // What was typed stays as typed; the spin boxes show the faces in order.
        QCOMPARE(edit("txt_III")->text(), QStringLiteral("9 9 4 4 2 2"));
        QCOMPARE(dialog.findChild<QSpinBox *>(QStringLiteral("spn_III_1"))->value(), 2);

        // A spin box writes the die's text and the duels follow: V's 3s become 9s.
        dialog.findChild<QSpinBox *>(QStringLiteral("spn_V_1"))->setValue(9);
        dialog.findChild<QSpinBox *>(QStringLiteral("spn_V_2"))->setValue(9);
        QCOMPARE(edit("txt_V")->text(), QStringLiteral("9 9 5 5 7 7"));
        QVERIFY(dialog.duelsText().contains(QStringLiteral("nicht im Kreis")));

        dialog.findChild<QPushButton *>(QStringLiteral("btn_Spielwuerfel"))->click();
        QVERIFY(dialog.duelsText().contains(QStringLiteral("III und IV sind gleich stark.")));
        dialog.findChild<QPushButton *>(QStringLiteral("btn_Grime"))->click();
        QVERIFY(dialog.duelsText().contains(QStringLiteral("V schlägt III: 69,44 % (25 von 36)")));
        dialog.findChild<QPushButton *>(QStringLiteral("btn_Zuruecksetzen"))->click();
        QCOMPARE(dialog.faces(), std::optional(dice::kOwnFaces));
        QCOMPARE(edit("txt_IV")->text(), QStringLiteral("1 3 4 5 8 9"));
    }

    // Anything but six whole numbers from 1 to 9 is refused in the dialog, which stays open
    // with what was typed, the reason in plain text.
    void dialogRefusesBadFaces_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addRow("five") << "1 2 3 4 5"
                              << "IV: nur 5 Zahlen; ein Würfel braucht sechs Zahlen von 1 bis 9.";
        QTest::addRow("seven") << "1 2 3 4 5 6 7"
                               << "IV: mehr als sechs Zahlen; ein Würfel hat sechs Seiten.";
        QTest::addRow("zero") << "0 1 2 3 4 5"
                              << "IV: „0“ ist keine Zahl von 1 bis 9.";
        QTest::addRow("ten") << "10 1 2 3 4 5"
                             << "IV: „10“ ist keine Zahl von 1 bis 9.";
        QTest::addRow("a fraction") << "1 2 3 4 5 5.5"
                                    << "IV: „5.5“ ist keine Zahl von 1 bis 9.";
        QTest::addRow("nothing") << ""
                                 << "IV: keine Zahlen; ein Würfel braucht sechs Zahlen von 1 "
                                    "bis 9.";
        QTest::addRow("markup") << "<b>1</b> 2 3 4 5 6"
                                << "IV: „<b>1</b>“ ist keine Zahl von 1 bis 9.";
        // Quoted by its start: the dialog grows no wider than the reason.
        QTest::addRow("a pasted page")
            << QString(300, QLatin1Char('7'))
            << "IV: „" + QString(20, QLatin1Char('7')) + "…“ ist keine Zahl von 1 bis 9.";
    }

    void dialogRefusesBadFaces()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        FacesDialog dialog(dice::kOwnFaces, nullptr);
        dialog.show();
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("txt_IV"));
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.faces(), std::nullopt);
        QCOMPARE(edit->text(), typed);
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("lbl_Wuerfel_Fehler"));
        QVERIFY(label->isVisible());
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), refusal);
        QCOMPARE(dialog.accessibleDescription(), refusal);
        QVERIFY2(dialog.width() < 1000, qPrintable(QString::number(dialog.width())));
        QVERIFY(dialog.duelsText().startsWith(QStringLiteral("Sobald jeder Würfel")));
        // Mended, the dialog takes the faces.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("1 3 4 5 8 9"));
        QVERIFY(label->isHidden());
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // New dice in the window: the chart shown is drawn again with them, the title, "Wer schlägt
    // wen?", the print line, the workbook and the pictures' metadata say which they are, and the
    // next start has them again. The program's own dice leave no trace in any file.
    void windowSaysWhichDiceItShows()
    {
        QTemporaryDir dir;
        const QString settings = dir.filePath(QStringLiteral("tarvo.conf"));
        MainWindow window{Settings(settings)};
        window.showDuelsDialog();
        window.sideWindows().show<DuelWindow>();
        window.sideWindows().show<OwnThrowsWindow>();
        support::press(window, QStringLiteral("2 Würfel"));
        QCOMPARE(window.document().lastResult().figures.front().count(3), 1); // III + IV: 2 + 1

        window.setFaces(toFaces(kCircle), true);
        const QString faces = QStringLiteral("III 2 2 4 4 9 9 · IV 1 1 6 6 8 8 · V 3 3 5 5 7 7");
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarvo'sche Würfel – eigene Würfel"));
        QCOMPARE(window.document().lastResult().figures.front().count(3), 4); // 2 + 1, twice each
        QCOMPARE(figuretext::chartBar(window.document().lastResult().figures.front(), 3),
                 QStringLiteral("tw III + tw IV, Summe 3: 4 von 36 = 11,11 %"));
        auto *duelsNote = window.findChild<QLabel *>(QStringLiteral("lbl_Eigene_Wuerfel"));
        QCOMPARE(duelsNote->text(), QStringLiteral("eigene Würfel: ") + faces);
        QVERIFY(window.findChild<QWidget *>(QStringLiteral("dlg_Wer_schlaegt_wen"))
                    ->findChildren<QLabel *>()
                    .last()
                    ->text()
                    .contains(QStringLiteral("Die Beziehung geht im Kreis")));
        QVERIFY(window.document().provenance().line().contains(QStringLiteral("eigene Würfel: ") +
                                                               faces));
        // The duels' circle and a class's rows follow the new dice too: IV now shows a 6.
        QVERIFY(window.sideWindows()
                    .view<DuelWindow>()
                    .findChild<QLabel *>(QStringLiteral("lbl_Kreis"))
                    ->text()
                    .contains(QStringLiteral("eigene Würfel: ") + faces));
        QVERIFY(
            window.sideWindows().view<OwnThrowsWindow>().enter(QStringLiteral("III 2 IV 6 V 3")));
        const std::vector<spreadsheet::Sheet> sheets =
            spreadsheet::figureSheets(window.document().provenance());
        const auto &summary = sheets.front().rows;
        QVERIFY(std::any_of(summary.begin(), summary.end(), [&](const auto &row) {
            return row.size() == 2 && row[1].text == faces;
        }));
        QCOMPARE(QImage::fromData(files::picture(window.document(), exports::Format::Png))
                     .text("Description"),
                 QStringLiteral("eigene Würfel: ") + faces);
        QVERIFY(files::picture(window.document(), exports::Format::Svg)
                    .contains(("<desc>eigene Würfel: " + faces + "</desc>").toUtf8()));

        MainWindow again{Settings(settings)};
        QCOMPARE(again.document().faces(), toFaces(kCircle));
        QCOMPARE(again.windowTitle(), window.windowTitle());

        window.setFaces(dice::kOwnFaces, true);
        QCOMPARE(window.windowTitle(), QStringLiteral("Tarvo'sche Würfel"));
        QCOMPARE(window.document().lastResult().figures.front().count(3), 1);
        QVERIFY(duelsNote->isHidden());
        QVERIFY(!window.document().provenance().line().contains(QStringLiteral("eigene")));
        QVERIFY(QImage::fromData(files::picture(window.document(), exports::Format::Png))
                    .textKeys()
                    .isEmpty());
        QVERIFY(!files::picture(window.document(), exports::Format::Svg).contains("eigene"));
    }
};

QTEST_MAIN(TestCustomDice)
#include "tst_customdice.moc"
