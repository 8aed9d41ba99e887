/*
 * Returns one generator by reference, so successive draws continue a single sequence.
 */
#include "src/core/SystemExtends.h"

#include "engine/core/Clock.h"

std::mt19937& SystemExtends::Rng()
{
    static std::mt19937 rng(static_cast<std::mt19937::result_type>(Clock::UtcNow().time_since_epoch().count()));
    return rng;
}
