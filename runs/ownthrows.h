#pragma once

#include "dice/dice.h"
#include "dice/random.h"
#include "rules/probability.h"
#include "rules/statistics.h"
#include "runs/runs.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <vector>

// Throws a class made with real dice, typed in row by row: each row the dice and the faces one
// number is read from, checked against the dice in use and read by the rule of a run of random
// throws, as the run reads its own throws.
namespace ownthrows {

// The runs whose rule a class can throw by, in the order of their buttons.
inline constexpr std::array<runs::Kind, 4> kRules{runs::Kind::Random0To80, runs::Kind::Random10To90,
                                                  runs::Kind::Random0To90, runs::Kind::Random0To99};
// The rule of this caption ("0 - 99"), or nothing when no run of random throws has it.
std::optional<runs::Kind> ruleNamed(QStringView caption);

// One die thrown by hand: which (1-3: III, IV, V) and the value its face showed.
struct Throw
{
    int die = 0;
    int value = 0;
    bool operator==(const Throw &) const = default;
};

// The throws one number is read from, in the order they were thrown.
struct Row
{
    std::array<Throw, 3> throws{};
    int count = 0;
    bool operator==(const Row &) const = default;
};

struct RowRead
{
    std::optional<Row> row;
    QString problem; // one German sentence when there is no row
};

// What a row must be: the throws the rule reads, and with `alle3` each of III, IV and V once.
struct Demand
{
    int throws = 3;
    bool alle3 = false;
};

// A row as typed: "III 5 IV 3 V 8" (names in any case; blanks, commas, semicolons or colons
// between), or, with alle3, the faces alone in the order III, IV, V: "5 3 8". Reads what the
// row says; whether the dice have those faces is problemOf's.
RowRead parseRow(QStringView text, const Demand &demand);
// Why the row cannot have been thrown with these dice; empty when it can.
QString problemOf(const Row &row, const dice::Faces &faces);
// parseRow, then problemOf.
RowRead readRow(QStringView text, const Demand &demand, const dice::Faces &faces);
// "III 5 IV 3 V 8", as parseRow reads it.
QString rowText(const Row &row);

// The row as a run of this rule records a throw of its own: the number and its case, whether it
// counts, the dice and on which of their faces (the first that shows the value).
runs::ThrowRecord recordOf(const Row &row, runs::Kind rule, const dice::Faces &faces,
                           int iteration);

// The chance of each number when exactly the dice of these rows are thrown, each row's dice once:
// every combination of their faces read by the rule, the rows that give a number weighted alike.
// A throw the rule throws again ("0 - 90": 9, 9, 9) is no outcome, and such a row no weight. Set
// against the numbers of the rows, it tests the faces whatever way the class chose its dice; with
// the dice chosen as a run chooses them it is, in the long run, the run's own chances.
rules::Distribution exactFor(const std::vector<Row> &rows, runs::Kind rule,
                             const dice::Faces &faces);
// The chance of each number when these dice (1-3: III, IV, V; a third 0 for a rule of two throws)
// are thrown in this order, every combination of their faces read by the rule.
rules::Distribution chancesOf(const std::array<int, 3> &dice, runs::Kind rule,
                              const dice::Faces &faces);
// The rows that give a number, by their dice in the order thrown: each order's chances and how
// many rows threw it. exactFor is their mix, weighted by the rows.
std::vector<rules::Stratum> strataFor(const std::vector<Row> &rows, runs::Kind rule,
                                      const dice::Faces &faces);
// The chances of the parts, weighted by their throws.
rules::Distribution mixed(const std::vector<rules::Stratum> &parts);

// The row thrown again by the generator: the same dice, each showing a face at random, thrown
// anew while the rule throws it again.
Row throwAgain(const Row &row, runs::Kind rule, const dice::Faces &faces,
               dice::RandomSource &random);

} // namespace ownthrows
