/*
 * Pins down the arithmetic of the float and byte colours: how channels are clamped and rounded,
 * how far apart two colours may lie and still be equal, how blending treats its parameter and how
 * grey is weighed. The tests use plain values and share no state, so each stands alone.
 */
#include "engine/render/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Color, ToColor32ClampsAndRoundsToTheNearestByte)
{
    // Rounding is of channel * 255: 0.998 gives 254.49 and so 254, 0.999 gives 254.75 and so 255,
    // and 0.5 gives 127.5, which goes up to 128. NaN has to end as 0.
    const struct { float channel; int byte; } cases[] = {
        {0.0f, 0},          {1.0f, 255},     {-0.5f, 0},          {2.0f, 255},
        {0.5f, 128},        {0.25f, 64},     {1.0f / 255.0f, 1},  {0.998f, 254},
        {0.999f, 255},      {0.0019f, 0},    {0.002f, 1},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 255},
        {-std::numeric_limits<float>::infinity(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        const Color32 converted = Color{c.channel, c.channel, c.channel, c.channel}.ToColor32();
        EXPECT_EQ(converted, (Color32{static_cast<std::uint8_t>(c.byte), static_cast<std::uint8_t>(c.byte),
                                      static_cast<std::uint8_t>(c.byte), static_cast<std::uint8_t>(c.byte)}));
    }
}

TEST(Color, EveryByteSurvivesTheTripThroughColor)
{
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const auto b = static_cast<std::uint8_t>(byte);
        const Color color = Color32{b, 0, 255, b}.ToColor();
        // The float comparison is exact, so the conversion must give the very quotient byte / 255.
        EXPECT_EQ(color.r, byte / 255.0f);
        EXPECT_EQ(color.ToColor32(), (Color32{b, 0, 255, b}));
    }
}

TEST(Color, EqualityAllowsOneHundredThousandthAndTellsNeighbouringBytesApart)
{
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    EXPECT_EQ(grey, (Color{0.5f + 4e-6f, 0.5f, 0.5f, 1.0f}));
    EXPECT_NE(grey, (Color{0.5f + 2e-5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_NE(grey, (Color{0.5f, 0.5f, 0.5f, 0.99998f}));
    // Neighbouring bytes lie 1/255, about 0.0039, apart, far more than the tolerance of 0.00001.
    for (int byte = 0; byte < 255; ++byte) {
        const auto b = static_cast<std::uint8_t>(byte);
        EXPECT_NE((Color32{b, b, b, 255}.ToColor()), (Color32{static_cast<std::uint8_t>(b + 1), b, b, 255}.ToColor()));
    }
}

TEST(Color, DefaultsAreOpaqueAndClearIsTransparent)
{
    EXPECT_EQ((Color{0.2f, 0.4f, 0.6f}).a, 1.0f);
    EXPECT_EQ((Color32{1, 2, 3}).a, 255);
    EXPECT_EQ(Color::clear.a, 0.0f);
    EXPECT_EQ(Color::clear.ToColor32(), (Color32{0, 0, 0, 0}));
}

TEST(Color, LerpClampsItsParameter)
{
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.25f), (Color{0.25f, 0.25f, 0.25f, 1.0f}));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2.0f), Color::white);
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, -1.0f), Color::black);
    // Alpha is blended like the other channels, from 0 to 1, and stands at 0.5 halfway.
    EXPECT_EQ(Color::Lerp(Color::clear, Color::red, 0.5f), (Color{0.5f, 0.0f, 0.0f, 0.5f}));
}

TEST(Color, GrayscaleWeighsTheChannelsAsTheTutorialCubesExpect)
{
    // Byte colours of the 3D tutorial and their grey levels to three places.
    const struct { std::uint8_t r, g, b; float grey; } cases[] = {
        {240, 116, 28, 0.561f}, {236, 144, 24, 0.619f}, {240, 240, 240, 0.941f},
        {187, 187, 187, 0.733f}, {34, 34, 34, 0.133f},   {220, 77, 110, 0.484f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grey);
        // Weights of 0.299, 0.587 and 0.114 give 0.281 + 0.267 + 0.013 = 0.561 for the first row.
        EXPECT_NEAR((Color32{c.r, c.g, c.b, 255}.ToColor().grayscale()), c.grey, 5e-4f);
    }
    EXPECT_FLOAT_EQ(Color::blue.grayscale(), 0.114f);
}
