/*
 * Puts figures, throws, duels and rules into German text. The functions keep no state and build on
 * one another: the small ones for a die, a fraction or a share supply the parts of longer
 * sentences. duelVerdict() writes a line for each listed pair and then one closing sentence,
 * chosen by whether the dice beat each other in a circle, are all equal or can be put in order.
 * legend() chooses its sentences by the kind of picture and looks up the run's rule by its
 * caption.
 */
#include "report/figuretext.h"

#include "dice/dice.h"
#include "dice/faces.h"
#include "report/numbers.h"
#include "rules/statistics.h"
#include "runs/runs.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <optional>

namespace figuretext {

namespace {

double share(std::int64_t count, std::int64_t total)
{
    // Before the first throw the total is 0, and the share is then 0 instead of a division by
    // zero.
    return total ? double(count) / double(total) : 0.0;
}

} // namespace

QString fraction(const rules::Fraction &f)
{
    // 6/36 is written as 1/6; a chance of 0 is written without a denominator.
    const rules::Fraction r = f.reduced();
    if (r.num == 0)
        return QStringLiteral("0");
    return QStringLiteral("%1/%2").arg(r.num).arg(r.den);
}

QString chartBar(const Series &series, int value)
{
    const std::int64_t count = series.count(value);
    // The whole is the number of combinations here, while runBar() takes the sum of the run's own
    // counts.
    const std::int64_t total = series.exact.total;
    return QStringLiteral("%1, %2: %3 von %4 = %5")
        .arg(series.label, series.valueName(value))
        .arg(count)
        .arg(total)
        .arg(numbers::percent(share(count, total)));
}

QString runBar(const QString &run, const Series &series, int value)
{
    const std::int64_t count = series.count(value);
    const std::int64_t counted = series.total();
    const rules::Fraction chance = series.exact.probability(value);
    // The percentages go in with the last arg() call, so their percent signs are not searched for
    // place marks again. The expected count is the chance times all counts so far, and is 0 while
    // nothing has been counted.
    return QStringLiteral("%1, %2: %3 von %4 = %5 (erwartet %6 = %7, also %8)")
        .arg(run, series.valueName(value))
        .arg(count)
        .arg(counted)
        .arg(numbers::percent(share(count, counted)), fraction(chance),
             numbers::percent(chance.value()),
             numbers::decimal(chance.value() * double(counted), 1));
}

QString facesList(const dice::Faces &faces)
{
    QStringList names;
    for (int d = 1; d <= dice::kDieCount; ++d)
        names << dieText(d) + QLatin1Char(' ') +
                     QString::fromStdString(dice::dieText(faces.dice[std::size_t(d - 1)]));
    return names.join(QStringLiteral(" · "));
}

QString circleSteps(const std::vector<int> &circle)
{
    QStringList steps;
    // The index wraps round, so the last die is set against the first and three dice give three
    // steps. An empty circle never enters the loop, so there is no remainder by 0.
    for (std::size_t i = 0; i < circle.size(); ++i)
        steps << QStringLiteral("%1 schlägt %2")
                     .arg(dieText(circle[i]), dieText(circle[(i + 1) % circle.size()]));
    return steps.join(QStringLiteral(", "));
}

QString facesNote(const dice::Faces &faces)
{
    if (faces == dice::kOwnFaces)
        return {};
    return QStringLiteral("eigene Würfel: ") + facesList(faces);
}

QString throwText(const runs::ThrowRecord &record)
{
    QStringList throws;
    // The throws are stored from index 1, unlike faces.dice, where die 1 sits at index 0. Only as
    // many slots are read as the run has throws.
    for (int i = 1; i <= record.throws; ++i)
        throws << dieText(record.drawn.die[std::size_t(i)]) + QLatin1Char(' ') +
                      QString::number(record.values[std::size_t(i)]);
    const QString number =
        record.counted ? QString::number(record.reading.number) : QStringLiteral("nicht gezählt");
    return throws.join(QStringLiteral(" · ")) + QStringLiteral(" → ") + number;
}

QString caseText(rules::Case why)
{
    using rules::Case;
    // Without a default label a compiler can warn when a new case has no text here. The empty text
    // after the switch is for a value that matches none.
    switch (why) {
    case Case::Plain:
        return QStringLiteral("Ziffern der Reihe nach");
    case Case::NineFirst:
        return QStringLiteral("9 zuerst: 2. Wurf gibt die Zehner");
    case Case::TwoNines:
        return QStringLiteral("zwei Neunen: 0");
    case Case::EightFirst:
        return QStringLiteral("8 zuerst: keine Zehner, 2. Wurf gibt die Einer");
    case Case::AllAlike:
        return QStringLiteral("drei gleiche: 0");
    case Case::ThirdLikeFirst:
        return QStringLiteral("3. Wurf wie 1. Wurf: Zehner 0");
    case Case::ThirdLikeSecond:
        return QStringLiteral("3. Wurf wie 2. Wurf: Einer 0");
    case Case::NineSecond:
        return QStringLiteral("9 als 2. Wurf: 3. Wurf gibt die Zehner");
    case Case::EightLeads:
        return QStringLiteral("8 zuerst: 2. Wurf gibt die Hunderter");
    case Case::NineLeads:
        return QStringLiteral("9 zuerst: 2. Wurf gibt die Hunderter");
    }
    return {};
}

QString percentOf(std::int64_t part, std::int64_t total)
{
    // Divides as it stands, so the total must be above 0; share() is the one that takes an empty
    // whole.
    return QStringLiteral("%1 (%2 von %3)")
        .arg(numbers::percent(double(part) / double(total)), numbers::grouped(part),
             numbers::grouped(total));
}

QString pariMeaning()
{
    return QStringLiteral("„pari“ heißt: beide werfen dieselbe Augensumme; das zählt für keinen.");
}

bool listsPair(const rules::Duel &duel)
{
    // Of the two duels of a pair one is kept: III against IV stays, IV against III goes. The
    // nine-valued die has number 0, so comparing numbers alone would put it first; it is tested by
    // name to be listed only as the opponent.
    return duel.die != dice::kNineValued &&
           (duel.opponent == dice::kNineValued || duel.opponent > duel.die);
}

QStringList duelColumns()
{
    return {QStringLiteral("Würfel"),           QStringLiteral("gegen"),
            QStringLiteral("gewinnt"),          QStringLiteral("pari"),
            QStringLiteral("verliert"),         QStringLiteral("von"),
            QStringLiteral("gewinnt (Anteil)"), QStringLiteral("verliert (Anteil)")};
}

namespace {

// Who beats whom: +1 a beats b, -1 b beats a, 0 equally strong.
int beats(const std::vector<rules::Duel> &duels, int a, int b)
{
    // Looks for the duel in exactly this direction. A pair that is not found reads as equally
    // strong, so the callers need both directions of each pair in the list.
    for (const rules::Duel &d : duels)
        if (d.die == a && d.opponent == b)
            return d.wins > d.losses ? 1 : d.wins < d.losses ? -1 : 0;
    return 0;
}

// The dice in order of strength, without a circle: each beats every one after it. With dice
// of equal strength there is such an order only where all of them are equal to each other;
// then each group of equals is named together. Nothing when no such order can be told.
std::optional<QString> strengthOrder(const std::vector<rules::Duel> &duels)
{
    std::vector<int> dice;
    for (const rules::Duel &d : duels)
        if (std::find(dice.begin(), dice.end(), d.die) == dice.end())
            dice.push_back(d.die);
    // Most opponents beaten first; counted before sorting, as the sort moves the dice about.
    std::map<int, int> beaten;
    // Adds 1 for each opponent beaten; a draw adds nothing. If a beats b and c, and b beats c, the
    // dice get 2, 1 and 0.
    for (const int die : dice)
        for (const int other : dice)
            beaten[die] += beats(duels, die, other) > 0;
    // Stable, so dice with the same number of wins keep the order in which the duels name them.
    std::stable_sort(dice.begin(), dice.end(),
                     [&beaten](int a, int b) { return beaten[a] > beaten[b]; });
    // Groups of equal dice, each die of a group beating every die of the groups after it.
    std::vector<std::vector<int>> groups;
    for (const int die : dice) {
        // Compares with the first die of the group only. That is a guess at the grouping, which
        // the loops below then check pair by pair.
        if (!groups.empty() && beats(duels, groups.back().front(), die) == 0)
            groups.back().push_back(die);
        else
            groups.push_back({die});
    }
    QStringList parts;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (const int a : groups[g]) {
            // Being equal does not carry over from pair to pair. Say a beats c while b draws with
            // both: the wins are 1, 0, 0, the groups become {a, b} and {c}, and b against c is a
            // draw where a win is needed, so no order is told.
            for (const int b : groups[g])
                if (beats(duels, a, b) != 0)
                    return std::nullopt;
            for (std::size_t later = g + 1; later < groups.size(); ++later)
                for (const int b : groups[later])
                    if (beats(duels, a, b) <= 0)
                        return std::nullopt;
        }
        QStringList names;
        for (const int die : groups[g])
            names << dieText(die);
        if (names.size() == 1) {
            parts << names.front();
        } else {
            // The last name is split off to stand after "und": three equals read "III, IV und V
            // (gleich stark)".
            const QString last = names.takeLast();
            parts << QStringLiteral("%1 und %2 (gleich stark)")
                         .arg(names.join(QStringLiteral(", ")), last);
        }
    }
    // A single group means that all dice are equal, which is no order; without any duels there is
    // no group at all.
    if (groups.size() < 2)
        return std::nullopt;
    return parts.join(QStringLiteral(" vor "));
}

// The die that wins more often than it loses against every other die of the duels, if one does.
std::optional<int> beatsAll(const std::vector<rules::Duel> &duels)
{
    // Each die starts as a winner, and the first duel it does not win, a draw included, strikes it
    // out for good. try_emplace() leaves an existing entry alone, so a later win cannot bring the
    // die back.
    std::map<int, bool> beatsEvery;
    for (const rules::Duel &d : duels) {
        beatsEvery.try_emplace(d.die, true);
        if (d.wins <= d.losses)
            beatsEvery[d.die] = false;
    }
    for (const auto &[die, all] : beatsEvery)
        if (all)
            return die;
    return std::nullopt;
}

} // namespace

QString duelVerdict(const std::vector<rules::Duel> &duels)
{
    QStringList lines;
    bool anyStronger = false;
    for (const rules::Duel &d : duels) {
        if (!listsPair(d))
            continue;
        const QString a = figuretext::dieText(d.die), b = figuretext::dieText(d.opponent);
        // The listed pairs are enough for this, since a pair's other duel only swaps wins and
        // losses.
        anyStronger = anyStronger || d.wins != d.losses;
        // The stronger die and its share come first in both branches. With 16 wins and 17 losses
        // the text has %2 before %1 and the shares change places, so it reads that b beats a, 17
        // against 16.
        if (d.wins > d.losses)
            lines << QStringLiteral("%1 schlägt %2: %3 gegen %4.")
                         .arg(a, b, percentOf(d.wins, d.total()), percentOf(d.losses, d.total()));
        else if (d.wins < d.losses)
            lines << QStringLiteral("%2 schlägt %1: %3 gegen %4.")
                         .arg(a, b, percentOf(d.losses, d.total()), percentOf(d.wins, d.total()));
        else
            lines << QStringLiteral("%1 und %2 sind gleich stark.").arg(a, b);
    }
    // The order of these branches matters. strengthOrder() finds nothing for a circle, nor when
    // all dice are equal, so both are dealt with before it is asked; otherwise they would end in
    // the last sentence, which speaks of only some equal dice.
    if (const auto circle = rules::beatingCircle(duels)) {
        // A die outside the circle may still beat every other one (tw_9 beside dice of few
        // high faces): then there is a best one after all.
        if (const std::optional<int> best = beatsAll(duels))
            lines << QStringLiteral("Die Beziehung geht im Kreis: %1. Doch %2 schlägt jeden "
                                    "anderen Würfel und ist der beste.")
                         .arg(circleSteps(*circle), figuretext::dieText(*best));
        else
            lines << QStringLiteral("Die Beziehung geht im Kreis: %1. Keiner der Würfel ist der "
                                    "beste.")
                         .arg(circleSteps(*circle));
    } else if (!anyStronger) {
        lines << QStringLiteral("Alle Würfel sind gleich stark: keiner schlägt einen anderen.");
    } else if (const std::optional<QString> order = strengthOrder(duels)) {
        lines << QStringLiteral("Die Beziehung geht nicht im Kreis. Der Stärke nach: %1.")
                     .arg(*order);
    } else {
        lines << QStringLiteral("Die Beziehung geht nicht im Kreis, doch manche Würfel sind "
                                "gleich stark, ohne dass sich daraus eine Reihenfolge ergibt.");
    }
    return lines.join(QLatin1Char('\n'));
}

QString ruleText(const QString &runCaption)
{
    // A run of random throws and the walk of the same number system share their rule.
    static const char *const kTwoThrows =
        "Zwei Würfe: der erste gibt die Zehner, der zweite die Einer; ist der erste eine 9, gibt "
        "der zweite die Zehner und die Einer sind 0.";
    static const char *const kTwoThrowsFrom0 =
        "Zwei Würfe wie bei 10-90, aber eine 8 im ersten Wurf gibt nur die Einer, und zwei "
        "Neunen geben 0.";
    static const char *const kThreeThrowsTo90 =
        "Drei Würfe: der erste gibt die Zehner, der zweite die Einer; gleicht der dritte dem "
        "ersten, sind die Zehner 0; drei gleiche geben 0; eine 9 zuerst macht den zweiten Wurf zu "
        "den Zehnern und die Einer zu 0. Drei Neunen zählen nicht.";
    // By this rule 5, 8, 5 gives 8 and 5, 8, 8 gives 50.
    static const char *const kThreeThrowsTo99 =
        "Drei Würfe: der erste gibt die Zehner, der zweite die Einer; gleicht der dritte dem "
        "ersten, sind die Zehner 0, gleicht er dem zweiten, sind die Einer 0.";
    static const std::pair<runs::Kind, const char *> kRules[] = {
        {runs::Kind::Random10To90, kTwoThrows},
        {runs::Kind::System10To90, kTwoThrows},
        {runs::Kind::Random0To80, kTwoThrowsFrom0},
        {runs::Kind::System0To80, kTwoThrowsFrom0},
        {runs::Kind::Random0To90, kThreeThrowsTo90},
        {runs::Kind::System0To90, kThreeThrowsTo90},
        {runs::Kind::Random0To99, kThreeThrowsTo99},
        {runs::Kind::System0To99, kThreeThrowsTo99},
        {runs::Kind::System0To107,
         "Das 0-99-System mit allen drei Würfeln; jedes siebte Vorkommen einer zu häufigen Zahl "
         "wird durch eine neue ersetzt, so kommen alle 108 Zahlen gleich oft."},
        {runs::Kind::System100To900,
         "Drei Würfe geben Hunderter, Zehner und Einer, mit eigenen Regeln für 8 und 9."},
        {runs::Kind::General10To90, "9 × erster Wurf + zweiter Wurf + der Offset."},
    };
    // The caption is the key, so it has to match the text from runs::caption() exactly. A kind
    // without an entry gives an empty text, and legend() then leaves the rule out. The rules hold
    // umlauts as UTF-8 bytes, hence fromUtf8().
    for (const auto &[kind, rule] : kRules)
        if (runCaption == QString::fromUtf8(runs::caption(kind)))
            return QString::fromUtf8(rule);
    return {};
}

QString legend(const Snapshot &shown)
{
    QStringList sentences;
    // Charts and the class's own throws are finished inside the switch. Only random runs and walks
    // go on to the total, the axis, the colours and the rule.
    switch (shown.kind) {
    case Snapshot::Kind::Nothing:
        return {};
    case Snapshot::Kind::Chart:
        sentences << QStringLiteral("Jeder Balken zeigt, wie oft ein Wert unter allen "
                                    "Kombinationen der Würfel vorkommt: genau gezählt, ohne "
                                    "Zufall. Die Beschriftung nennt, welche Würfel ein Diagramm "
                                    "zeigt; auf der Achse stehen die Werte.");
        return sentences.join(QLatin1Char(' '));
    case Snapshot::Kind::RandomRun:
        sentences << QStringLiteral("Ein Lauf wirft die Würfel zufällig, macht aus jedem Wurf "
                                    "nach seiner Regel eine Zahl und zählt sie.");
        break;
    case Snapshot::Kind::OwnThrows:
        sentences << QStringLiteral("Die Klasse hat mit echten Würfeln geworfen; jeder Wurf "
                                    "wurde nach der Regel von „%1“ zur Zahl. „Klasse“ zählt "
                                    "diese Zahlen, „Simulation“ ebenso viele Würfe des "
                                    "Programms.")
                         .arg(shown.caption);
        return sentences.join(QLatin1Char(' '));
    case Snapshot::Kind::Walk:
        sentences << QStringLiteral("Ein Lauf geht in jedem Durchgang alle Kombinationen der "
                                    "Würfel genau einmal durch, macht aus jeder nach seiner "
                                    "Regel eine Zahl und zählt sie.");
        break;
    }
    std::int64_t counted = 0;
    bool thousand = false;
    for (const Series &series : shown.figures) {
        counted += series.total();
        // One series reaching past 110 is enough to describe the long axis for the whole picture;
        // numbers up to 107 still belong to the short one.
        thousand = thousand || series.lastValue() > 110;
    }
    sentences << QStringLiteral("Jeder Balken zeigt, wie oft seine Zahl gezählt wurde, "
                                "zusammen %1-mal.")
                     .arg(numbers::grouped(counted));
    sentences << (thousand ? QStringLiteral("Auf der Achse stehen die Zahlen von 0 bis 1.000; "
                                            "schwarz sind die Balken der Hunderter, weiß die "
                                            "der Zehner, rot die der Fünfer.")
                           : QStringLiteral("Auf der Achse stehen die Zahlen, ein langer Strich "
                                            "bei jeder zehnten; blau sind die Balken der "
                                            "Zehner, rot die der Fünfer."));
    sentences << (shown.alle3 ? QStringLiteral("Hellgrün: mit „alle 3 Würfel“ kommt jeder "
                                               "der drei Würfel genau einmal dran.")
                              : QStringLiteral("Dunkelgrün: jeder Wurf nimmt irgendeinen der "
                                               "drei Würfel."));
    // A caption without a known rule drops the sentence instead of leaving it half empty.
    if (const QString rule = ruleText(shown.caption); !rule.isEmpty())
        sentences << QStringLiteral("Regel von „%1“: %2").arg(shown.caption, rule);
    return sentences.join(QLatin1Char(' '));
}

QString caseHeading()
{
    return QStringLiteral("Fall");
}

} // namespace figuretext
