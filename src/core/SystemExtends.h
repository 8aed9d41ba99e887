#pragma once
#include "engine/core/Event.h"

#include <cstddef>
#include <functional>
#include <random>
#include <utility>
#include <vector>

// Callback and list helpers used all over the game.
class SystemExtends {
public:
    // Calls the callback with the arguments when it is set; an empty one is
    // no error. Covers callbacks of no to four arguments (and more).
    template <typename... Params, typename... Args>
    static void SafeInvoke(const std::function<void(Params...)>& callback, Args&&... args)
    {
        if (callback) callback(std::forward<Args>(args)...);
    }

    // A multicast callback calls its listeners in the order they subscribed,
    // and nobody when nobody listens.
    template <typename... Params, typename... Args>
    static void SafeInvoke(const Event<Params...>& callback, Args&&... args)
    {
        callback.Invoke(std::forward<Args>(args)...);
    }

    // Fisher-Yates from the end, in place, drawing from the shared generator.
    template <typename T>
    static void Shuffle(std::vector<T>& list)
    {
        Shuffle(list, [](int exclusiveMax) { return std::uniform_int_distribution<int>(0, exclusiveMax - 1)(Rng()); });
    }

    // The same with a given source of whole numbers in [0, exclusiveMax). A
    // list of n items draws n - 1 numbers; 0 or 1 items draw none.
    template <typename T, typename Draw>
    static void Shuffle(std::vector<T>& list, Draw&& draw)
    {
        std::size_t n = list.size();
        while (n > 1) {
            const int drawn = draw(static_cast<int>(n));
            // A source answering outside the range must not index outside the list.
            const std::size_t k = drawn >= 0 && static_cast<std::size_t>(drawn) < n ? static_cast<std::size_t>(drawn) : n - 1;
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }

    // One generator for the whole run, seeded from the clock when first used.
    static std::mt19937& Rng();
};
