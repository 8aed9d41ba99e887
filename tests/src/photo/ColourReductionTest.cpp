#include "engine/render/Texture2D.h"
#include "src/photo/NeuQuant.h"
#include "src/photo/TextureColoring.h"
#include "src/photo/TextureColorsReducer.h"
#include "tests/src/core/CoreFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

namespace {
using Rgb = std::tuple<int, int, int>;

// A page of w x h texels whose colour comes from f(x, y), y counted from the bottom row.
template <typename Colour>
std::shared_ptr<Texture2D> Page(int width, int height, Colour colour, TextureFormat format = TextureFormat::RGBA32)
{
    auto page = std::make_shared<Texture2D>(width, height, format, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) page->SetPixel32(x, y, colour(x, y));
    page->Apply();
    return page;
}

std::set<Rgb> ColoursOf(const Texture2D& texture)
{
    std::set<Rgb> colours;
    for (const Color32 texel : texture.Texels()) colours.insert({texel.r, texel.g, texel.b});
    return colours;
}

// Flat colours far apart: band i of the page is colour i.
const std::vector<Color32> FlatColours = {
    {230, 25, 75, 255},  {60, 180, 75, 255},  {255, 225, 25, 255}, {0, 130, 200, 255},  {245, 130, 48, 255},
    {145, 30, 180, 255}, {70, 240, 240, 255}, {240, 50, 230, 255}, {10, 10, 10, 255},   {250, 250, 250, 255},
    {128, 0, 0, 255},    {0, 0, 128, 255}};

// A photo-like picture: smooth gradients in every channel with a little texture.
Color32 PhotoLike(int x, int y)
{
    const auto channel = [](double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0)); };
    return {channel(x * 2.0 + 20.0 * std::sin(y * 0.2)), channel(y * 2.0 + 15.0 * std::cos(x * 0.3)),
            channel(255.0 - (x + y) * 1.0 + 10.0 * std::sin((x + y) * 0.5)), 255};
}
}  // namespace

class ColourReduction : public CoreFixture {};

TEST_F(ColourReduction, FlatColoursReducedToTheirOwnCountComeBackExactly)
{
    constexpr int Side = 400;
    for (const int k : {2, 5, 12}) {
        SCOPED_TRACE(k);
        const auto page = Page(Side, Side, [k](int x, int) { return FlatColours[static_cast<std::size_t>(x * k / Side)]; });
        const auto reduced = TextureColorsReducer::Process(*page, k);
        std::set<Rgb> expected;
        for (int i = 0; i < k; ++i) expected.insert({FlatColours[i].r, FlatColours[i].g, FlatColours[i].b});
        EXPECT_EQ(ColoursOf(*reduced), expected);
        // Every pixel keeps its own colour, not merely the set.
        for (int x = 0; x < Side; x += 7) EXPECT_EQ(reduced->GetPixel32(x, 10), page->GetPixel32(x, 10));
    }
}

TEST_F(ColourReduction, APhotoReducedTo15And50ColoursHasExactlyThatMany)
{
    // One run after the other: the second network's tables are sized for 50.
    const auto photo = Page(512, 512, PhotoLike);
    for (const int count : {15, 50}) {
        SCOPED_TRACE(count);
        const auto reduced = TextureColorsReducer::Process(*photo, count);
        EXPECT_EQ(ColoursOf(*reduced).size(), static_cast<std::size_t>(count));
        EXPECT_EQ(TextureColorsReducer::s_colorsCount, count);
    }
}

TEST_F(ColourReduction, TheResultKeepsSizeFormatAndFilterIsOpaqueAndKeepsRowsInPlace)
{
    // Top half red, bottom half blue, half transparent.
    const auto page = Page(
        9, 6, [](int, int y) { return y >= 3 ? Color32{250, 0, 0, 128} : Color32{0, 0, 250, 40}; }, TextureFormat::RGB24);
    page->SetFilterMode(FilterMode::Point);
    const auto reduced = TextureColorsReducer::Process(*page, 2);
    EXPECT_EQ(reduced->width(), 9);
    EXPECT_EQ(reduced->height(), 6);
    EXPECT_EQ(reduced->format(), TextureFormat::RGB24);
    EXPECT_EQ(reduced->filterMode(), FilterMode::Point);
    EXPECT_FALSE(reduced->HasMipmaps());
    EXPECT_EQ(reduced->GetPixel32(4, 5).r, 250);   // the top row stays on top
    EXPECT_EQ(reduced->GetPixel32(4, 0).b, 250);
    for (const Color32 texel : reduced->Texels()) EXPECT_EQ(texel.a, 255);
}

TEST_F(ColourReduction, TinyAndEmptyPicturesTrainWithoutFailing)
{
    // Fewer than 100 pixels makes the learning cycle 0 pixels long; fewer than
    // the sampling step makes every step wrap; none at all leaves the grey ramp.
    for (const int side : {1, 3, 9, 31}) {
        SCOPED_TRACE(side);
        const auto page = Page(side, side, [](int x, int y) { return Color32{static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8), 90, 255}; });
        const auto reduced = TextureColorsReducer::Process(*page, 15);
        EXPECT_EQ(reduced->width(), side);
        EXPECT_LE(ColoursOf(*reduced).size(), 15u);
    }
    const NeuQuant empty(std::span<const std::uint8_t>{}, 4);
    ASSERT_EQ(empty.Palette().size(), 4u);
    EXPECT_EQ(empty.Palette()[0], (NeuQuant::Rgb{0, 0, 0}));
    const std::uint8_t one[] = {200, 100, 50};
    const NeuQuant single(one, 1);
    EXPECT_EQ(single.Palette()[0], (NeuQuant::Rgb{200, 100, 50}));
    EXPECT_EQ(single.IndexOf(0, 0, 0), 0);
}

TEST_F(ColourReduction, TheCheckCountsAllFourChannelsAgainstTheLimit)
{
    const auto opaque = [](int x, int) { return FlatColours[static_cast<std::size_t>(x)]; };
    EXPECT_TRUE(TextureColoring::CheckToNeedConverColor(*Page(5, 2, opaque), 5));    // exactly as many
    EXPECT_FALSE(TextureColoring::CheckToNeedConverColor(*Page(4, 2, opaque), 5));   // one fewer
    EXPECT_EQ(TextureColoring::MaxColorCount, 5);
    // The same colour at two alphas counts twice.
    const auto alphas = Page(2, 1, [](int x, int) { return Color32{9, 9, 9, static_cast<std::uint8_t>(x ? 255 : 100)}; });
    EXPECT_TRUE(TextureColoring::CheckToNeedConverColor(*alphas, 2));
    EXPECT_TRUE(TextureColoring::CompareColor({1, 2, 3, 0}, {1, 2, 3, 255}));
    EXPECT_FALSE(TextureColoring::CompareColor({1, 2, 3, 255}, {1, 2, 4, 255}));
}
