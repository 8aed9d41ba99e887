#pragma once
#include <cstdint>

struct Color32;

// A colour of four float channels, nominally in [0, 1]. Arithmetic does not
// clamp; only the conversion to bytes does.
//
// Alpha defaults to 1, so Color{r, g, b} is opaque, and Color{} is opaque black:
// write Color::clear for (0, 0, 0, 0).
//
// == is "equal within 1e-5" (squared distance of the four channels below 1e-10),
// which the colouring game's texel comparisons rely on; for colours read from
// 8-bit texels it is the same as exact equality, since those lie 1/255 apart.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    static const Color white, black, clear, red, green, blue, grey, gray, yellow, cyan, magenta;

    // The byte nearest to channel x 255, after clamping to [0, 1] (NaN gives 0).
    // Every byte survives byte -> Color -> byte unchanged, and 0.5 gives 128.
    Color32 ToColor32() const;

    // 0.299 r + 0.587 g + 0.114 b; alpha is ignored.
    float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    // t is clamped to [0, 1].
    static Color Lerp(Color from, Color to, float t);

    friend bool operator==(Color x, Color y)
    {
        const float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
        return dr * dr + dg * dg + db * db + da * da < 1e-10f;
    }
    friend Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    friend Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend Color operator*(float s, Color x) { return x * s; }
    friend Color operator/(Color x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
};

// A colour of four bytes, the layout of an RGBA32 texel (r first in memory).
// Alpha defaults to 255, so Color32{r, g, b} is opaque. == is exact.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    // Each channel divided by 255.
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    friend bool operator==(Color32, Color32) = default;
};

static_assert(sizeof(Color32) == 4, "texel arrays are handed to the GPU as RGBA bytes");

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
// Not pure (1, 1, 0): the phone engine's yellow leans a little to orange, and
// the debug console's warning lines are drawn in it.
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};

inline Color32 Color::ToColor32() const
{
    // Written so that NaN fails the first test and becomes 0 instead of an
    // undefined float-to-byte conversion.
    auto toByte = [](float channel) -> std::uint8_t {
        if (!(channel > 0.0f)) return 0;
        if (channel >= 1.0f) return 255;
        return static_cast<std::uint8_t>(channel * 255.0f + 0.5f);
    };
    return {toByte(r), toByte(g), toByte(b), toByte(a)};
}

inline Color Color::Lerp(Color from, Color to, float t)
{
    if (!(t > 0.0f)) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    return from + (to - from) * t;
}
