#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The figures behind a chart or run: one named row of counts for the values first, first + 1, ...
struct Series
{
    QString name;
    int firstValue = 0;
    std::vector<std::int64_t> counts;

    bool operator==(const Series &) const = default;
};

using Figures = std::vector<Series>;
