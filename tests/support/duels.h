#pragma once

// What the duel tests share: the sets of faces they throw, written out, and the exact tally of
// two dice enumerated face by face, independent of the program's own tables.

#include "dice/dice.h"

#include <array>
#include <map>
#include <vector>

namespace support {

using Faces = std::array<std::array<int, 6>, 3>;

// The program's own dice; a set whose circle III → IV → V → III at one throw each turns round
// at two; three plain dice, equally strong.
inline const Faces kOwn{{{1, 2, 5, 6, 7, 9}, {1, 3, 4, 5, 8, 9}, {2, 3, 4, 6, 7, 8}}};
inline const Faces kTurning{{{4, 4, 4, 4, 4, 9}, {2, 2, 2, 7, 7, 7}, {1, 5, 5, 5, 5, 5}}};
inline const Faces kPlain{{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}};

inline dice::Faces toFaces(const Faces &f)
{
    dice::Faces faces;
    for (std::size_t d = 0; d < 3; ++d)
        for (std::size_t s = 0; s < 6; ++s)
            faces.dice[d][s] = std::uint8_t(f[d][s]);
    return faces;
}

// The faces of die d: 0 is the nine-valued die.
inline std::vector<int> facesOf(const Faces &f, int d)
{
    if (d == 0)
        return {1, 2, 3, 4, 5, 6, 7, 8, 9};
    return {f[std::size_t(d - 1)].begin(), f[std::size_t(d - 1)].end()};
}

// How many ways each sum of `throws` throws comes out, enumerated face by face.
inline std::map<int, long long> sums(const std::vector<int> &faces, int throws)
{
    std::map<int, long long> ways{{0, 1}};
    for (int t = 0; t < throws; ++t) {
        std::map<int, long long> next;
        for (const auto &[sum, n] : ways)
            for (const int face : faces)
                next[sum + face] += n;
        ways = next;
    }
    return ways;
}

// Wins, draws and losses of die a against die b, each summing `throws` throws.
struct Exact
{
    long long wins = 0, draws = 0, losses = 0;
};
inline Exact enumerate(const Faces &f, int a, int b, int throws)
{
    Exact e;
    for (const auto &[x, i] : sums(facesOf(f, a), throws))
        for (const auto &[y, j] : sums(facesOf(f, b), throws))
            (x > y ? e.wins : x == y ? e.draws : e.losses) += i * j;
    return e;
}

} // namespace support
