#pragma once

#include "dice/dice.h"

#include <optional>
#include <string>
#include <string_view>

// The faces of the dice as people type and read them: six numbers per die ("1 2 5 6 7 9"), the
// three dice III, IV and V separated by "/".
namespace dice {

// The faces read from a text, or, when the text gives none, why not: one German sentence.
template <typename T> struct Read
{
    std::optional<T> value;
    std::string problem;
};

// Six whole numbers from 1 to 9, separated by blanks or commas, in any order; they come back in
// ascending order.
Read<Die> readDie(std::string_view text);
// Three dice as readDie reads them, separated by "/". A problem names the die it is about.
Read<Faces> readFaces(std::string_view text);

// "1 2 5 6 7 9"
std::string dieText(const Die &die);
// "1 2 5 6 7 9/1 3 4 5 8 9/2 3 4 6 7 8", as readFaces reads it.
std::string facesText(const Faces &faces);

// The names of the dice, by number: "III", "IV", "V" for 1-3, "tw_9" for the nine-valued die (0).
std::string_view dieName(int d);
// The number of the die with this name (as dieName writes it, in any case), or nothing.
std::optional<int> dieNumber(std::string_view name);

// Sums and counts of the faces, for a die's mean and spread.
double mean(const Die &die);
double spread(const Die &die); // the standard deviation of one throw

} // namespace dice
