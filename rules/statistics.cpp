#include "rules/statistics.h"

#include "dice/dice.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>
#include <mutex>
#include <numeric>
#include <random>

namespace rules {

namespace {

// Which group each value falls in, neighbours pooled until a group expects five.
struct Grouping
{
    int from = 0;
    std::vector<int> groupOf; // of the values from, from + 1, …; -1: the value cannot come
    std::vector<std::int64_t> weights; // each group's outcomes of exact.total
    int group(int value) const
    {
        const int i = value - from;
        return i >= 0 && i < int(groupOf.size()) ? groupOf[std::size_t(i)] : -1;
    }
};

// Pools on the exact fractions: a group of w outcomes in `total` expects n·w/total, which is at
// least five exactly when w ≥ ⌈5·total / n⌉. (Adding the expectations up as doubles leaves six
// cells of 30/36 at 4,999999999999999 and the group open.)
Grouping groupValues(int from, int to, const Distribution &exact, std::int64_t n)
{
    constexpr std::int64_t kLeastExpected = 5;
    Grouping grouping;
    grouping.from = from;
    grouping.groupOf.assign(std::size_t(to - from + 1), -1);
    const std::int64_t enough =
        n > 0 ? (kLeastExpected * exact.total + n - 1) / n : exact.total + 1;
    std::int64_t open = 0;
    std::vector<int> openValues;
    for (int v = from; v <= to; ++v) {
        const std::int64_t w = exact.count(v);
        if (w == 0)
            continue;
        open += w;
        openValues.push_back(v);
        if (open >= enough) {
            for (const int u : openValues)
                grouping.groupOf[std::size_t(u - from)] = int(grouping.weights.size());
            grouping.weights.push_back(open);
            open = 0;
            openValues.clear();
        }
    }
    if (!openValues.empty()) { // the rest expects less than five: it joins the last group
        if (grouping.weights.empty())
            grouping.weights.push_back(0);
        for (const int u : openValues)
            grouping.groupOf[std::size_t(u - from)] = int(grouping.weights.size()) - 1;
        grouping.weights.back() += open;
    }
    return grouping;
}

double pearson(const std::vector<double> &observed, const std::vector<double> &expected)
{
    double sum = 0;
    for (std::size_t g = 0; g < observed.size(); ++g)
        sum += (observed[g] - expected[g]) * (observed[g] - expected[g]) / expected[g];
    return sum;
}

// The test's figures and grouping, before p.
struct Fit
{
    ChiSquare result;
    Grouping grouping;
    std::vector<double> expected;
    std::int64_t n = 0; // the possible numbers counted
};

std::optional<Fit> fitOf(int first, const std::vector<std::int64_t> &counts,
                         const Distribution &exact)
{
    if (exact.total == 0 || counts.empty())
        return std::nullopt;
    Fit fit;
    for (std::size_t i = 0; i < counts.size(); ++i)
        (exact.count(first + int(i)) ? fit.n : fit.result.impossible) += counts[i];
    if (fit.n == 0 && fit.result.impossible == 0)
        return std::nullopt;
    const int from = std::min(first, exact.first);
    const int to = std::max(first + int(counts.size()) - 1, exact.last());
    fit.grouping = groupValues(from, to, exact, fit.n);
    const std::size_t groups = fit.grouping.weights.size();
    if (groups < 2) {
        if (fit.result.impossible == 0)
            return std::nullopt;
        // Too few possible numbers for a test, but the impossible ones decide anyway.
        fit.result.pValue = 0;
        return fit;
    }
    std::vector<double> observed(groups, 0.0);
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (const int g = fit.grouping.group(first + int(i)); g >= 0)
            observed[std::size_t(g)] += double(counts[i]);
    for (const std::int64_t w : fit.grouping.weights)
        fit.expected.push_back(double(fit.n) * double(w) / double(exact.total));
    fit.result.statistic = pearson(observed, fit.expected);
    fit.result.degreesOfFreedom = int(groups) - 1;
    return fit;
}

// Lower triangle L with L·Lᵀ = a, for a symmetric positive semidefinite a (a column without
// variance of its own is left zero).
std::vector<std::vector<double>> cholesky(const std::vector<std::vector<double>> &a)
{
    const std::size_t m = a.size();
    std::vector<std::vector<double>> l(m, std::vector<double>(m, 0.0));
    for (std::size_t j = 0; j < m; ++j) {
        double d = a[j][j];
        for (std::size_t k = 0; k < j; ++k)
            d -= l[j][k] * l[j][k];
        if (d <= 1e-12 * std::max(1.0, a[j][j]))
            continue;
        l[j][j] = std::sqrt(d);
        for (std::size_t i = j + 1; i < m; ++i) {
            double s = a[i][j];
            for (std::size_t k = 0; k < j; ++k)
                s -= l[i][k] * l[j][k];
            l[i][j] = s / l[j][j];
        }
    }
    return l;
}

// Up to this many throws a simulated class throws each of them.
constexpr std::int64_t kThrowByThrow = 500;

// Each part's chance of each group, as outcomes up to each group (for drawing) and as shares.
struct Part
{
    std::vector<std::int64_t> upTo;
    std::vector<double> share;
    std::int64_t total = 0, throws = 0;
};

// The χ² of `classes` classes, each throwing every part anew, sorted.
std::vector<double> simulateClasses(const Fit &fit, const std::vector<Part> &parts,
                                    std::int64_t throws, int classes, std::uint64_t seed)
{
    const std::size_t groups = fit.expected.size();
    std::mt19937_64 engine(seed);
    std::vector<double> observed(groups), statistics;
    statistics.reserve(std::size_t(classes));
    if (throws <= kThrowByThrow) {
        for (int c = 0; c < classes; ++c) {
            std::fill(observed.begin(), observed.end(), 0.0);
            for (const Part &part : parts)
                for (std::int64_t t = 0; t < part.throws; ++t) {
                    // An outcome of the part's `total`, all alike (the modulo's bias is below
                    // total / 2⁶⁴), and the group it lies in.
                    const auto outcome = std::int64_t(engine() % std::uint64_t(part.total));
                    const auto g = std::upper_bound(part.upTo.begin(), part.upTo.end(), outcome) -
                                   part.upTo.begin();
                    observed[std::size_t(g)] += 1;
                }
            statistics.push_back(pearson(observed, fit.expected));
        }
    } else {
        // The groups but the last (which the others fix), with the spread the parts give them.
        const std::size_t m = groups - 1;
        std::vector<std::vector<double>> covariance(m, std::vector<double>(m, 0.0));
        for (const Part &part : parts)
            for (std::size_t g = 0; g < m; ++g)
                for (std::size_t h = 0; h < m; ++h)
                    covariance[g][h] += double(part.throws) * ((g == h ? part.share[g] : 0.0) -
                                                               part.share[g] * part.share[h]);
        const std::vector<std::vector<double>> l = cholesky(covariance);
        std::normal_distribution<double> normal;
        std::vector<double> z(m);
        for (int c = 0; c < classes; ++c) {
            for (double &x : z)
                x = normal(engine);
            double rest = 0;
            for (std::size_t g = 0; g < m; ++g) {
                double d = 0;
                for (std::size_t k = 0; k <= g; ++k)
                    d += l[g][k] * z[k];
                observed[g] = fit.expected[g] + d;
                rest += d;
            }
            observed[m] = fit.expected[m] - rest;
            statistics.push_back(pearson(observed, fit.expected));
        }
    }
    std::sort(statistics.begin(), statistics.end());
    return statistics;
}

} // namespace

std::optional<ChiSquare> chiSquareTest(int first, const std::vector<std::int64_t> &counts,
                                       const Distribution &exact)
{
    std::optional<Fit> fit = fitOf(first, counts, exact);
    if (!fit)
        return std::nullopt;
    if (fit->result.degreesOfFreedom > 0) {
        const boost::math::chi_squared_distribution<double> chi2(fit->result.degreesOfFreedom);
        fit->result.pValue = boost::math::cdf(boost::math::complement(chi2, fit->result.statistic));
    }
    return fit->result;
}

std::optional<ChiSquare> chiSquareTest(int first, const std::vector<std::int64_t> &counts,
                                       const Distribution &exact,
                                       const std::vector<Stratum> &strata, int classes,
                                       std::uint64_t seed)
{
    std::optional<Fit> fit = fitOf(first, counts, exact);
    if (!fit || fit->result.degreesOfFreedom == 0 || classes < 1)
        return fit ? std::optional<ChiSquare>(fit->result) : std::nullopt;
    const std::size_t groups = fit->grouping.weights.size();

    std::vector<Part> parts;
    std::int64_t throws = 0;
    for (const Stratum &s : strata) {
        if (s.throws <= 0 || s.chances.total <= 0)
            continue;
        Part part{std::vector<std::int64_t>(groups, 0), std::vector<double>(groups, 0.0),
                  s.chances.total, s.throws};
        for (int v = s.chances.first; v <= s.chances.last(); ++v)
            if (const int g = fit->grouping.group(v); g >= 0)
                part.upTo[std::size_t(g)] += s.chances.count(v);
        for (std::size_t g = 0; g < groups; ++g)
            part.share[g] = double(part.upTo[g]) / double(part.total);
        std::partial_sum(part.upTo.begin(), part.upTo.end(), part.upTo.begin());
        throws += s.throws;
        parts.push_back(std::move(part));
    }

    // The χ² of classes thrown by these parts does not depend on the counts tested: it is
    // simulated once for the parts and groups, and the class and its simulation (and every
    // refresh until the rows change) are set against the same simulated classes.
    struct Simulated
    {
        std::vector<Stratum> strata;
        std::vector<int> groupOf;
        std::vector<double> expected;
        int classes = 0;
        std::uint64_t seed = 0;
        std::vector<double> statistics; // sorted
    };
    static std::mutex guard;
    static Simulated last;
    const std::lock_guard<std::mutex> lock(guard);
    if (last.strata != strata || last.groupOf != fit->grouping.groupOf ||
        last.expected != fit->expected || last.classes != classes || last.seed != seed ||
        last.statistics.empty())
        last = {strata,        fit->grouping.groupOf,
                fit->expected, classes,
                seed,          simulateClasses(*fit, parts, throws, classes, seed)};
    // Ties count as reached.
    const double counted = fit->result.statistic * (1 - 1e-12);
    const auto reached = last.statistics.end() -
                         std::lower_bound(last.statistics.begin(), last.statistics.end(), counted);
    fit->result.pValue = double(reached + 1) / double(classes + 1);
    fit->result.simulatedClasses = classes;
    return fit->result;
}

Distribution sumOfThrows(const dice::Faces &faces, int die, int throws)
{
    Distribution sum;
    sum.add(0);
    const int n = dice::faceCount(die);
    for (int t = 0; t < throws; ++t) {
        Distribution next;
        for (int s = sum.first; s <= sum.last(); ++s)
            for (int f = 1; f <= n; ++f) {
                const int value = dice::faceValue(faces, die, f);
                if (sum.count(s))
                    next.add(s + value, sum.count(s));
            }
        sum = next;
    }
    return sum;
}

std::vector<Duel> duels(const dice::Faces &faces, int throws)
{
    constexpr std::array<int, 4> kDice{1, 2, 3, 0};
    std::vector<Duel> result;
    for (const int a : kDice) {
        const Distribution mine = sumOfThrows(faces, a, throws);
        for (const int b : kDice) {
            if (a == b)
                continue;
            const Distribution theirs = sumOfThrows(faces, b, throws);
            Duel duel{{}, a, b};
            for (int s = mine.first; s <= mine.last(); ++s)
                for (int t = theirs.first; t <= theirs.last(); ++t) {
                    const std::int64_t ways = mine.count(s) * theirs.count(t);
                    (s > t ? duel.wins : s == t ? duel.draws : duel.losses) += ways;
                }
            result.push_back(duel);
        }
    }
    return result;
}

std::optional<std::vector<int>> beatingCircle(const std::vector<Duel> &duels)
{
    auto beats = [&](int a, int b) {
        for (const Duel &d : duels)
            if (d.die == a && d.opponent == b)
                return d.wins > d.losses;
        return false;
    };
    std::vector<int> dice;
    for (const Duel &d : duels)
        if (std::find(dice.begin(), dice.end(), d.die) == dice.end())
            dice.push_back(d.die);
    for (const int a : dice)
        for (const int b : dice)
            for (const int c : dice)
                if (a != b && b != c && a != c && beats(a, b) && beats(b, c) && beats(c, a) &&
                    a == std::min({a, b, c}))
                    return std::vector<int>{a, b, c};
    // A tournament without a circle of three has none at all; with draws, look for four.
    for (const int a : dice)
        for (const int b : dice)
            for (const int c : dice)
                for (const int d : dice)
                    if (a != b && a != c && a != d && b != c && b != d && c != d && beats(a, b) &&
                        beats(b, c) && beats(c, d) && beats(d, a))
                        return std::vector<int>{a, b, c, d};
    return std::nullopt;
}

std::optional<std::int64_t> decidedDuelsToShow(std::int64_t wins, std::int64_t losses)
{
    if (wins == losses || wins == 0 || losses == 0)
        return std::nullopt;
    const double w = double(wins), l = double(losses);
    return std::int64_t(std::floor(1.96 * 1.96 * 4.0 * w * l / ((w - l) * (w - l)))) + 1;
}

} // namespace rules
