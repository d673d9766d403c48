#pragma once

#include "canvas/canvas.h"
#include "plot/formstate.h"
#include "plot/series.h"

// The axes under the live histograms and the bars that grow on them.
namespace plot {

inline constexpr double kBaseY = 10100;   // base line of every axis
inline constexpr double kTopLineY = 1000; // thin top line of the 0-100 axis
inline constexpr double kUnitsPerCount = 4;
// Canvas units between the bars of two neighbouring values: Balken_eintragen's, and
// Balken_1000_eintragen's.
inline constexpr double kUnitsPerValue = 100;
inline constexpr double kUnitsPerValue1000 = 10;

// The 0-100 axis with a top line; labelled 0..100 when Skala is 100, 0..1000 when it is 1000.
void Skala_zeichnen(Canvas &canvas, const FormState &form);
// The 0-110 axis; labelled 0..110 when Skala is 110.
void Skala_110_zeichnen(Canvas &canvas, const FormState &form);

// Counts v (0-1000) and redraws its bar on the 0-100 / 0-110 axes.
void Balken_eintragen(Canvas &canvas, FormState &form, int v);
// Counts v (0-1000) in Haeufigkeit_1000 and redraws its bar on the 0-1000 axis.
void Balken_1000_eintragen(Canvas &canvas, FormState &form, int v);

// Where a run's bars stand: one per value 0..lastEntry, 100 units apart on the 0-100 and 0-110
// axes, or 10 units apart on the 0-1000 axis (`thousand`).
constexpr BarLayout runBars(int xOffs, bool thousand, int lastEntry = FormState::kLastEntry)
{
    return {
        double(xOffs), thousand ? kUnitsPerValue1000 : kUnitsPerValue, kBaseY, 0, kUnitsPerCount, 0,
        lastEntry};
}

} // namespace plot
