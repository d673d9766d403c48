#include "dice/random.h"

#include "dice/dice.h"

#include <chrono>
#include <cmath>

namespace dice {

std::uint64_t SeededRandom::entropySeed()
{
    std::random_device device;
    const auto clock = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    const std::uint32_t high = device();
    return mixSeed(clock, high, device());
}

std::uint64_t SeededRandom::mixSeed(std::uint64_t clockTicks, std::uint32_t high, std::uint32_t low)
{
    return clockTicks ^ ((std::uint64_t{high} << 32) | low);
}

namespace {

int drawDie(RandomSource &random)
{
    return static_cast<int>(std::floor(3.0 * random.next() + 1.0));
}
} // namespace

int drawFace(RandomSource &random)
{
    return static_cast<int>(std::floor(6.0 * random.next() + 1.0));
}

void Zufallswurf(RandomSource &random, const Faces &faces, bool alle_3, Throw &Wurf, Drawn *drawn)
{
    const int d1 = drawDie(random);
    int d2 = drawDie(random);
    const int d3 = drawDie(random);
    const int s1 = drawFace(random);
    const int s2 = drawFace(random);
    const int s3 = drawFace(random);

    if (alle_3) {
        Wurf[1] = static_cast<std::int16_t>(Augenzahl(faces, d1, s1));
        // The second die is always drawn anew, at least once, until it differs from the first.
        do {
            d2 = drawDie(random);
        } while (d2 == d1);
        Wurf[2] = static_cast<std::int16_t>(Augenzahl(faces, d2, s2));
        Wurf[3] = static_cast<std::int16_t>(Augenzahl(faces, 6 - d1 - d2, s3));
    } else {
        Wurf[1] = static_cast<std::int16_t>(Augenzahl(faces, d1, s1));
        Wurf[2] = static_cast<std::int16_t>(Augenzahl(faces, d2, s2));
        Wurf[3] = static_cast<std::int16_t>(Augenzahl(faces, d3, s3));
    }
    if (drawn) {
        const int third = alle_3 ? 6 - d1 - d2 : d3;
        drawn->die = {0, std::int8_t(d1), std::int8_t(d2), std::int8_t(third)};
        drawn->face = {0, std::int8_t(s1), std::int8_t(s2), std::int8_t(s3)};
    }
}

} // namespace dice
