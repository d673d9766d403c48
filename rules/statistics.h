#pragma once

#include "rules/distributions.h"
#include "rules/probability.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace rules {

// Pearson's goodness of fit of counted numbers against their exact chances.
struct ChiSquare
{
    // Of the numbers that can come: numbers the chances rule out are left out of the groups.
    double statistic = 0;
    int degreesOfFreedom = 0;
    double pValue = 1;
    // Numbers counted that the exact chances rule out. The counts then cannot fit at all, whatever
    // the χ² of the possible numbers says: `verdictP()` is 0.
    std::int64_t impossible = 0;
    // p was found by simulating this many classes that threw as the counted one did; 0: p is the
    // tail of the χ² distribution.
    int simulatedClasses = 0;

    double verdictP() const { return impossible ? 0.0 : pValue; }
    bool operator==(const ChiSquare &) const = default;
};

// `counts[i]` is how often `first + i` was counted. Neighbouring numbers are merged, on the exact
// fractions, until each group expects at least five; with fewer than two groups there is no test.
std::optional<ChiSquare> chiSquareTest(int first, const std::vector<std::int64_t> &counts,
                                       const Distribution &exact);

// Part of a count thrown with dice of its own: `throws` numbers, each drawn from `chances`.
struct Stratum
{
    Distribution chances;
    std::int64_t throws = 0;
    bool operator==(const Stratum &) const = default;
};

// How many classes the p of counts of unlike parts is simulated with.
inline constexpr int kSimulatedClasses = 10'000;

// The same test for counts that are the sum of unlike parts (rows of different dice), whose
// `exact` is the parts' chances weighted by their throws. Such sums spread less than one
// multinomial of `exact`, so the χ² distribution would give too large a p: p is instead the share
// of `classes` simulated classes, each throwing every part anew (seeded, so the same counts always
// get the same p), whose χ² reaches the counted one. Up to a few thousand throws each throw is
// simulated; beyond, the parts' normal limit, which has the same mean and spread of every group.
std::optional<ChiSquare> chiSquareTest(int first, const std::vector<std::int64_t> &counts,
                                       const Distribution &exact,
                                       const std::vector<Stratum> &strata,
                                       int classes = kSimulatedClasses, std::uint64_t seed = 1);

// Wins, draws and losses of one die against another, over every outcome of both.
struct Duel : Tally
{
    int die = 0, opponent = 0; // 0: the nine-valued die, 1-3: III, IV, V
};

// The least number of decided duels (no "pari") after which the 95 % band around the exact
// share of wins among them lies wholly on one side of 50 %, for w wins and l losses over every
// outcome: n > 1,96² · q(1−q)/(q−½)² with q = w/(w+l), which is 1,96² · 4wl/(w−l)². None for
// dice equally strong, or when one side never wins, where no band is needed.
std::optional<std::int64_t> decidedDuelsToShow(std::int64_t wins, std::int64_t losses);

// The sum of `throws` throws of one die with these faces (0: the nine-valued die).
Distribution sumOfThrows(const dice::Faces &faces, int die, int throws);
// Every ordered pair of the dice III, IV, V with these faces and the nine-valued die, each
// summing `throws` throws: III-IV, III-V, III-tw_9, IV-III, ...
std::vector<Duel> duels(const dice::Faces &faces, int throws);

// Die a beats die b when it wins more often than it loses. Returns dice that beat each other
// round in a circle (a beats b, b beats c, ..., the last beats a), the shortest such circle, or
// nothing when the dice can be put in an order in which each beats every one after it.
std::optional<std::vector<int>> beatingCircle(const std::vector<Duel> &duels);

} // namespace rules
