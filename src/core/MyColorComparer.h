#pragma once
#include "engine/render/Color.h"

#include <cstddef>

// Colours equal when red, green and blue are exactly equal; alpha is ignored.
// Every colour hashes to the same value, which keeps hashed containers that use
// it correct (if slow): colours that differ only in alpha must share a bucket.
// One object serves as both the equality and the hash of such a container.
struct MyColorComparer {
    static constexpr std::size_t SharedHash = 0x5bd1e995u;

    bool Equals(Color x, Color y) const { return x.r == y.r && x.g == y.g && x.b == y.b; }
    std::size_t GetHashCode(Color /*color*/) const { return SharedHash; }

    bool operator()(Color x, Color y) const { return Equals(x, y); }
    std::size_t operator()(Color color) const { return GetHashCode(color); }
};
