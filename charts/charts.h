#pragma once

#include "app/canvas.h"
#include "plot/formstate.h"
#include "plot/series.h"

#include <array>
#include <vector>

// The exact distribution charts. Each clears the canvas, enumerates every combination of faces
// once, draws its bars, grid and labels in a fixed order and returns the counts it drew.
namespace charts {

// Sums of two dice: III + IV, III + V, IV + V and two nine-valued dice (cmd_2_W).
Figures zweiWuerfel(Canvas &canvas, const FormState &form);
// Sums and products of III, IV and V (cmd_3_W).
Figures dreiWuerfel(Canvas &canvas, const FormState &form);
// Sums and products of three nine-valued dice (cmd_zufall_Wuerfel).
Figures zufallWuerfel(Canvas &canvas, const FormState &form);
// Twice one die against the sum of the other two (cmd_2x_1).
Figures doppelVergleich(Canvas &canvas, const FormState &form);

// The enumerations behind the charts, without drawing.
std::vector<int> twoDiceSums(int firstDie, int secondDie); // die 0: the nine-valued die
std::vector<int> threeDiceSums(bool nineValued);           // index = sum
std::vector<int> threeDiceProducts(bool nineValued);       // index = product

struct Comparison
{
    // Indexed by die number 1-3; entry 0 is unused.
    std::array<int, 4> Gewonnen{};
    std::array<int, 4> Pari{};
    std::array<int, 4> Verloren{};
    // Ratio tables of III, IV and V, indexed by the rounded ratio 0-10.
    std::array<std::array<int, 11>, 3> Quotient{};
};
Comparison compareDoubles();

// Rounds to the nearest whole number, exact halves to the even neighbour.
int roundHalfEven(double value);

} // namespace charts
