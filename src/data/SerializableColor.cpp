/*
 * Converts colour channels between floats and stored bytes, rounding and clamping on the way in
 * and dividing by 255 on the way out.
 */
#include "src/data/SerializableColor.h"

#include <algorithm>
#include <cmath>

namespace {
std::uint8_t ChannelByte(float channel)
{
    // nearbyint rounds halves to even in the default rounding mode.
    const float scaled = std::nearbyint(channel * 255.0f);
    if (!(scaled >= 0.0f)) return 0;   // NaN too
    // The cap comes before the cast because converting an out-of-range float to a byte is
    // undefined; 0.5 gives 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::min(scaled, 255.0f));
}
}  // namespace

SerializableColor::SerializableColor(float r, float g, float b) : R(ChannelByte(r)), G(ChannelByte(g)), B(ChannelByte(b)) {}

const SerializableColor& SerializableColor::white()
{
    static const SerializableColor shared(std::uint8_t{255}, std::uint8_t{255}, std::uint8_t{255});
    return shared;
}

Color SerializableColor::ToColor() const { return {R / 255.0f, G / 255.0f, B / 255.0f, 1.0f}; }
