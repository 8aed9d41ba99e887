#pragma once
#include <cstdint>

// The engine's seedable random source (one per process, main thread only).
class Random {
public:
    static void InitState(std::uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);        // min when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float Value();                                          // 0 to 1 inclusive
    static std::uint32_t NextUInt();
};
