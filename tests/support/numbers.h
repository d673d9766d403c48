#pragma once

// Figures the tests check against, written down from the dice themselves, independently of the
// program's code.

#include <vector>

namespace expected {

inline std::vector<int> range(int first, int last)
{
    std::vector<int> r;
    for (int n = first; n <= last; ++n)
        r.push_back(n);
    return r;
}

inline std::vector<int> operator+(std::vector<int> a, const std::vector<int> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The 1296 combinations of three different dice in the six orders, from the face table itself.
template <typename F> void alle3Combinations(F &&visit)
{
    const int faces[3][6] = {{1, 2, 5, 6, 7, 9}, {1, 3, 4, 5, 8, 9}, {2, 3, 4, 6, 7, 8}};
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto &o : orders)
        for (int a : faces[o[0]])
            for (int b : faces[o[1]])
                for (int c : faces[o[2]])
                    visit(a, b, c);
}

// Numbers of the 10-90 and 0-80 rules whose two values come from the same pair of dice: 12 of
// the 1296 all-dice combinations instead of 18.
inline const std::vector<int> kSameClass1090{10, 11, 15, 19, 22, 26, 27, 33, 34, 38, 43, 44, 48, 50,
                                             51, 55, 59, 62, 66, 67, 72, 76, 77, 83, 84, 88, 90};
inline const std::vector<int> kSameClass080{0,  3,  4,  8,  10, 11, 15, 19, 22, 26, 27, 33, 34, 38,
                                            43, 44, 48, 50, 51, 55, 59, 62, 66, 67, 72, 76, 77};
// The all-dice numbers of the 0-90 and 0-99 rules that come 12 times per 1296.
inline const std::vector<int> kTwelve090 =
    range(1, 11) + std::vector<int>{15, 19, 22, 26, 27, 33, 34, 38, 43, 44, 48, 50, 51,
                                    55, 59, 62, 66, 67, 72, 76, 77, 83, 84, 88, 90};
inline const std::vector<int> kTwelve099 =
    range(1, 11) + std::vector<int>{15, 19, 20, 22, 26, 27, 30, 33, 34, 38, 40, 43,
                                    44, 48, 50, 51, 55, 59, 60, 62, 66, 67, 70, 72,
                                    76, 77, 80, 83, 84, 88, 90, 91, 95, 99};
// The nine-valued numbers of the 0-99 rule that come 8 times per 729 (0 comes 9 times).
inline const std::vector<int> kEight099 =
    range(1, 11) + std::vector<int>{20, 22, 30, 33, 40, 44, 50, 55, 60, 66, 70, 77, 80, 88, 90, 99};

} // namespace expected
