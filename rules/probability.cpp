#include "rules/probability.h"

#include "dice/dice.h"
#include "rules/distributions.h"
#include "rules/rules.h"

#include <cmath>
#include <numeric>

namespace rules {

Fraction Fraction::reduced() const
{
    if (num == 0 || den == 0)
        return {0, 1};
    const std::int64_t g = std::gcd(num, den);
    return {num / g, den / g};
}

std::int64_t Distribution::count(int value) const
{
    const int i = value - first;
    return i >= 0 && i < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(i)] : 0;
}

Fraction Distribution::probability(int value) const
{
    return {count(value), total};
}

void Distribution::add(int value, std::int64_t n)
{
    if (counts.empty()) {
        first = value;
        counts.push_back(0);
    } else if (value < first) {
        counts.insert(counts.begin(), static_cast<std::size_t>(first - value), 0);
        first = value;
    } else if (value > last()) {
        counts.resize(static_cast<std::size_t>(value - first + 1), 0);
    }
    counts[static_cast<std::size_t>(value - first)] += n;
    total += n;
}

double Distribution::mean() const
{
    if (total == 0)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < counts.size(); ++i)
        sum += double(counts[i]) * (first + static_cast<int>(i));
    return sum / double(total);
}

double Distribution::standardDeviation() const
{
    if (total == 0)
        return 0.0;
    const double m = mean();
    double sum = 0.0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const double d = first + static_cast<int>(i) - m;
        sum += double(counts[i]) * d * d;
    }
    return std::sqrt(sum / double(total));
}

namespace {

Distribution fromTable(const std::vector<int> &table, std::int64_t total)
{
    Distribution d;
    d.counts.assign(table.begin(), table.end());
    d.total = total;
    return d;
}

} // namespace

Distribution randomThrow(const dice::Faces &faces, Rule3 rule, bool alle3, bool tripleNineRepeats)
{
    Distribution d;
    auto throwOnce = [&](int d1, int d2, int d3) {
        for (int s1 = 1; s1 <= dice::kFaceCount; ++s1)
            for (int s2 = 1; s2 <= dice::kFaceCount; ++s2)
                for (int s3 = 1; s3 <= dice::kFaceCount; ++s3) {
                    const int w1 = faces.value(d1, s1), w2 = faces.value(d2, s2),
                              w3 = faces.value(d3, s3);
                    if (tripleNineRepeats && isTripleNine(w1, w2, w3))
                        continue;
                    d.add(rule(w1, w2, w3));
                }
    };
    for (int d1 = 1; d1 <= dice::kDieCount; ++d1)
        for (int d2 = 1; d2 <= dice::kDieCount; ++d2) {
            if (alle3) {
                if (d2 != d1)
                    throwOnce(d1, d2, 6 - d1 - d2);
                continue;
            }
            for (int d3 = 1; d3 <= dice::kDieCount; ++d3)
                throwOnce(d1, d2, d3);
        }
    return d;
}

Distribution ninePairWalk(Rule2 rule)
{
    Distribution d;
    forEachNinePair([&](int f, int s) { d.add(rule(f, s)); });
    return d;
}

Distribution dicePairWalk(const dice::Faces &faces, Rule2 rule)
{
    Distribution d;
    forEachOrderedDicePair(faces, [&](int f, int s) { d.add(rule(f, s)); });
    return d;
}

Distribution nineTripleWalk(Rule3 rule, bool skipTripleNine)
{
    Distribution d;
    forEachNineTriple([&](int f, int s, int t) {
        if (!(skipTripleNine && isTripleNine(f, s, t)))
            d.add(rule(f, s, t));
    });
    return d;
}

Distribution diceTripleWalk(const dice::Faces &faces, Rule3 rule, bool skipTripleNine)
{
    Distribution d;
    forEachOrderedDiceTriple(faces, [&](int f, int s, int t) {
        if (!(skipTripleNine && isTripleNine(f, s, t)))
            d.add(rule(f, s, t));
    });
    return d;
}

Distribution freeWalk(int offset)
{
    Distribution d;
    forEachNinePair([&](int f, int s) { d.add(9 * f + s + offset); });
    return d;
}

Distribution replacementWalk(const dice::Faces &faces)
{
    constexpr std::int64_t k = Replacement::kThreshold;
    Distribution d;
    forEachOrderedDiceTriple(faces, [&](int f, int s, int t) {
        const int n = Zahl_0_99(f, s, t);
        if (Replacement::isListed(n)) {
            d.add(n, k - 1);
            d.add(Replacement::replacementFor(n / 10), 1);
        } else {
            d.add(n, k);
        }
    });
    return d;
}

Distribution plainHundredsWalk(const dice::Faces &faces)
{
    Distribution d;
    forEachOrderedDiceTriple(faces, [&](int f, int s, int t) { d.add(100 * f + 10 * s + t); });
    return d;
}

Distribution twoDiceSumDistribution(const dice::Faces &faces, int firstDie, int secondDie)
{
    return fromTable(twoDiceSums(faces, firstDie, secondDie),
                     dice::faceCount(firstDie) * dice::faceCount(secondDie));
}

Distribution threeDiceSumDistribution(const dice::Faces &faces, bool nineValued)
{
    const int n = nineValued ? dice::kNineFaces : dice::kFaceCount;
    return fromTable(threeDiceSums(faces, nineValued), n * n * n);
}

Distribution threeDiceProductDistribution(const dice::Faces &faces, bool nineValued)
{
    const int n = nineValued ? dice::kNineFaces : dice::kFaceCount;
    return fromTable(threeDiceProducts(faces, nineValued), n * n * n);
}

} // namespace rules
