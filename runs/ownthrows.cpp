/*
 * Reads rows of throws written as text, such as "III 5 IV 3 V 8" or "5 3 8", and prepares them for
 * counting and testing. parseRow() splits a row and checks its form against the demand; readRow()
 * then checks the values against the faces. Either gives a row or a German message saying what is
 * wrong. recordOf() applies the rule to a row. For the test, strataFor() groups the counted rows
 * by their dice, chancesOf() works out each group's exact chances, and mixed() joins the groups
 * into one distribution.
 */
#include "runs/ownthrows.h"

#include "dice/faces.h"

#include <map>
#include <numeric>

namespace ownthrows {

namespace {

QString dieText(int die)
{
    return QString::fromLatin1(dice::dieName(die));
}

QString countWord(int n)
{
    static const char *const words[] = {"keinen", "einen", "zwei", "drei"};
    return n >= 0 && n <= 3 ? QString::fromLatin1(words[n]) : QString::number(n);
}

// Keeps a long stray word from filling the message: from 13 characters on, the first 12 and an
// ellipsis are shown.
QString shortened(QStringView word)
{
    return word.size() > 12 ? word.left(12).toString() + QStringLiteral("…") : word.toString();
}

// The whole word must be a number, so "5a" fails, as do 0 and 10.
std::optional<int> valueOf(QStringView word)
{
    bool ok = false;
    const int value = word.toInt(&ok);
    if (!ok || value < 1 || value > 9)
        return std::nullopt;
    return value;
}

// The words of a row, between blanks, commas, semicolons and colons: views into the text, so a
// million rows read cost no list and no string of their own.
std::vector<QStringView> wordsOf(QStringView text)
{
    std::vector<QStringView> words;
    // -1 means that no word is open, so several separators in a row produce no empty words:
    // "III:5, IV 3" gives III, 5, IV and 3.
    qsizetype start = -1;
    // Runs one step past the last character, so that the end of the text closes the last word; the
    // test for the end comes first and keeps text[i] from being read there.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool separator = i == text.size() || text[i].isSpace() || text[i] == u',' ||
                               text[i] == u';' || text[i] == u':';
        if (separator && start >= 0) {
            words.push_back(text.mid(start, i - start));
            start = -1;
        } else if (!separator && start < 0) {
            start = i;
        }
    }
    return words;
}

std::optional<int> dieNamed(QStringView word)
{
    // The dice's names are short and Latin: longer words or other letters name none.
    if (word.size() > 8)
        return std::nullopt;
    return dice::dieNumber(word.toLatin1().toStdString());
}

} // namespace

// The caption must match in full, including case; only blanks around it are ignored.
std::optional<runs::Kind> ruleNamed(QStringView caption)
{
    for (const runs::Kind kind : kRules)
        if (caption.trimmed() == QString::fromUtf8(runs::caption(kind)))
            return kind;
    return std::nullopt;
}

RowRead parseRow(QStringView text, const Demand &demand)
{
    const std::vector<QStringView> words = wordsOf(text);
    if (words.empty())
        return {std::nullopt, QStringLiteral("Die Zeile ist leer.")};

    Row row;
    // A row that starts with a number gives the faces alone; else each throw names its die.
    bool number = false;
    // Only the flag matters here. Any whole number chooses the form without dice, even 0 or 12,
    // which valueOf() then turns down with its own message.
    [[maybe_unused]] const int first = words.front().toInt(&number);
    const bool namesDice = !number;
    if (namesDice) {
        // Words go in twos, the die at i and its value at i + 1.
        for (std::size_t i = 0; i < words.size(); i += 2) {
            const std::optional<int> die = dieNamed(words[i]);
            // Die 0, the nine-valued one, is refused as well: later code uses die - 1 as an index
            // into the faces.
            if (!die || *die == 0) {
                // A value where a die should stand means that the name was left out: in "III 5 3"
                // the 3 gets this message.
                if (valueOf(words[i]))
                    return {std::nullopt,
                            QStringLiteral("Vor „%1“ fehlt der Würfel.").arg(words[i])};
                return {std::nullopt, QStringLiteral("„%1“ ist keiner der Würfel III, IV und V.")
                                          .arg(shortened(words[i]))};
            }
            if (i + 1 >= words.size())
                return {std::nullopt,
                        QStringLiteral("Nach „%1“ fehlt die Augenzahl.").arg(dieText(*die))};
            const std::optional<int> value = valueOf(words[i + 1]);
            if (!value)
                return {std::nullopt, QStringLiteral("„%1“ ist keine Augenzahl von 1 bis 9.")
                                          .arg(shortened(words[i + 1]))};
            // Tested before the write, so the index into the throws never exceeds 2.
            if (row.count == 3)
                return {std::nullopt, QStringLiteral("Mehr als drei Würfe in einer Zeile.")};
            row.throws[std::size_t(row.count++)] = {*die, *value};
        }
    } else {
        // Faces without names are clear only when each die is thrown once, because their places
        // then stand for the dice.
        if (!demand.alle3)
            return {std::nullopt, QStringLiteral("Ohne „alle 3 Würfel“ braucht jeder Wurf "
                                                 "seinen Würfel, etwa „III 5 IV 3 V 8“.")};
        for (const QStringView word : words) {
            const std::optional<int> value = valueOf(word);
            if (!value) {
                if (dieNamed(word))
                    return {std::nullopt, QStringLiteral("Entweder jeder Wurf mit seinem "
                                                         "Würfel oder nur die Augenzahlen.")};
                return {
                    std::nullopt,
                    QStringLiteral("„%1“ ist keine Augenzahl von 1 bis 9.").arg(shortened(word))};
            }
            if (row.count == 3)
                return {std::nullopt, QStringLiteral("Mehr als drei Würfe in einer Zeile.")};
            // The faces alone stand in the order III, IV, V.
            row.throws[std::size_t(row.count)] = {row.count + 1, *value};
            ++row.count;
        }
    }
    // Compared only after the whole row is read, so the message can give the number of throws
    // found.
    if (row.count != demand.throws)
        return {std::nullopt, QStringLiteral("Die Regel liest %1 Würfe; die Zeile hat %2.")
                                  .arg(countWord(demand.throws), countWord(row.count))};
    if (demand.alle3) {
        // Compares each throw with those before it. Rows of faces alone always pass, as their dice
        // were numbered in order.
        for (int i = 0; i < row.count; ++i)
            for (int j = 0; j < i; ++j)
                if (row.throws[std::size_t(i)].die == row.throws[std::size_t(j)].die)
                    return {std::nullopt,
                            QStringLiteral("%1 kommt zweimal vor; bei „alle 3 Würfel“ kommt "
                                           "jeder Würfel einmal dran.")
                                .arg(dieText(row.throws[std::size_t(i)].die))};
    }
    return {row, {}};
}

// Reports the first throw whose value its die does not have, or an empty string if all fit. The
// dice must be 1 to 3, which parseRow() ensures.
QString problemOf(const Row &row, const dice::Faces &faces)
{
    for (int i = 0; i < row.count; ++i) {
        const Throw &t = row.throws[std::size_t(i)];
        const dice::Die &die = faces.dice[std::size_t(t.die - 1)];
        if (std::find(die.begin(), die.end(), t.value) == die.end())
            return QStringLiteral("%1 hat keine %2; seine Seiten sind %3.")
                .arg(dieText(t.die))
                .arg(t.value)
                .arg(QString::fromStdString(dice::dieText(die)));
    }
    return {};
}

RowRead readRow(QStringView text, const Demand &demand, const dice::Faces &faces)
{
    RowRead read = parseRow(text, demand);
    if (read.row) {
        if (QString problem = problemOf(*read.row, faces); !problem.isEmpty())
            return {std::nullopt, std::move(problem)};
    }
    return read;
}

QString rowText(const Row &row)
{
    QString text;
    // One throw of each die, as in "III 5 IV 3 V 8", takes 14 characters and so fits without
    // growing.
    text.reserve(16);
    for (int i = 0; i < row.count; ++i) {
        if (i > 0)
            text += QLatin1Char(' ');
        const std::string_view name = dice::dieName(row.throws[std::size_t(i)].die);
        text += QLatin1String(name.data(), qsizetype(name.size()));
        text += QLatin1Char(' ');
        // Works for a single digit only, which the range 1 to 9 guarantees for rows that were
        // read.
        text += QChar(u'0' + row.throws[std::size_t(i)].value);
    }
    return text;
}

runs::ThrowRecord recordOf(const Row &row, runs::Kind rule, const dice::Faces &faces, int iteration)
{
    runs::ThrowRecord record;
    record.iteration = iteration;
    record.throws = row.count;
    for (int i = 0; i < row.count; ++i) {
        const Throw &t = row.throws[std::size_t(i)];
        // The record numbers its throws from 1, the row from 0.
        const std::size_t at = std::size_t(i + 1);
        record.values[at] = std::int16_t(t.value);
        record.drawn.die[at] = std::int8_t(t.die);
        const dice::Die &die = faces.dice[std::size_t(t.die - 1)];
        const auto face = std::find(die.begin(), die.end(), t.value);
        // Faces count from 1, and 0 marks a value the die does not have. If several faces show the
        // value, the first is taken: 4 on a die beginning 1, 4, 4 gives face 2.
        record.drawn.face[at] = std::int8_t(face == die.end() ? 0 : face - die.begin() + 1);
    }
    const int w1 = record.values[1], w2 = record.values[2], w3 = record.values[3];
    record.reading = runs::readThrow(rule, w1, w2, w3);
    record.counted = runs::countsThrow(rule, w1, w2, w3);
    return record;
}

// Groups the rows that count under the rule by their dice and pairs each group's exact chances
// with its number of rows. III-IV-V and IV-III-V stay apart, because the rule is given the values
// in order. The map sorts its keys, so the order of the rows does not affect the order of the
// strata.
std::vector<rules::Stratum> strataFor(const std::vector<Row> &rows, runs::Kind rule,
                                      const dice::Faces &faces)
{
    // Rows of the same dice in the same order have the same chances: worked out once per order.
    std::map<std::array<int, 3>, std::int64_t> rowsOfDice;
    for (const Row &row : rows)
        if (runs::countsThrow(rule, row.throws[0].value, row.throws[1].value,
                              row.count == 3 ? row.throws[2].value : 0))
            ++rowsOfDice[{row.throws[0].die, row.throws[1].die,
                          row.count == 3 ? row.throws[2].die : 0}];

    std::vector<rules::Stratum> strata;
    for (const auto &[dice, n] : rowsOfDice) {
        rules::Distribution d = chancesOf(dice, rule, faces);
        if (d.total == 0)
            continue; // dice that show nothing but 9s: every throw is thrown again
        strata.push_back({std::move(d), n});
    }
    return strata;
}

// Goes through every outcome of the dice, 216 for three or 36 for two, and adds the number the
// rule reads from each. Outcomes the rule does not count are left out, so the total can be smaller
// and the chances are those of a counted throw.
rules::Distribution chancesOf(const std::array<int, 3> &dice, runs::Kind rule,
                              const dice::Faces &faces)
{
    rules::Distribution d;
    // A third die of 0 means two throws: one pass with w3 = 0, where six would count every outcome
    // six times.
    const int third = dice[2] ? 6 : 1;
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j)
            for (int k = 1; k <= third; ++k) {
                const int w1 = faces.value(dice[0], i), w2 = faces.value(dice[1], j);
                const int w3 = dice[2] ? faces.value(dice[2], k) : 0;
                if (runs::countsThrow(rule, w1, w2, w3))
                    d.add(runs::readThrow(rule, w1, w2, w3).number);
            }
    return d;
}

rules::Distribution exactFor(const std::vector<Row> &rows, runs::Kind rule,
                             const dice::Faces &faces)
{
    return mixed(strataFor(rows, rule, faces));
}

// Weights each part by its throws in whole numbers, so the result stays exact. With totals 216 and
// 36 the common total is 216; 10 and 5 throws then give weights 10 and 30, and the parts add up to
// 2160 and 1080, which is 2 to 1 like the throws. No part may have a total of 0, as it is divided
// by; strataFor() drops such parts.
rules::Distribution mixed(const std::vector<rules::Stratum> &parts)
{
    std::int64_t common = 1;
    for (const rules::Stratum &part : parts)
        common = std::lcm(common, part.chances.total);
    rules::Distribution mixed;
    for (const auto &[d, n] : parts) {
        const std::int64_t weight = n * (common / d.total);
        for (int v = d.first; v <= d.last(); ++v)
            if (const std::int64_t c = d.count(v))
                mixed.add(v, c * weight);
    }
    return mixed;
}

// Throws the same dice in the same order until the rule counts the result; the old values play no
// part.
Row throwAgain(const Row &row, runs::Kind rule, const dice::Faces &faces,
               dice::RandomSource &random)
{
    Row again = row;
    // The limit ends the search for dice that cannot give a counted throw; the last try is then
    // returned although it does not count.
    for (int tries = 0; tries < 1000; ++tries) {
        for (int i = 0; i < row.count; ++i) {
            Throw &t = again.throws[std::size_t(i)];
            t.value = faces.value(t.die, dice::drawFace(random));
        }
        const int w3 = row.count == 3 ? again.throws[2].value : 0;
        if (runs::countsThrow(rule, again.throws[0].value, again.throws[1].value, w3))
            break;
    }
    return again;
}

} // namespace ownthrows
