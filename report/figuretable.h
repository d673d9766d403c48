#pragma once

#include "plot/series.h"
#include "rules/statistics.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// One series as a table, the same for "Zahlen", the printed pages and the spreadsheets: a row
// for each value that came or can come, with its count, its exact chance and the counts up to
// and from it.
namespace figuretable {

struct Row
{
    int value = 0;
    std::int64_t count = 0;
    rules::Fraction chance;
    std::int64_t atMost = 0;  // counts up to and including this value
    std::int64_t atLeast = 0; // counts from this value up
};

struct Table
{
    Series series;
    bool run = false;
    // What the shares are of: a run's counts so far, a chart's combinations.
    std::int64_t counted = 0;
    std::vector<Row> rows;

    // The values have names of their own (the dice of a comparison), not numbers.
    bool categorical() const { return !series.valueNames.empty(); }
    // What the first column holds: "Summe", "Zahl", …, or "Würfel".
    QString valueHeader() const;
    QString valueText(const Row &row) const;
    double share(std::int64_t count) const
    {
        return counted ? double(count) / double(counted) : 0.0;
    }
    // How often a run was to count the value by now; a chart's own count.
    double expected(const Row &row) const { return row.chance.value() * double(counted); }
};

// `run`: the counts are a run's, to be set against the exact chances.
Table tableOf(const Series &series, bool run);
std::vector<Table> tablesOf(const Figures &figures, bool run);

// Mean and spread of a series, observed and exact, and for a random run how well the counts fit
// the exact chances: worked out here once, written under the table and into the summary sheet.
struct Summary
{
    double mean = 0, exactMean = 0;
    double spread = 0, exactSpread = 0;  // standard deviations
    bool fitTested = false;              // a random run's counts are tested against the chances
    std::optional<rules::ChiSquare> fit; // nothing while too few throws came
};
Summary summaryOf(const Series &series, bool randomRun);

// The summary as written under the table; for the dice of a comparison, what the shares are of.
QString summary(const Series &series, bool run, bool randomRun);

// The goodness of fit of a series' counts against its exact chances: the one its maker worked
// out, or Pearson's against the χ² distribution.
std::optional<rules::ChiSquare> fitOf(const Series &series);

// Who made the counts p speaks of: people who counted and typed, or the program's generator.
enum class Counts { Typed, Generated };

// What p says of counts of chance, in a sentence a class understands: how many of 100 classes
// throwing fair dice as often would stray at least as far from the exact chances, and what that
// means here. For counts too few to test, says so.
QString pMeaning(const Series &series, Counts counts = Counts::Typed);

} // namespace figuretable
