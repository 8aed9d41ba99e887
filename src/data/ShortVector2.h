#pragma once
#include <cstdint>
#include <string>

// A cell of a 2D picture: column X and row Y, row 0 at the bottom.
struct ShortVector2 {
    std::int16_t X = 0, Y = 0;

    ShortVector2() = default;
    ShortVector2(std::int16_t x, std::int16_t y) : X(x), Y(y) {}
    // Keeps the low 16 bits of each, as a cast to 16 bits would.
    ShortVector2(std::int32_t x, std::int32_t y) : X(static_cast<std::int16_t>(x)), Y(static_cast<std::int16_t>(y)) {}

    friend bool operator==(const ShortVector2&, const ShortVector2&) = default;
    std::string ToString() const { return std::to_string(X) + ":" + std::to_string(Y); }
};
