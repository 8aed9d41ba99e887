/*
 * Draws every number from one Mersenne Twister, seeded from the system at first use until
 * InitState reseeds it.
 */
#include "engine/core/Random.h"

#include <random>

namespace {
std::mt19937& Engine()
{
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
}  // namespace

void Random::InitState(std::uint32_t seed) { Engine().seed(seed); }

std::uint32_t Random::NextUInt() { return static_cast<std::uint32_t>(Engine()()); }

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) picks 0, 1 or 2.
    std::uniform_int_distribution<int> pick(minInclusive, maxExclusive - 1);
    return pick(Engine());
}

float Random::Range(float minInclusive, float maxInclusive)
{
    if (maxInclusive <= minInclusive) return minInclusive;
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value()
{
    return static_cast<float>(NextUInt() / 4294967295.0);
}
