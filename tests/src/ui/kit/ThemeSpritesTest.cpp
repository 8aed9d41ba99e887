#include "src/ui/kit/ThemeSprites.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "src/ui/kit/Theme.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

TEST(ThemeSprites, ShadowedCardIsAWhiteCardOverAShadowBandBelowIt)
{
    const std::shared_ptr<Sprite> sprite = ThemeSprites::ShadowedCard();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite, ThemeSprites::ShadowedCard());   // made once
    const Texture2D& texture = *sprite->GetTexture();
    const int side = texture.width();
    const int band = static_cast<int>(ThemeSprites::CardShadowUnits);
    // Corners of the card's radius on every side; the bottom one holds the band too.
    EXPECT_EQ(sprite->GetBorder(), (Vector4{Theme::CornerUnits, Theme::CornerUnits + band, Theme::CornerUnits, Theme::CornerUnits}));

    const Color32 card = Theme::Surface.ToColor32();
    const Color32 middle = texture.GetPixel32(side / 2, side / 2);
    EXPECT_EQ(middle, card);
    EXPECT_EQ(texture.GetPixel32(side / 2, band + 1), card);
    // Under the card's bottom edge: the shadow's colour at its own faint alpha.
    const Color32 shadow = texture.GetPixel32(side / 2, band / 2);
    EXPECT_NEAR(shadow.a, Theme::CardShadow.a * 255.0f, 1.5f);
    EXPECT_NEAR(shadow.b, Theme::CardShadow.b * 255.0f, 1.5f);
    // The rounded corners leave the texture's corners clear.
    for (const auto& [x, y] : {std::pair{0, 0}, {side - 1, 0}, {0, side - 1}, {side - 1, side - 1}}) EXPECT_EQ(texture.GetPixel32(x, y).a, 0);
}

TEST(ThemeSprites, OnlySpritesWithASolidMiddleDrawItWithoutBlending)
{
    // The painter reads its own texels: the filled shapes are solid inside
    // their corners, the outline is clear there.
    EXPECT_TRUE(ThemeSprites::ShadowedCard()->HasOpaqueCentre());
    EXPECT_TRUE(ThemeSprites::Rounded(Corner::Card)->HasOpaqueCentre());
    EXPECT_TRUE(ThemeSprites::Rounded(Corner::Control)->HasOpaqueCentre());
    EXPECT_FALSE(ThemeSprites::RoundedFrame(Corner::Card)->HasOpaqueCentre());
    EXPECT_FALSE(ThemeSprites::Circle()->HasOpaqueCentre());   // no border: nothing to slice
}

TEST(ThemeSprites, ACentreOfOneColourAndItsRingIsToldByThatColour)
{
    // The card's centre and the texels around it are its face; the outline
    // has no solid centre, the control's corners reach the ring.
    const std::shared_ptr<Sprite> card = ThemeSprites::ShadowedCard();
    ASSERT_TRUE(card->SolidCentreColour().has_value());
    const Texture2D& texture = *card->GetTexture();
    EXPECT_EQ(*card->SolidCentreColour(), texture.GetPixel32(texture.width() / 2, texture.height() / 2));
    EXPECT_EQ(card->SolidCentreColour()->a, 255);
    EXPECT_FALSE(ThemeSprites::RoundedFrame(Corner::Card)->SolidCentreColour().has_value());
    EXPECT_FALSE(ThemeSprites::Circle()->SolidCentreColour().has_value());
}
