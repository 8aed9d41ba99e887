#pragma once
#include <cstdint>

#include "engine/render/Color.h"

// An RGB colour stored as three bytes; alpha is not kept and reads back as 1.
class SerializableColor {
public:
    std::uint8_t R = 0, G = 0, B = 0;

    SerializableColor() = default;
    SerializableColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) : R(r), G(g), B(b) {}
    // Each channel becomes the byte nearest to channel x 255, halves to even, clamped to 0..255.
    SerializableColor(float r, float g, float b);
    explicit SerializableColor(Color color) : SerializableColor(color.r, color.g, color.b) {}

    static const SerializableColor& white();

    Color ToColor() const;
    bool Equals(const SerializableColor* other) const { return other && *this == *other; }
    friend bool operator==(const SerializableColor& a, const SerializableColor& b)
    {
        return a.R == b.R && a.G == b.G && a.B == b.B;
    }
};
