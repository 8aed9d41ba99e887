#pragma once
#include <climits>
#include <cmath>
#include <cstdint>

// Counters kept in the settings store (launches, advertisements shown, seconds
// played) stop at the largest int instead of overflowing: a count that high
// has no further meaning, and wrapping to a negative one would read as a
// first launch or an empty history. A negative count (a damaged store) counts
// on from where it is.
class StoredCounter {
public:
    static constexpr int Limit = INT_MAX;

    static constexpr int Add(int count, std::int64_t step)
    {
        const std::int64_t sum = static_cast<std::int64_t>(count) + step;
        if (sum > Limit) return Limit;
        if (sum < INT_MIN) return INT_MIN;
        return static_cast<int>(sum);
    }

    // Whole seconds of a running total, without the fraction; past the limit it stays at the limit.
    static int FromSeconds(double seconds)
    {
        if (std::isnan(seconds)) return 0;
        if (seconds >= static_cast<double>(Limit)) return Limit;
        if (seconds <= static_cast<double>(INT_MIN)) return INT_MIN;
        return static_cast<int>(seconds);
    }
};
