/*
 * Drives the brush switcher of an open 2D picture through taps, direct clicks and a finger held on
 * the picture. Each action changes the brush type at once, while the icon follows over several
 * frames: the content slides out by the switcher's height, swaps its icon and slides back to 0.
 * The tests therefore check the type straight away and the icon only after stepping the slide to
 * its end.
 */
#include "tests/src/game2d/SessionFixture.h"

#include "src/game2d/BrushTypeSwitcher.h"
#include "src/game2d/ColorizationModeModel.h"
#include "src/game2d/WorkbookModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
class Brush : public SessionFixture {
protected:
    using BrushType = ColorizationModeModel::BrushType;
    static constexpr double Sixtieth = 1.0 / 60.0;

    void SetUp() override
    {
        // The order matters: the base fixture comes first, then the picture is added before the
        // library starts, and the switcher is looked up only once a picture is open.
        SessionFixture::SetUp();
        AddPicture("flag", {"GGW", "RRG"});
        StartToLibrary();
        Open("flag");
        m_switcher = FindObjectOfType<BrushTypeSwitcher>();
        ASSERT_NE(m_switcher, nullptr);
    }

    BrushType Type() { return WorkbookModel::Instance()->GetColorizationModeModel().GetCurrentSpaceType(); }
    float Y() { return m_switcher->GetContent()->GetAnchoredPosition().y; }
    float Travel() { return dynamic_cast<RectTransform&>(m_switcher->GetTransform()).GetSizeDelta().y; }
    bool Shows(const char* icon) { return m_switcher->GetContent()->Find(icon)->GetGameObject().IsActiveSelf(); }

    // Content heights frame by frame until the slide ends.
    std::vector<float> SlideHeights(double frameSeconds)
    {
        std::vector<float> heights;
        // The limit of 100 frames makes a slide that never ends show up as a failed check instead
        // of a hang. Heights are taken after each step, so the last one is the resting position.
        while (m_switcher->IsSliding() && heights.size() < 100) {
            Platform().Step(frameSeconds);
            heights.push_back(Y());
        }
        return heights;
    }

    BrushTypeSwitcher* m_switcher = nullptr;
};
}  // namespace

TEST_F(Brush, ATapSwitchesToTheStrokeBrushWithASlideOutAndBack)
{
    ASSERT_TRUE(Shows("Singular"));
    const Vector2 button = Centre(dynamic_cast<RectTransform&>(m_switcher->GetTransform()));
    Platform().Touch(0, TouchPhase::Began, button);
    Platform().Step(Sixtieth);
    Platform().Touch(0, TouchPhase::Ended, button);
    Platform().Step(Sixtieth);
    EXPECT_EQ(Type(), BrushType::Plural);
    ASSERT_TRUE(m_switcher->IsSliding());

    const float travel = Travel();
    ASSERT_GT(travel, 0.0f);
    const std::vector<float> heights = SlideHeights(Sixtieth);
    // Out to the full height in six or seven frames, the other icon, and back.
    const auto top = std::find(heights.begin(), heights.end(), travel);
    ASSERT_NE(top, heights.end());
    // Turns an index into a number of frames: a top found at index 6 means 7 frames out, and the
    // remaining entries are the way back.
    const long out = top - heights.begin() + 1;
    EXPECT_GE(out, 6);
    EXPECT_LE(out, 8);
    const long back = static_cast<long>(heights.size()) - out;
    EXPECT_GE(back, 6);
    EXPECT_LE(back, 9);
    EXPECT_EQ(heights.back(), 0.0f);
    EXPECT_TRUE(Shows("Plural"));
    EXPECT_FALSE(Shows("Singular"));

    m_switcher->Click();
    EXPECT_EQ(Type(), BrushType::Singular);
    SlideHeights(Sixtieth);
    EXPECT_TRUE(Shows("Singular"));
    EXPECT_EQ(Y(), 0.0f);
}

TEST_F(Brush, ASlowFrameMovesTheIconByHalfItsTravelAtMost)
{
    m_switcher->Click();
    const float travel = Travel();
    float before = Y();
    // A frame of 0.2 s lasts as long as twelve sixtieths, while the whole way out takes at most
    // eight. Without a cap on the step the icon would jump the full travel in one frame.
    for (const float height : SlideHeights(0.2)) {
        EXPECT_LE(std::abs(height - before), travel / 2.0f + 1e-3f);
        before = height;
    }
    EXPECT_EQ(Y(), 0.0f);
}

TEST_F(Brush, HoldingAFingerOnThePictureSlidesToTheStrokeAndLiftingItBack)
{
    const Vector2 cell = CellPoint(0, 0);
    Platform().Touch(0, TouchPhase::Began, cell);
    Step();
    Platform().Touch(0, TouchPhase::Stationary, cell);
    Step(7);   // longer than 0.15 s: brush mode
    EXPECT_EQ(Type(), BrushType::Plural);
    EXPECT_TRUE(m_switcher->IsSliding());
    Platform().Touch(0, TouchPhase::Ended, cell);
    Step();
    EXPECT_EQ(Type(), BrushType::Singular);
    // The finger was lifted while the first slide was still running, so the switcher must still
    // settle on the icon of the final type.
    SlideHeights(FrameSeconds);
    EXPECT_TRUE(Shows("Singular"));
    EXPECT_FALSE(Shows("Plural"));
    EXPECT_EQ(Y(), 0.0f);
}

TEST_F(Brush, ASwitcherOfNoHeightEndsItsSlideAtOnce)
{
    // With a height of 0 there is no distance to slide, yet the icon must still be swapped and the
    // slide must finish.
    dynamic_cast<RectTransform&>(m_switcher->GetTransform()).SetSizeDelta({108.0f, 0.0f});
    m_switcher->Click();
    Step(3);
    EXPECT_FALSE(m_switcher->IsSliding());
    EXPECT_TRUE(Shows("Plural"));
    EXPECT_EQ(Y(), 0.0f);
}
