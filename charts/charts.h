#pragma once

#include "canvas/canvas.h"
#include "plot/formstate.h"
#include "plot/series.h"

// The exact distribution charts. Each clears the canvas, enumerates every combination of faces
// once, draws its bars, grid and labels in a fixed order and returns the counts it drew.
namespace charts {

// Sums of two dice: III + IV, III + V, IV + V and two nine-valued dice (cmd_2_W).
Figures twoDice(Canvas &canvas, const FormState &form);
// Sums and products of III, IV and V (cmd_3_W).
Figures threeDice(Canvas &canvas, const FormState &form);
// Sums and products of three nine-valued dice (cmd_zufall_Wuerfel).
Figures nineValuedDice(Canvas &canvas, const FormState &form);
// Twice one die against the sum of the other two (cmd_2x_1).
Figures doubledAgainstSum(Canvas &canvas, const FormState &form);

} // namespace charts
