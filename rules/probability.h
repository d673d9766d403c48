#pragma once

#include "dice/dice.h"

#include <cstdint>
#include <vector>

// Exact probabilities: how often each number comes out of a set of equally likely outcomes.
namespace rules {

struct Fraction
{
    std::int64_t num = 0;
    std::int64_t den = 1;

    // In lowest terms; 0 is 0/1.
    Fraction reduced() const;
    double value() const { return den ? double(num) / double(den) : 0.0; }
    bool operator==(const Fraction &) const = default; // term by term: compare reduced()
};

// `counts[i]` of `total` equally likely outcomes give the value `first + i`.
struct Distribution
{
    int first = 0;
    std::vector<std::int64_t> counts;
    std::int64_t total = 0;

    std::int64_t count(int value) const;
    // count(value) / total, not reduced.
    Fraction probability(int value) const;
    int last() const { return first + static_cast<int>(counts.size()) - 1; }
    // Counts n more outcomes giving `value`, widening the range as needed; total grows too.
    void add(int value, std::int64_t n = 1);
    double mean() const;
    double standardDeviation() const;

    bool operator==(const Distribution &) const = default;
};

using Rule2 = int (*)(int, int);
using Rule3 = int (*)(int, int, int);

// One random throw as the random runs draw it: without all dice each of the three throws picks
// its die and face freely (5832 outcomes); with all dice the first die is free, the second one of
// the two others, the third the one left (1296). When the rule repeats a throw of three 9s, that
// throw is no outcome.
Distribution randomThrow(const dice::Faces &faces, Rule3 rule, bool alle3, bool tripleNineRepeats);

// One iteration of a systematic run: every combination its walk visits once.
Distribution ninePairWalk(Rule2 rule);                           // 81 pairs of values 1-9
Distribution dicePairWalk(const dice::Faces &faces, Rule2 rule); // 216: six orders, 36 faces
Distribution nineTripleWalk(Rule3 rule, bool skipTripleNine);    // 729 (728) triples
// 1296: six orders, 216 faces; the throws 9, 9, 9 left out when the rule passes them over.
Distribution diceTripleWalk(const dice::Faces &faces, Rule3 rule, bool skipTripleNine);
// "10-90-Allgem.": 9 * first + second + offset over the 81 pairs.
Distribution freeWalk(int offset);
// The 0-107 system with all dice in the long run: of each listed number six of seven
// occurrences stay, the seventh counts as its block's new number.
Distribution replacementWalk(const dice::Faces &faces);
// "100-900-System" with all dice: the three values read plainly as a three-digit number.
Distribution plainHundredsWalk(const dice::Faces &faces);

// The charts: sums of two dice (0 is the nine-valued die), sums and products of three.
Distribution twoDiceSumDistribution(const dice::Faces &faces, int firstDie, int secondDie);
Distribution threeDiceSumDistribution(const dice::Faces &faces, bool nineValued);
Distribution threeDiceProductDistribution(const dice::Faces &faces, bool nineValued);

} // namespace rules
