#include "rules/distributions.h"

#include "dice/dice.h"

#include <cmath>

namespace rules {

namespace {

// Every face triple of III, IV and V (first die outermost), or of three nine-valued dice.
template <typename F> void forEachTriple(bool nineValued, F &&visit)
{
    const int faces = nineValued ? dice::kNineFaces : dice::kFaceCount;
    auto value = [nineValued](int die, int face) {
        return dice::faceValue(nineValued ? dice::kNineValued : die, face);
    };
    for (int a = 1; a <= faces; ++a)
        for (int b = 1; b <= faces; ++b)
            for (int c = 1; c <= faces; ++c)
                visit(value(1, a), value(2, b), value(3, c));
}

} // namespace

std::vector<int> twoDiceSums(int firstDie, int secondDie)
{
    std::vector<int> Summen(21, 0);
    for (int a = 1; a <= dice::faceCount(firstDie); ++a)
        for (int b = 1; b <= dice::faceCount(secondDie); ++b)
            ++Summen[dice::faceValue(firstDie, a) + dice::faceValue(secondDie, b)];
    return Summen;
}

std::vector<int> threeDiceSums(bool nineValued)
{
    std::vector<int> Summen(31, 0);
    forEachTriple(nineValued, [&](int x, int y, int z) { ++Summen[x + y + z]; });
    return Summen;
}

std::vector<int> threeDiceProducts(bool nineValued)
{
    std::vector<int> Produkte(nineValued ? 751 : 651, 0);
    forEachTriple(nineValued, [&](int x, int y, int z) { ++Produkte[x * y * z]; });
    return Produkte;
}

int roundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double fraction = value - lower;
    int result = static_cast<int>(lower);
    if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0))
        ++result;
    return result;
}

Comparison compareDoubles()
{
    Comparison c;
    for (int i = 1; i <= dice::kFaceCount; ++i)
        for (int j = 1; j <= dice::kFaceCount; ++j)
            for (int k = 1; k <= dice::kFaceCount; ++k) {
                // Die compared, and the two others, for III, IV and V in turn.
                const std::array<std::array<int, 3>, 3> xyz{{
                    {dice::Augenzahl(1, i), dice::Augenzahl(2, j), dice::Augenzahl(3, k)},
                    {dice::Augenzahl(2, i), dice::Augenzahl(1, j), dice::Augenzahl(3, k)},
                    {dice::Augenzahl(3, i), dice::Augenzahl(2, j), dice::Augenzahl(1, k)},
                }};
                for (int d = 1; d <= 3; ++d) {
                    const auto [x, y, z] = xyz[d - 1];
                    if (2 * x > y + z)
                        ++c.doubled[d].wins;
                    if (2 * x == y + z)
                        ++c.doubled[d].draws;
                    if (2 * x < y + z)
                        ++c.doubled[d].losses;
                }
                for (int d = 1; d <= 3; ++d) {
                    const auto [x, y, z] = xyz[d - 1];
                    ++c.Quotient[d - 1][roundHalfEven(2.0 * x / (y + z))];
                }
            }
    return c;
}

} // namespace rules
