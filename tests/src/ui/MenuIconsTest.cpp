/*
 * Checks the menu's icon sprites against the PNG images they are made from. An icon's shape lives
 * in its alpha alone and the colour comes from the caller, so the tests compare alphas for shape
 * and RGB for tint. They also pin down that sprites are shared per colour, that the chevron faces
 * right, and that decoding the shapes ahead gives the same texels as the images.
 */
#include "src/ui/MenuIcons.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "src/ui/MenuIconImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {
// Kept by hand: a new icon must be added here too, or the comparison with MenuIconImages::Count()
// fails.
constexpr MenuIcons::Icon AllIcons[] = {
    MenuIcons::Icon::Library, MenuIcons::Icon::MyWorks,  MenuIcons::Icon::Photos,      MenuIcons::Icon::Settings,
    MenuIcons::Icon::Check,   MenuIcons::Icon::Chevron,  MenuIcons::Icon::Calendar,    MenuIcons::Icon::Gallery,
    MenuIcons::Icon::Save,    MenuIcons::Icon::Share,    MenuIcons::Icon::Facebook,    MenuIcons::Icon::Instagram,
    MenuIcons::Icon::Close,   MenuIcons::Icon::Back,     MenuIcons::Icon::Star,        MenuIcons::Icon::StarOutline,
    MenuIcons::Icon::Trophy,  MenuIcons::Icon::Plus,     MenuIcons::Icon::SwitchCamera};
}  // namespace

TEST(MenuIcons, EveryIconIsItsOwnShapeInTheAskedColourWithClearCorners)
{
    // Comes first because the loop below covers just the icons in the list.
    ASSERT_EQ(MenuIconImages::Count(), static_cast<int>(std::size(AllIcons)));
    const Color32 ink{40, 90, 200, 255};
    std::set<std::vector<std::uint8_t>> seen;   // the alphas of each icon
    for (const MenuIcons::Icon icon : AllIcons) {
        SCOPED_TRACE(static_cast<int>(icon));
        const std::shared_ptr<Sprite> sprite = MenuIcons::IconSprite(icon, ink.ToColor());
        ASSERT_TRUE(sprite);
        const Texture2D& texture = *sprite->GetTexture();
        EXPECT_EQ(texture.width(), 128);
        EXPECT_EQ(texture.height(), 128);
        const std::vector<Color32> texels = texture.GetPixels32();
        int inked = 0;
        std::vector<std::uint8_t> alphas;
        for (const Color32 texel : texels) {
            alphas.push_back(texel.a);
            // One colour throughout; only the alpha draws the shape.
            ASSERT_EQ((Color32{texel.r, texel.g, texel.b, 255}), (Color32{40, 90, 200, 255}));
            if (texel.a == 255) ++inked;
        }
        // Counts fully opaque texels, not soft edges. Of 16384 texels, more than 819 and fewer
        // than 12288 must be inked, which rules out an empty icon and a filled square.
        EXPECT_GT(inked, 128 * 128 / 20);
        EXPECT_LT(inked, 128 * 128 * 3 / 4);
        for (const auto& [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}}) EXPECT_EQ(texture.GetPixel32(x, y).a, 0);
        // insert() reports false when an equal set of alphas is already there, so two icons with
        // one shape fail.
        EXPECT_TRUE(seen.insert(alphas).second) << "the same shape as another icon";
    }
    // Made once a colour, then shared; another colour is another sprite.
    EXPECT_EQ(MenuIcons::IconSprite(MenuIcons::Icon::Check, ink.ToColor()), MenuIcons::IconSprite(MenuIcons::Icon::Check, ink.ToColor()));
    // The colour's alpha scales the shape's: 0.5 * 255 = 127.5, rounded to 128 where the shape is
    // opaque.
    const std::shared_ptr<Sprite> half = MenuIcons::IconSprite(MenuIcons::Icon::Check, Color{1.0f, 1.0f, 1.0f, 0.5f});
    EXPECT_NE(half, MenuIcons::IconSprite(MenuIcons::Icon::Check, ink.ToColor()));
    int maxAlpha = 0;
    for (const Color32 texel : half->GetTexture()->GetPixels32()) maxAlpha = std::max(maxAlpha, static_cast<int>(texel.a));
    EXPECT_EQ(maxAlpha, 128);
}

TEST(MenuIcons, TheChevronPointsRight)
{
    // More ink at its tip on the right of the middle row than at its left.
    const std::shared_ptr<Sprite> sprite = MenuIcons::IconSprite(MenuIcons::Icon::Chevron, Color::white);
    const Texture2D& texture = *sprite->GetTexture();
    // The half side is 64 texels, so the tip lies near 64 + 0.26 * 64 = 80.6 and texel 79 is just
    // inside it. Texel 50 is in the open mouth; a chevron facing left would have its ink on that
    // side.
    EXPECT_GT(texture.GetPixel32(79, 64).a, 200);   // the tip at x = 0.26 of the icon's half side
    EXPECT_EQ(texture.GetPixel32(50, 64).a, 0);
}

TEST(MenuIcons, ShapesDecodedAheadAreTheBuildsImagesTexelForTexel)
{
    MenuIcons::DecodeShapesAhead();   // a test runs in a process of its own: nothing is decoded yet
    for (const MenuIcons::Icon icon : AllIcons) {
        SCOPED_TRACE(static_cast<int>(icon));
        // The starting size is of no account, as loading the PNG sets the real one.
        Texture2D image(1, 1);
        ASSERT_TRUE(image.LoadImage(MenuIconImages::Png(static_cast<int>(icon))));
        const std::vector<Color32> expected = image.GetPixels32();
        const std::vector<Color32> texels = MenuIcons::IconSprite(icon, Color::white)->GetTexture()->GetPixels32();
        // Must end the test on a mismatch: std::equal below takes no end for `expected` and would
        // read past it.
        ASSERT_EQ(texels.size(), expected.size());
        EXPECT_TRUE(std::equal(texels.begin(), texels.end(), expected.begin(),
                               [](Color32 made, Color32 decoded) { return made.a == decoded.a; }))
            << "the alpha of each texel is the image's, rows in the texture's order";
    }
}
