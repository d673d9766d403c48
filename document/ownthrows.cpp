/*
 * Holds a class's entry and works out its chances, counts and simulation. Rows and tally lines can
 * both be present; `m_entry` picks the kind that `exact`, `snapshot` and `undo` work on. Each
 * entry is stored as a value, as its text line for `saved` and as a mark in `m_added`, and the
 * three must grow and shrink together. `snapshot` sets the counts against the chances and, given a
 * seed, draws as many numbers beside them. `restore` reads back the lines that `saved` puts
 * together, so their wording is a format both must share.
 */
#include "document/ownthrows.h"

#include "dice/random.h"
#include "plot/formstate.h"

#include <QRegularExpression>
#include <random>

namespace {

QString captionOf(runs::Kind rule)
{
    return QString::fromUtf8(runs::caption(rule));
}

// Asks the body of the rule itself, through a form with only the faces and the "alle 3" choice
// set, so a tally is measured by the same chances as a run.
rules::Distribution runChances(runs::Kind rule, const dice::Faces &faces, bool alle3)
{
    FormState form;
    form.faces = faces;
    form.alle_3 = alle3;
    return runs::makeBody(rule)->exact(form);
}

Series seriesOf(const QString &label, const rules::Distribution &exact,
                const std::vector<std::int64_t> &byNumber)
{
    // From 0, as a run's series, up to the last number that can come or came.
    int last = exact.counts.empty() ? 0 : exact.last();
    // Counts beyond the last possible number stretch the series instead of being dropped: chances
    // ending at 36 and a count at 42 give `last` 42 and 43 places.
    for (int v = 0; v < int(byNumber.size()); ++v)
        if (byNumber[std::size_t(v)])
            last = std::max(last, v);
    std::vector<std::int64_t> counts(std::size_t(last + 1), 0);
    // Both bounds are needed, since the chances may reach past `byNumber` and the places left over
    // must stay 0.
    for (int v = 0; v <= last && v < int(byNumber.size()); ++v)
        counts[std::size_t(v)] = byNumber[std::size_t(v)];
    Series series(label, 0, std::move(counts));
    series.valueLabel = QStringLiteral("Zahl");
    series.exact = exact;
    return series;
}

// Counts are indexed by the number itself, so the arrays have 100 places, 0 to 99, and a number
// outside that range must not reach them.
constexpr int kLargestNumber = 99;

// `restore` looks for exactly this word before ": ", so a change here loses the rows already kept.
QString rowLine(const ownthrows::Row &row)
{
    return QStringLiteral("Wurf: ") + ownthrows::rowText(row);
}

// Gives "Strich: 37 4"; `restore` splits the value at the single space.
QString tallyLine(const OwnThrows::TallyLine &line)
{
    return QStringLiteral("Strich: %1 %2").arg(line.number).arg(line.count);
}

// III, IV and V in this order, as many as the rule reads.
std::array<int, 3> fixedDice(runs::Kind rule)
{
    // The third place holds 0 when the rule reads only two throws.
    return {1, 2, runs::throwsRead(rule) == 3 ? 3 : 0};
}

// `n` numbers drawn from `chances`: a multinomial, drawn number by number as binomials of what
// is left, so a tally of millions costs no more than one of ten.
std::vector<std::int64_t> drawMultinomial(const rules::Distribution &chances, std::int64_t n,
                                          std::mt19937_64 &engine)
{
    std::vector<std::int64_t> counts(kLargestNumber + 1, 0);
    std::int64_t left = n, outcomesLeft = chances.total;
    // Each number is drawn from what is left, with its share of the outcomes not yet passed.
    // Weights 1, 2, 1 and `n` = 100 give a binomial of 100 at 1/4; if 30 come, the next is 70 at
    // 2/3, and the last number takes the rest.
    for (int v = chances.first; v <= chances.last() && left > 0 && outcomesLeft > 0; ++v) {
        const std::int64_t c = chances.count(v);
        if (c == 0)
            continue;
        // The last number with outcomes takes all that is left without a draw, so the counts add
        // up to `n` exactly and no rounded probability has to equal 1.
        const std::int64_t drawn = c >= outcomesLeft
                                       ? left
                                       : std::binomial_distribution<std::int64_t>(
                                             left, double(c) / double(outcomesLeft))(engine);
        if (v >= 0 && v <= kLargestNumber)
            counts[std::size_t(v)] = drawn;
        left -= drawn;
        outcomesLeft -= c;
    }
    return counts;
}

} // namespace

QString OwnThrows::diceChoice() const
{
    if (m_entry != Entry::Tally)
        return {};
    if (m_tallyDice == TallyDice::Fixed)
        return runs::throwsRead(m_rule) == 3
                   ? QStringLiteral("Strichliste, Würfel der Reihe nach III, IV, V")
                   : QStringLiteral("Strichliste, Würfel der Reihe nach III, IV");
    return m_alle3 ? QStringLiteral("Strichliste, Würfel wie bei einem Lauf mit „alle 3 "
                                    "Würfel“ gewählt")
                   : QStringLiteral("Strichliste, Würfel wie bei einem Lauf zufällig gewählt");
}

QString OwnThrows::setRule(runs::Kind rule)
{
    if (rule == m_rule)
        return {};
    const int throws = runs::throwsRead(rule);
    // Rows keep their dice values and can be read anew, so only the number of throws has to match.
    // The check applies even while the tally is the entry shown, as the rows are still there.
    if (!m_rows.empty() && m_rows.front().count != throws)
        return QStringLiteral("Die Zeilen haben %1 Würfe, „%2“ liest %3. Erst „Alle löschen“, "
                              "oder eine Regel mit %1 Würfen wählen.")
            .arg(m_rows.front().count)
            .arg(captionOf(rule))
            .arg(throws);
    // A tally keeps only finished numbers, which cannot be read again by another rule, so any
    // tally line blocks the change.
    if (!m_tally.empty())
        return QStringLiteral("Die Strichliste wurde nach „%1“ gezählt. Erst „Alle löschen“.")
            .arg(captionOf(m_rule));
    m_rule = rule;
    return {};
}

QString OwnThrows::addRow(QStringView text, const dice::Faces &faces)
{
    // The row is read and checked before anything is stored, so a refused one leaves all three
    // lists as they were.
    const ownthrows::RowRead read = ownthrows::readRow(text, demand(), faces);
    if (!read.row)
        return read.problem;
    m_rows.push_back(*read.row);
    m_rowLines << rowLine(m_rows.back());
    m_added.push_back(Entry::Rows);
    return {};
}

void OwnThrows::addRows(const std::vector<ownthrows::Row> &rows)
{
    m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    m_rowLines.reserve(qsizetype(m_rows.size()));
    for (const ownthrows::Row &row : rows)
        m_rowLines << rowLine(row);
    // One mark for each row, so after an import `undo` still takes back a single row at a time.
    m_added.insert(m_added.end(), rows.size(), Entry::Rows);
}

QString OwnThrows::addTally(QStringView text, const dice::Faces &faces)
{
    // Spaces and the signs , ; : = all separate, alone or together: "37 4", "37: 4" and "37=4"
    // read alike.
    static const QRegularExpression separators(QStringLiteral("[\\s,;:=]+"));
    const QStringList words = text.toString().split(separators, Qt::SkipEmptyParts);
    if (words.size() != 2)
        return QStringLiteral("Eine Zeile der Strichliste ist die Zahl und wie oft sie kam, "
                              "etwa „37 4“.");
    bool numberOk = false, countOk = false;
    const int number = words[0].toInt(&numberOk);
    const qint64 count = words[1].toLongLong(&countOk);
    if (!numberOk)
        return QStringLiteral("„%1“ ist keine Zahl.").arg(words[0].left(12));
    // A count too large for 64 bits fails the conversion and gets the same answer as one out of
    // range.
    if (!countOk || count < 1 || count > kMostTallied)
        return QStringLiteral("„%1“ ist keine Anzahl von 1 bis 1.000.000.").arg(words[1].left(12));
    // `exact` follows `m_entry`, so the number is checked against the tally's chances only while
    // the tally is the entry shown. Negative numbers are refused too, as the number later serves
    // as an index.
    if (exact(faces).count(number) == 0 || number < 0)
        return QStringLiteral("Die Zahl %1 kommt bei „%2“ nicht vor.")
            .arg(number)
            .arg(captionOf(m_rule));
    m_tally.push_back({number, count});
    m_tallyLines << tallyLine(m_tally.back());
    m_added.push_back(Entry::Tally);
    return {};
}

bool OwnThrows::undo()
{
    // Looks from the end for the latest mark of the entry shown and passes over the other kind:
    // with Rows, Tally, Rows and the tally shown, the middle mark goes.
    const std::vector<Entry>::const_reverse_iterator last =
        std::find(m_added.crbegin(), m_added.crend(), m_entry);
    if (last == m_added.crend())
        return false;
    // The base of a reverse iterator points one element further on, hence the step before it is
    // turned into a forward iterator. A mark found here also means that the list popped below is
    // not empty.
    m_added.erase(std::next(last).base());
    if (m_entry == Entry::Rows) {
        m_rows.pop_back();
        m_rowLines.removeLast();
    } else {
        m_tally.pop_back();
        m_tallyLines.removeLast();
    }
    return true;
}

// Empties both kinds, whichever is shown, but keeps the rule, the choice of dice and the
// simulation's seed.
void OwnThrows::clear()
{
    m_rows.clear();
    m_tally.clear();
    m_rowLines.clear();
    m_tallyLines.clear();
    m_added.clear();
}

rules::Distribution OwnThrows::exact(const dice::Faces &faces) const
{
    // Without rows there are no dice to go by, so an empty record falls through to the chances of
    // an ordinary run.
    if (m_entry == Entry::Rows && !m_rows.empty())
        return ownthrows::exactFor(m_rows, m_rule, faces);
    if (m_entry == Entry::Tally && m_tallyDice == TallyDice::Fixed)
        return ownthrows::chancesOf(fixedDice(m_rule), m_rule, faces);
    return runChances(m_rule, faces, m_alle3);
}

std::vector<runs::ThrowRecord> OwnThrows::records(const dice::Faces &faces) const
{
    std::vector<runs::ThrowRecord> records;
    records.reserve(m_rows.size());
    // The size is taken before the push, so the first record gets iteration 1.
    for (const ownthrows::Row &row : m_rows)
        records.push_back(ownthrows::recordOf(row, m_rule, faces, int(records.size()) + 1));
    return records;
}

Snapshot OwnThrows::snapshot(const dice::Faces &faces, std::optional<quint64> seed) const
{
    std::vector<std::int64_t> classCounts(kLargestNumber + 1, 0), simulated(kLargestNumber + 1, 0);
    std::int64_t counted = 0;
    // The rule's number of a row's values, or nothing for a throw it throws again.
    const auto numberOf = [this](const ownthrows::Row &row) -> std::optional<int> {
        const int w1 = row.throws[0].value, w2 = row.throws[1].value;
        const int w3 = row.count == 3 ? row.throws[2].value : 0;
        if (!runs::countsThrow(m_rule, w1, w2, w3))
            return std::nullopt;
        return runs::readThrow(m_rule, w1, w2, w3).number;
    };
    std::vector<rules::Stratum> strata;
    if (m_entry == Entry::Rows) {
        // One generator runs through all rows in order, so the same rows, faces and seed give the
        // same simulation. Without a seed it is made but not drawn from.
        dice::SeededRandom random(seed.value_or(0));
        for (const ownthrows::Row &row : m_rows) {
            const std::optional<int> number = numberOf(row);
            // A throw the rule does not count is skipped before anything is drawn, so class and
            // simulation hold equally many numbers.
            if (!number)
                continue;
            ++counted;
            ++classCounts[std::size_t(*number)];
            if (seed)
                ++simulated[std::size_t(
                    numberOf(ownthrows::throwAgain(row, m_rule, faces, random)).value_or(0))];
        }
        strata = ownthrows::strataFor(m_rows, m_rule, faces);
    }
    // Reuses the strata just built for the rows; a tally or an empty record has none and asks
    // `exact`.
    const rules::Distribution chances =
        m_entry == Entry::Rows && !m_rows.empty() ? ownthrows::mixed(strata) : exact(faces);
    if (m_entry == Entry::Tally) {
        for (const TallyLine &line : m_tally) {
            // Adds rather than sets, as a number may stand on several lines: "37 4" and "37 2"
            // make 6.
            classCounts[std::size_t(line.number)] += line.count;
            counted += line.count;
        }
        if (seed) {
            std::mt19937_64 engine(*seed);
            simulated = drawMultinomial(chances, counted, engine);
        }
    }
    Snapshot shown;
    shown.kind = Snapshot::Kind::OwnThrows;
    shown.caption = captionOf(m_rule);
    shown.faces = faces;
    shown.alle3 = m_alle3;
    shown.diceChoice = diceChoice();
    shown.iterations = counted;
    shown.seed = seed.value_or(0);
    shown.figures = {seriesOf(QStringLiteral("Klasse"), chances, classCounts)};
    // Tests whether a seed was given, not its value: a seed of 0 still simulates.
    if (seed)
        shown.figures.push_back(seriesOf(QStringLiteral("Simulation"), chances, simulated));
    // Rows of unlike dice add up to less spread than one multinomial of their mixed chances: the
    // fit simulates classes that throw the same dice in every row.
    if (strata.size() > 1) {
        for (Series &series : shown.figures)
            series.fit =
                rules::chiSquareTest(series.firstValue, series.counts, series.exact, strata);
    }
    return shown;
}

void OwnThrows::fillHistory(RunHistory &history, const dice::Faces &faces) const
{
    // The chances follow `m_entry` while the records below are always the rows, so this belongs to
    // the entry of rows.
    history.start(captionOf(m_rule), exact(faces), true);
    int iteration = 0;
    for (const runs::ThrowRecord &record : records(faces))
        history.addThrow(++iteration, record);
}

QStringList OwnThrows::saved() const
{
    // The rule must stay ahead of the rows: `restore` goes line by line and reads each row with
    // the number of throws of the rule known by then.
    QStringList lines{
        QStringLiteral("Regel: ") + captionOf(m_rule),
        QStringLiteral("alle 3 Würfel: ") +
            (m_alle3 ? QStringLiteral("ja") : QStringLiteral("nein")),
        QStringLiteral("Eingabe: ") +
            (m_entry == Entry::Rows ? QStringLiteral("Würfe") : QStringLiteral("Strichliste")),
        QStringLiteral("Würfel der Strichliste: ") + (m_tallyDice == TallyDice::Fixed
                                                          ? QStringLiteral("der Reihe nach")
                                                          : QStringLiteral("wie ein Lauf"))};
    // 0 means that no seed was chosen, so no line is written and `restore` leaves it at 0.
    if (m_simulationSeed)
        lines << QStringLiteral("Simulation: Startwert %1").arg(m_simulationSeed);
    // The lines of the rows and the tally are kept as they come, so a record of a million rows
    // is not written out anew at every change.
    return lines + m_rowLines + m_tallyLines;
}

void OwnThrows::restore(const QStringList &lines)
{
    *this = OwnThrows();
    for (const QString &line : lines) {
        // Splits at the first ": " only, so the value may hold more of them; a line without one is
        // skipped.
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        if (colon < 0)
            continue;
        const QString key = line.left(colon), value = line.mid(colon + 2);
        if (key == QLatin1String("Regel")) {
            // An unknown name leaves the default rule, by which the rows after it are then read.
            if (const std::optional<runs::Kind> rule = ownthrows::ruleNamed(value))
                m_rule = *rule;
        } else if (key == QStringLiteral("alle 3 Würfel")) {
            m_alle3 = value == QLatin1String("ja");
        } else if (key == QLatin1String("Eingabe")) {
            m_entry = value == QLatin1String("Strichliste") ? Entry::Tally : Entry::Rows;
        } else if (key == QStringLiteral("Würfel der Strichliste")) {
            m_tallyDice =
                value == QLatin1String("der Reihe nach") ? TallyDice::Fixed : TallyDice::AsRun;
        } else if (key == QLatin1String("Simulation")) {
            bool ok = false;
            // 10 is the length of "Startwert " with its space.
            const quint64 seed =
                value.startsWith(QLatin1String("Startwert ")) ? value.mid(10).toULongLong(&ok) : 0;
            if (ok)
                m_simulationSeed = seed;
        } else if (key == QLatin1String("Wurf")) {
            // Kept as the dice were: a row stays even when the dice in use changed since.
            const ownthrows::RowRead read =
                ownthrows::parseRow(value, {runs::throwsRead(m_rule), false});
            if (read.row) {
                m_rows.push_back(*read.row);
                m_rowLines << rowLine(m_rows.back());
                m_added.push_back(Entry::Rows);
            }
        } else if (key == QLatin1String("Strich")) {
            const QStringList words = value.split(QLatin1Char(' '));
            bool a = false, b = false;
            // `value` gives an empty string for a missing word, which fails the conversion, so a
            // cut-off line is left out.
            const int number = words.value(0).toInt(&a);
            const qint64 count = words.value(1).toLongLong(&b);
            // The range is checked because `snapshot` uses the number as an index. Whether the
            // rule can give the number is not asked here, unlike in `addTally`.
            if (a && b && number >= 0 && number <= kLargestNumber && count > 0 &&
                count <= kMostTallied) {
                m_tally.push_back({number, count});
                m_tallyLines << tallyLine(m_tally.back());
                m_added.push_back(Entry::Tally);
            }
        }
    }
}

QString OwnThrows::misfits(const dice::Faces &faces) const
{
    int count = 0;
    QString first;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const QString problem = ownthrows::problemOf(m_rows[i], faces);
        if (problem.isEmpty())
            continue;
        // The row is named by its place among all rows, from 1: if the second and fifth do not
        // fit, the count is 2 and the text names "Zeile 2".
        if (count++ == 0)
            first = QStringLiteral("Zeile %1: %2").arg(i + 1).arg(problem);
    }
    if (count == 0)
        return {};
    if (count == 1)
        return QStringLiteral("Achtung: 1 Zeile passt nicht zu den Würfeln in Gebrauch (%1). Sie "
                              "wurde wohl mit anderen Würfeln geworfen.\n")
            .arg(first);
    return QStringLiteral("Achtung: %1 Zeilen passen nicht zu den Würfeln in Gebrauch (zuerst "
                          "%2). Sie wurden wohl mit anderen Würfeln geworfen.\n")
        .arg(count)
        .arg(first);
}
