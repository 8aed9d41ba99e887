/*
 * Checks a scroll view that comes to rest on whole pages. Fingers and buttons move the content, a
 * slide takes it to the chosen page, and two events report the index: one while it is moving, the
 * other once it rests. The fixture records both streams in separate lists, and the tests compare
 * them with the content's x, which is minus the index times the pitch. Reinit has to follow any
 * change to the pages or the direction, as it measures the content again.
 */
#include "src/ui/kit/PositScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/src/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
// A page strip: a 300 x 300 view in the middle of the 1080 x 1920 canvas
// (two canvas units per screen pixel) showing eight 300-unit pages 20 apart,
// so one element is 320 units of travel.
class Paging : public UiFixture {
protected:
    static constexpr int Elements = 8;
    // A page's width plus the gap: 300 + 20.
    static constexpr float Pitch = 320.0f;

    void SetUp() override
    {
        UiFixture::SetUp();
        m_view = MakeRect(Root(), "view", {300, 300});
        // Transparent, but still there to receive touches. The pages' own images are taken out of
        // hit testing below, so that a finger lands on the view.
        m_view->GetGameObject().AddComponent<Image>()->SetColor({1, 1, 1, 0});
        m_content = RectTransform::Create("content", m_view);
        // Anchored and pivoted at the left edge, the content stands at x = 0 on the first page and
        // at -320 on the second.
        m_content->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        m_content->SetPivot({0.0f, 0.5f});
        m_content->SetSizeDelta({300, 300});
        m_content->SetAnchoredPosition({});
        auto* row = m_content->GetGameObject().AddComponent<HorizontalLayoutGroup>();
        row->SetSpacing(20);
        // The layout may place the pages but not resize them; stretched or shrunk pages would
        // change the pitch.
        row->SetChildControlWidth(false);
        row->SetChildControlHeight(false);
        row->SetChildForceExpandWidth(false);
        row->SetChildForceExpandHeight(false);
        for (int i = 0; i < Elements; ++i)
            MakeRect(*m_content, "page" + std::to_string(i), {300, 300})->GetGameObject().AddComponent<Image>()->SetRaycastTarget(false);
        m_scroll = m_view->GetGameObject().AddComponent<PositScrollRect>();
        m_scroll->SetContent(m_content);
        m_scroll->SetHorizontal(true);
        m_scroll->SetVertical(false);
        // Subscribed before Reinit, because Reinit already reports index 0 and the first test
        // relies on having recorded it.
        m_scroll->OnSelectIndex.Subscribe([this](int index) { m_atRest.push_back(index); });
        m_scroll->OnDragSelectIndex.Subscribe([this](int index) { m_moving.push_back(index); });
        m_scroll->Reinit();
    }

    // A finger on the view's middle moving `pixels` in moves of at most 20 pixels, then lifting.
    void Drag(Vector2 pixels, int finger = 0)
    {
        // One move for each 20 pixels: a drag of 80 pixels takes 4. Short drags still get two
        // moves.
        const int steps = std::max(2, static_cast<int>(std::max(std::fabs(pixels.x), std::fabs(pixels.y)) / 20.0f));
        Swipe(ScreenCentre(*m_view), pixels, steps, finger);
    }

    void SettleDown()
    {
        ASSERT_TRUE(Platform().StepUntil([&] { return !m_scroll->Moving(); }, 120));
        Platform().Step();
    }

    float X() const { return m_content->GetAnchoredPosition().x; }

    RectTransform* m_view = nullptr;
    RectTransform* m_content = nullptr;
    PositScrollRect* m_scroll = nullptr;
    std::vector<int> m_atRest;
    std::vector<int> m_moving;
};
}  // namespace

TEST_F(Paging, ReinitSizesTheContentToItsElements)
{
    // Eight pages and seven gaps: 2,400 + 140 = 2,540 units.
    EXPECT_FLOAT_EQ(m_content->GetRect().width, Elements * 300.0f + (Elements - 1) * 20.0f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    ASSERT_FALSE(m_atRest.empty());
    EXPECT_EQ(m_atRest.back(), 0);
}

TEST_F(Paging, ASwipeComesToRestOnAWholeElement)
{
    // Pixels count double in canvas units, and the page nearest to where the finger lets go wins.
    // 80 pixels are 160 units, exactly half a page, and go on to page 1. 360 pixels are 720 units
    // or 2.25 pages and rest on 2; 410 are 820 units or 2.56 pages and rest on 3.
    const struct {
        const char* name;
        float fingerPixels;   // two canvas units each
        int index;
    } cases[] = {
        {"under 100 units goes back", -40, 0},
        {"half an element moves one", -80, 1},
        {"one and a half elements move two", -250, 2},
        {"two and a quarter move two", -360, 2},
        {"past two and a half move three", -410, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from page 0 again, since the expected index counts from there.
        m_scroll->SetIndex(0);
        Drag({c.fingerPixels, 0});
        SettleDown();
        EXPECT_FLOAT_EQ(X(), -c.index * Pitch);
        EXPECT_EQ(m_atRest.back(), c.index);
    }
}

TEST_F(Paging, ASwipeTowardsTheStartGoesBackAnElement)
{
    m_scroll->SetIndex(2);
    // From -640 this goes 160 units back to -480, halfway between pages 1 and 2. An exact half
    // goes with the swipe: here down to 1, while the same distance from page 0 went up to 1.
    Drag({80, 0});
    SettleDown();
    EXPECT_FLOAT_EQ(X(), -Pitch);
    EXPECT_EQ(m_atRest.back(), 1);
}

TEST_F(Paging, PullingPastEitherEndComesBack)
{
    Drag({150, 0});
    SettleDown();
    EXPECT_FLOAT_EQ(X(), 0.0f);

    m_scroll->SetIndex(Elements - 1);
    Drag({-150, 0});
    SettleDown();
    EXPECT_FLOAT_EQ(X(), -(Elements - 1) * Pitch);
    EXPECT_EQ(m_atRest.back(), Elements - 1);
}

TEST_F(Paging, TheIndexIsReportedAsMovingDuringADragAndAtRestOnceTheSlideEnds)
{
    const Vector2 from = ScreenCentre(*m_view);
    // Reinit has already reported an index at rest; without clearing the list, the check that
    // nothing is reported during the drag would fail.
    m_atRest.clear();
    Platform().Touch(0, TouchPhase::Began, from);
    Platform().Step();
    for (int i = 1; i <= 5; ++i) {
        Platform().Touch(0, TouchPhase::Moved, from + Vector2{-20.0f * i, 0});
        Platform().Step();
    }
    EXPECT_TRUE(m_scroll->Moving());
    EXPECT_TRUE(m_atRest.empty());
    EXPECT_FALSE(m_moving.empty());
    // 100 pixels are 200 units, 0.625 of a page, so the slide goes on to page 1.
    Platform().Touch(0, TouchPhase::Ended, from + Vector2{-100, 0});
    Platform().Step();
    SettleDown();
    EXPECT_GE(m_atRest.size(), 2u);   // several times, all the same
    for (int index : m_atRest) EXPECT_EQ(index, 1);
}

TEST_F(Paging, SetIndexJumpsUnlessElementsDifferInSize)
{
    m_scroll->SetIndex(2);
    EXPECT_FLOAT_EQ(X(), -2 * Pitch);
    EXPECT_EQ(m_atRest.back(), 2);
    m_scroll->SetIndex(Elements);   // past the end: ignored
    EXPECT_FLOAT_EQ(X(), -2 * Pitch);

    // With pages of different sizes the same call slides instead of jumping, so the content has
    // not moved yet on the next line.
    m_scroll->DynamicSize = true;
    m_scroll->SetIndex(0);
    EXPECT_FLOAT_EQ(X(), -2 * Pitch);   // a slide begins instead
    SettleDown();
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(Paging, TheNextButtonSlidesOnlyWhileContentLiesBeyondTheView)
{
    int starts = 0;
    int presses = 0;
    m_scroll->OnDragStart.Subscribe([&] { ++starts; });
    m_scroll->OnNavigationButtonClick.Subscribe([&] { ++presses; });
    m_scroll->NextButtonClick();
    SettleDown();
    EXPECT_FLOAT_EQ(X(), -Pitch);
    EXPECT_EQ(starts, 1);

    // On the last page the shift of 2,240 plus the view's 300 equals the content's 2,540, so
    // nothing lies beyond. The press is still reported, but no slide starts: two presses, one
    // start.
    m_scroll->SetIndex(Elements - 1);
    m_scroll->NextButtonClick();
    SettleDown();
    EXPECT_FLOAT_EQ(X(), -(Elements - 1) * Pitch);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(presses, 2);

    m_scroll->PrevButtonClick();
    SettleDown();
    EXPECT_FLOAT_EQ(X(), -(Elements - 2) * Pitch);
}

TEST_F(Paging, TheElementAtTheStartGrowsAndItsScaleFallsOverDistForScale)
{
    m_scroll->Scale = 1.2f;
    m_scroll->DistForScale = 100.0f;
    float first = 0.0f;
    m_scroll->OnScaleElement.Subscribe([&](int index, float scale, float maxScale) {
        EXPECT_FLOAT_EQ(maxScale, 1.2f);
        if (index == 0) first = scale;
    });
    // The scale falls in a straight line from 1.2 at the start to 1 at a distance of 100: halfway,
    // 1.2 - 0.2 x 0.5 = 1.1. Further out it stays at 1 and does not shrink below that.
    const struct {
        float x;
        float scale;
    } cases[] = {{0, 1.2f}, {-50, 1.1f}, {-100, 1.0f}, {-150, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        m_content->SetAnchoredPosition({c.x, 0});
        // Called this way, Reinit reports the scales for the position just set, without taking the
        // content back to page 0 first.
        m_scroll->Reinit(0, true);
        EXPECT_NEAR(first, c.scale, 1e-5f);
    }
}

TEST_F(Paging, ADragBegunDuringASlideIsNotTakenUp)
{
    // Slowed down so that the first slide is still running when the second finger arrives. That
    // drag is worth 400 units and would have carried the content past page 1 if it had been taken
    // up.
    m_scroll->Speed = 500.0f;   // a slide of 160 units takes ten frames
    Drag({-80, 0});
    ASSERT_TRUE(m_scroll->Moving());
    Drag({-200, 0});   // the same finger again, while the first slide runs
    SettleDown();
    EXPECT_FLOAT_EQ(X(), -Pitch);
    EXPECT_EQ(m_atRest.back(), 1);
}

TEST_F(Paging, WithNoElementsTheIndexIsMinusOneAndDragsDoNothing)
{
    // Hidden pages do not count as elements, so switching them off empties the strip without
    // destroying anything.
    for (Transform* child : m_content->Children()) child->GetGameObject().SetActive(false);
    m_scroll->Reinit();
    EXPECT_EQ(m_atRest.back(), -1);
    Drag({-200, 0});
    Platform().StepFrames(5);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    m_scroll->NextButtonClick();
    m_scroll->SetIndex(0);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(Paging, AVerticalViewKeepsItsContentUnderTheFinger)
{
    m_scroll->SetHorizontal(false);
    m_scroll->SetVertical(true);
    m_scroll->Reinit();
    const Vector2 from = ScreenCentre(*m_view);
    Platform().Touch(0, TouchPhase::Began, from);
    Platform().Step();
    for (int i = 1; i <= 5; ++i) {
        Platform().Touch(0, TouchPhase::Moved, from + Vector2{0, 20.0f * i});
        Platform().Step();
    }
    // 100 pixels up on a 960-pixel screen over a 1,920-unit canvas.
    EXPECT_FLOAT_EQ(m_content->GetAnchoredPosition().y, 200.0f);
    Platform().Touch(0, TouchPhase::Ended, from + Vector2{0, 100});
    Platform().Step();
}
