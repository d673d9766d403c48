#include "dice/faces.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>

namespace dice {

namespace {

bool isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == ';';
}

// A word as a refusal quotes it: a pasted page would make the message, and the dialog showing
// it, as wide as the page. At most kQuoted characters, cut between characters, never inside one.
std::string shortened(std::string_view word)
{
    constexpr std::size_t kQuoted = 20;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < word.size(); ++at) {
        if ((static_cast<unsigned char>(word[at]) & 0xC0) == 0x80)
            continue; // a continuation byte of the character before
        if (characters++ == kQuoted)
            return std::string(word.substr(0, at)) + "…";
    }
    return std::string(word);
}

} // namespace

Read<Die> readDie(std::string_view text)
{
    Die die{};
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isSeparator(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        const std::string_view word = text.substr(i, end - i);
        i = end;
        if (word.size() != 1 || word[0] < '1' || word[0] > '9')
            return {std::nullopt, "„" + shortened(word) + "“ ist keine Zahl von 1 bis 9."};
        if (count == kFaceCount)
            return {std::nullopt, "mehr als sechs Zahlen; ein Würfel hat sechs Seiten."};
        die[count++] = static_cast<std::uint8_t>(word[0] - '0');
    }
    if (count == 0)
        return {std::nullopt, "keine Zahlen; ein Würfel braucht sechs Zahlen von 1 bis 9."};
    if (count < kFaceCount)
        return {std::nullopt, "nur " + std::to_string(count) + (count == 1 ? " Zahl" : " Zahlen") +
                                  "; ein Würfel braucht sechs Zahlen von 1 bis 9."};
    std::sort(die.begin(), die.end());
    return {die, {}};
}

Read<Faces> readFaces(std::string_view text)
{
    Faces faces{};
    int d = 0;
    while (true) {
        const std::size_t slash = text.find('/');
        const std::string_view part = text.substr(0, slash);
        if (d == kDieCount)
            return {std::nullopt, "mehr als drei Würfel; erwartet werden III, IV und V, getrennt "
                                  "durch „/“."};
        const Read<Die> die = readDie(part);
        ++d;
        if (!die.value)
            return {std::nullopt, std::string(dieName(d)) + ": " + die.problem};
        faces.dice[std::size_t(d - 1)] = *die.value;
        if (slash == std::string_view::npos)
            break;
        text.remove_prefix(slash + 1);
    }
    if (d < kDieCount)
        return {std::nullopt, "nur " + std::to_string(d) +
                                  " Würfel; erwartet werden III, IV und V, getrennt durch „/“."};
    return {faces, {}};
}

std::string dieText(const Die &die)
{
    std::string text;
    for (const std::uint8_t v : die) {
        if (!text.empty())
            text += ' ';
        text += char('0' + v);
    }
    return text;
}

std::string facesText(const Faces &faces)
{
    return dieText(faces.dice[0]) + '/' + dieText(faces.dice[1]) + '/' + dieText(faces.dice[2]);
}

std::string_view dieName(int d)
{
    static constexpr std::string_view kNames[] = {"tw_9", "III", "IV", "V"};
    return d >= kNineValued && d <= kDieCount ? kNames[d] : std::string_view{};
}

std::optional<int> dieNumber(std::string_view name)
{
    for (int d = kNineValued; d <= kDieCount; ++d) {
        const std::string_view known = dieName(d);
        if (name.size() == known.size() &&
            std::equal(name.begin(), name.end(), known.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return d;
    }
    return std::nullopt;
}

double mean(const Die &die)
{
    return std::accumulate(die.begin(), die.end(), 0.0) / kFaceCount;
}

double spread(const Die &die)
{
    const double m = mean(die);
    double sum = 0;
    for (const std::uint8_t v : die)
        sum += (v - m) * (v - m);
    return std::sqrt(sum / kFaceCount);
}

} // namespace dice
