#pragma once

#include "dice/dice.h"

#include <array>
#include <cstdint>
#include <random>

namespace dice {

// A source of reals uniform on [0, 1). Throws only ever see this interface, so tests can
// script the exact sequence of draws.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

// One generator for the life of the window, seeded once. Reseeding before every throw would make
// all throws within one clock tick equal; a single well-seeded engine keeps them independent.
class SeededRandom final : public RandomSource
{
public:
    explicit SeededRandom(std::uint64_t seed) : m_engine(seed) {}
    // Seed from the clock and the system's random device.
    static std::uint64_t entropySeed();
    // How entropySeed() mixes the clock's ticks with two words of the random device: the words
    // make the upper and the lower half of 64 bits, laid over the ticks.
    static std::uint64_t mixSeed(std::uint64_t clockTicks, std::uint32_t high, std::uint32_t low);

    double next() override
    {
        // The top 53 bits make a double with every value equally likely and never 1.0.
        return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
    }

private:
    std::mt19937_64 m_engine;
};

// The values of the first, second and third throw; index 0 is never read.
using Throw = std::array<std::int16_t, 4>;

// Which die each throw took and which of its faces came up (1-3 and 1-6; index 0 unused).
struct Drawn
{
    std::array<std::int8_t, 4> die{};
    std::array<std::int8_t, 4> face{};
};

// One face of a die, 1-6, each alike: one draw.
int drawFace(RandomSource &random);

// Throws the three dice with these faces once: with alle_3 each special die once, otherwise each
// throw picks its die freely. Writes Wurf[1..3], and into `drawn`, when given, the dice and faces
// behind them.
void Zufallswurf(RandomSource &random, const Faces &faces, bool alle_3, Throw &Wurf,
                 Drawn *drawn = nullptr);

} // namespace dice
