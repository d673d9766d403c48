#pragma once

#include "rules/probability.h"
#include "rules/statistics.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

// Where the bars of a series stand on the canvas, in canvas units: the bar of value v at
// x0 + dx * v, growing up from `base` by `unitsPerCount` per count, inside a panel that
// reaches up to `top`. Only the values firstDrawn..lastDrawn have bars. Whatever draws a bar,
// points at one or marks one works out its place here.
struct BarLayout
{
    double x0 = 0, dx = 0;
    double base = 0, top = 0;
    double unitsPerCount = 0;
    int firstDrawn = 0, lastDrawn = -1;

    // Where the bar of `value` stands.
    double barX(int value) const { return x0 + dx * value; }
    // How high a bar of `count` reaches: its top, cut at the canvas's top edge.
    double barTop(double count) const { return std::max(0.0, base - unitsPerCount * count); }

    bool operator==(const BarLayout &) const = default;
};

// The figures behind a chart or run: one named row of counts for the values first, first + 1, ...
struct Series
{
    Series() = default;
    Series(QString label, int firstValue, std::vector<std::int64_t> counts)
        : label(std::move(label)), firstValue(firstValue), counts(std::move(counts))
    {}

    // Its one name, in tooltips, dialogs, files and to a screen reader: as the picture labels it
    // ("tw III + tw IV"), or, where the picture draws no label, the caption of the button that
    // drew it ("0 - 99").
    QString label;
    int firstValue = 0;
    std::vector<std::int64_t> counts;

    // What a value is ("Summe 10"), or a name of its own for each value.
    QString valueLabel;
    std::vector<QString> valueNames;
    // The chance of every value: for a chart, its count over the combinations enumerated.
    rules::Distribution exact;
    // The goodness of fit, where whatever made the counts worked it out itself because they are
    // no single multinomial of `exact` (a class's rows of unlike dice); else it is found from
    // `exact` alone.
    std::optional<rules::ChiSquare> fit;
    BarLayout bars;

    int lastValue() const { return firstValue + static_cast<int>(counts.size()) - 1; }
    std::int64_t count(int value) const
    {
        const int i = value - firstValue;
        return i >= 0 && i < static_cast<int>(counts.size()) ? counts[std::size_t(i)] : 0;
    }
    std::int64_t total() const
    {
        std::int64_t sum = 0;
        for (const std::int64_t c : counts)
            sum += c;
        return sum;
    }
    QString valueName(int value) const
    {
        const int i = value - firstValue;
        if (i >= 0 && i < static_cast<int>(valueNames.size()))
            return valueNames[std::size_t(i)];
        return valueLabel + QLatin1Char(' ') + QString::number(value);
    }

    bool operator==(const Series &) const = default;
};

using Figures = std::vector<Series>;
