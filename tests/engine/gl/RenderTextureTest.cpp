/*
 * Checks which sample counts a render texture keeps, and when pixels can be read back into a
 * texture. The active target is static state that decides where reads come from, so the second
 * test sets it, reads, and clears it again to read the screen.
 */
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <memory>

TEST(RenderTexture, SamplesRoundDownToWhatTargetsTake)
{
    // The count kept is the largest power of two not above the one asked for, held between 1 and
    // 8: 7 gives 4, 64 gives 8 and 0 gives 1.
    const struct { int asked, kept; } cases[] = {{0, 1}, {1, 1}, {3, 2}, {4, 4}, {7, 4}, {8, 8}, {64, 8}};
    for (const auto& c : cases) {
        RenderTexture target(16, 16);
        target.SetAntiAliasing(c.asked);
        EXPECT_EQ(target.antiAliasing(), c.kept) << c.asked;
    }
}

TEST(RenderTexture, ReadPixelsOutsideTheSourceOrTheTextureReadsNothing)
{
    HeadlessPlatform platform(100, 50);
    auto target = std::make_shared<RenderTexture>(32, 32);
    RenderTexture::SetActive(target);
    Texture2D destination(16, 16);
    destination.SetPixel32(0, 0, Color32{1, 2, 3, 4});
    const struct { Rect source; int x, y; } refused[] = {
        {{20, 20, 16, 16}, 0, 0},   // past the target's corner
        {{-1, 0, 8, 8}, 0, 0},
        {{0, 0, 0, 8}, 0, 0},
        {{0, 0, 8, 8}, 10, 0},      // past the texture's edge
    };
    QuietLog log;
    for (const auto& c : refused) EXPECT_FALSE(RenderTexture::ReadPixels(destination, c.source, c.x, c.y));
    EXPECT_EQ(log.Count("render: ReadPixels"), 4);
    EXPECT_EQ(destination.GetPixel32(0, 0), (Color32{1, 2, 3, 4}));

    // Without an active target the screen is the source.
    RenderTexture::SetActive(nullptr);
    // On the 100 by 50 screen this rect ends exactly at the corner, 84 + 16 = 100 and 34 + 16 =
    // 50, which still counts as inside.
    EXPECT_TRUE(RenderTexture::ReadPixels(destination, Rect{84, 34, 16, 16}, 0, 0));
    target.reset();
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}
