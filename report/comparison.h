#pragma once

#include "rules/probability.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

class QFont;
class QPainter;
class QRectF;

// "10, 100, 1000, 10.000 im Vergleich": the histograms of one run of random throws after 10,
// 100, 1000 and 10,000 throws side by side, as shares on one axis shared by all four, with the
// exact distribution over each, so that a class sees at a glance how the bars settle onto it.
// One drawing for the window and for paper.
namespace comparison {

inline constexpr std::array<int, 4> kThrows{10, 100, 1000, 10000};

// The run's counts after so many throws (iterations), by value from 0.
struct Stage
{
    int throws = 0;
    std::vector<std::int64_t> counts;
    std::int64_t counted() const;
};

struct Comparison
{
    QString caption; // the run's, "0 - 99"
    rules::Distribution exact;
    int first = 0, last = 0; // the values the run counts
    std::vector<Stage> stages;
    // The stage after this many throws, or nullptr while the run has not come so far.
    const Stage *stageAt(int throws) const;
};

// The top of the shared share axis, in per cent: 1, 2 or 5 times a power of ten at or above the
// largest share of any stage and of the exact chances.
double shareTop(const Comparison &comparison);
// Draws the four histograms into `area`: in a row when the area is wide, else two by two.
void paint(QPainter &painter, const QRectF &area, const Comparison &comparison, const QFont &font);
// The heading of its page: "10, 100, 1.000 und 10.000 Würfe im Vergleich: 0 - 99".
QString title(const Comparison &comparison);
// One A4 landscape page: the heading, `lines` under it and the four histograms.
QByteArray pdf(const Comparison &comparison, const QStringList &lines);

} // namespace comparison
