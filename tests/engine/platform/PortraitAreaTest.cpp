#include "engine/platform/PortraitArea.h"

#include <gtest/gtest.h>

TEST(PortraitArea, AWindowWiderThanThreeByFourShowsACentredPortraitAreaOfFullHeight)
{
    const struct { int width, height; PixelRect area; } cases[] = {
        {540, 960, {0, 0, 540, 960}},      // a phone's shape: the whole window
        {720, 960, {0, 0, 720, 960}},      // exactly 3:4
        {1280, 720, {370, 0, 540, 720}},   // landscape: bars on both sides
        {1000, 1000, {125, 0, 750, 1000}},
        {721, 960, {0, 0, 720, 960}},      // one pixel too wide: the spare pixel is a bar of its own
        {300, 1, {150, 0, 0, 1}},          // too low for a whole pixel of width
        {0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(PortraitArea(c.width, c.height), c.area);
    }
}
