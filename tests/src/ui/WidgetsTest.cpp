/*
 * Tries small interface widgets one at a time on a bare canvas. A typical test builds a rectangle,
 * adds the component, steps frames so that it can wake and update, and then reads what a player
 * would see: a colour, a rotation, a texture scale or whether an object is active. The swipe tests
 * send one touch position per frame on a clock that starts at a fixed time, so holding still is
 * measured in frames. Tests that replace the clock or the devices put the usual ones back at the
 * end, because those are shared by the whole program.
 */
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/device/RecordingScreenInfo.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/ui/kit/BackgroundTileController.h"
#include "src/ui/kit/ButtonEffectComponent.h"
#include "src/ui/kit/DynamicDragThreshold.h"
#include "src/ui/kit/RadialParticlesScript.h"
#include "src/ui/kit/SwipeReceiver.h"
#include "src/ui/kit/UIExtents.h"
#include "src/ui/kit/UIShaker.h"
#include "tests/src/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

namespace {
// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Widgets : public UiFixture {};
}  // namespace

TEST(UIExtents, DarknessIsOneMinusTheLumaAtLeastAHalf)
{
    // Mid grey sits exactly on the limit, 1 - 0.5 = 0.5, and counts as dark. Black stays dark at
    // alpha 0.
    const struct {
        const char* name;
        Color color;
        bool dark;
    } cases[] = {
        {"pure yellow", {1, 1, 0, 1}, false}, {"pure blue", {0, 0, 1, 1}, true},
        {"mid grey", {0.5f, 0.5f, 0.5f, 1}, true}, {"white", {1, 1, 1, 1}, false},
        {"black, transparent", {0, 0, 0, 0}, true}, {"pure red", {1, 0, 0, 1}, true},
        {"pure green", {0, 1, 0, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UIExtents::IsDark(c.color), c.dark);
    }
}

TEST_F(Widgets, SetAlphaKeepsTheColourAndReplacesTheAlpha)
{
    Image* image = MakeRect(Root(), "swatch", {10, 10})->GetGameObject().AddComponent<Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    UIExtents::SetAlpha(image, 0.25f);
    EXPECT_EQ(image->GetColor(), (Color{0.2f, 0.4f, 0.6f, 0.25f}));
    UIExtents::SetAlpha(nullptr, 0.5f);   // nothing to change, nothing breaks
}

TEST_F(Widgets, APressedButtonTakesItsPressedLookAndGivesItBack)
{
    RectTransform* button = MakeRect(Root(), "button", {300, 120});
    button->GetGameObject().AddComponent<Image>();
    button->GetGameObject().AddComponent<Button>();
    auto graphic = [&](const char* name) {
        Image* image = MakeRect(*button, name, {10, 10})->GetGameObject().AddComponent<Image>();
        // The children lie over the button, so they must not catch the touch meant for it.
        image->SetRaycastTarget(false);
        return image;
    };
    Image* tinted = graphic("tinted");
    Image* highlighted = graphic("highlighted");
    Image* onOff = graphic("onOff");
    Image* offOn = graphic("offOn");
    // Differs from the white in its table entry on purpose: after the release this one returns to
    // the blue it had, while the Color entry returns to its configured white.
    highlighted->SetColor(Color::blue);
    offOn->GetGameObject().SetActive(false);
    auto* effect = button->GetGameObject().AddComponent<ButtonEffectComponent>();
    effect->m_elements = {
        {tinted, ButtonEffectType::Color, Color::white, Color::red, nullptr, nullptr},
        {highlighted, ButtonEffectType::HighlightColor, Color::white, Color::green, nullptr, nullptr},
        {onOff, ButtonEffectType::OnOff, {}, {}, nullptr, nullptr},
        {offOn, ButtonEffectType::OffOn, {}, {}, nullptr, nullptr},
        {nullptr, ButtonEffectType::Color, {}, {}, nullptr, nullptr},   // skipped
    };
    const Vector2 at = ScreenCentre(*button);
    Platform().Touch(0, TouchPhase::Began, at);
    Platform().Step();
    EXPECT_EQ(tinted->GetColor(), Color::red);
    EXPECT_EQ(highlighted->GetColor(), Color::green);
    EXPECT_FALSE(onOff->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(offOn->GetGameObject().IsActiveSelf());
    Platform().Touch(0, TouchPhase::Ended, at);
    Platform().Step();
    EXPECT_EQ(tinted->GetColor(), Color::white);
    EXPECT_EQ(highlighted->GetColor(), Color::blue);
    EXPECT_TRUE(onOff->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(offOn->GetGameObject().IsActiveSelf());

    // The handler is called directly here, so the component itself has to ignore it while
    // disabled; otherwise the graphic would turn red.
    effect->SetEnabled(false);
    effect->ButtonDownHandler();
    EXPECT_EQ(tinted->GetColor(), Color::white);
}

namespace {
// A swipe detector on an item of a vertical list, on a clock that moves with the frames.
class Swipes : public UiFixture {
protected:
    void SetUp() override
    {
        // The base builds the engine and canvas that the list below is attached to, so it comes
        // first.
        UiFixture::SetUp();
        Clock::SetFixed(Clock::FromCivil(CivilTime{2024, 3, 5, 10, 0, 0, 0, 2}));
        RectTransform* view = MakeRect(Root(), "list", {1000, 1600});
        view->GetGameObject().AddComponent<Image>();
        m_content = MakeRect(*view, "content", {1000, 4000});
        m_list = view->GetGameObject().AddComponent<ScrollRect>();
        m_list->SetContent(m_content);
        m_list->SetHorizontal(false);
        // Without inertia the content does not glide on after the finger has lifted.
        m_list->SetInertia(false);
        m_item = MakeRect(*m_content, "item", {1000, 400});
        m_item->GetGameObject().AddComponent<Image>();
        m_receiver = m_item->GetGameObject().AddComponent<SwipeReceiver>();
        // One letter is added per swipe, so the string shows the direction and the count: a swipe
        // reported twice would read "RR".
        m_receiver->OnSwipeLeft.Subscribe([this] { m_swipes += "L"; });
        m_receiver->OnSwipeRight.Subscribe([this] { m_swipes += "R"; });
    }

    void TearDown() override
    {
        // The fixed clock is global and would otherwise stay in force for the tests that follow.
        Clock::UseSystem();
        UiFixture::TearDown();
    }

    // Moves the pressed finger in ten-pixel steps, one a frame.
    void MoveBy(Vector2& at, Vector2 pixels)
    {
        // The longer axis sets the number of steps: {150, 40} gives 15 moves of 10 by about 2.7
        // pixels. Less than 10 pixels gives no move at all. The position is passed by reference,
        // so a later move or the lift goes on from where this one ended.
        const int steps = static_cast<int>(std::max(std::fabs(pixels.x), std::fabs(pixels.y)) / 10.0f);
        for (int i = 0; i < steps; ++i) {
            at += pixels / static_cast<float>(steps);
            Platform().Touch(0, TouchPhase::Moved, at);
            Platform().Step();
        }
    }

    RectTransform* m_content = nullptr;
    RectTransform* m_item = nullptr;
    ScrollRect* m_list = nullptr;
    SwipeReceiver* m_receiver = nullptr;
    std::string m_swipes;
};
}  // namespace

TEST_F(Swipes, AQuickHorizontalSwipeIsASwipeAndAPauseBeforeLiftingIsNot)
{
    // At 30 frames a second, 15 held frames are half a second. Here 120 pixels are enough for a
    // swipe and 90 are not.
    const struct {
        const char* name;
        float pixels;
        int holdFrames;
        const char* swipes;
    } cases[] = {
        {"right, lifted at once", 120, 0, "R"},
        {"left, lifted at once", -120, 0, "L"},
        {"right, held half a second", 120, 15, ""},
        {"too short", 90, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the letters of the previous case have to go.
        m_swipes.clear();
        Vector2 at = ScreenCentre(*m_item);
        Platform().Touch(0, TouchPhase::Began, at);
        Platform().Step();
        MoveBy(at, {c.pixels, 0});
        Platform().StepFrames(c.holdFrames);
        Platform().Touch(0, TouchPhase::Ended, at);
        Platform().Step();
        EXPECT_EQ(m_swipes, c.swipes);
    }
}

TEST_F(Swipes, ADragThatGoesUpFirstScrollsTheListAndIsNoSwipe)
{
    const float before = m_content->GetAnchoredPosition().y;
    Vector2 at = ScreenCentre(*m_item);
    Platform().Touch(0, TouchPhase::Began, at);
    Platform().Step();
    MoveBy(at, {0, 70});   // the drag begins 10 pixels up, then goes 60 more
    EXPECT_TRUE(m_list->IsDragging());
    // This is further to the right than the 120 pixels that make a swipe in the test above, so
    // only the upward start can rule it out.
    MoveBy(at, {150, 40});
    Platform().Touch(0, TouchPhase::Ended, at);
    Platform().Step();
    EXPECT_EQ(m_swipes, "");
    EXPECT_FALSE(m_list->IsDragging());
    EXPECT_GT(m_content->GetAnchoredPosition().y, before);
}

TEST_F(Widgets, ABackgroundTilesOnceEvery512Units)
{
    RectTransform* rect = MakeRect(Root(), "background", {1024, 768});
    rect->GetGameObject().AddComponent<Image>();
    auto* tiles = rect->GetGameObject().AddComponent<BackgroundTileController>();
    Platform().Step();
    Image* image = rect->GetGameObject().GetComponent<Image>();
    ASSERT_NE(image->GetMaterial(), nullptr);
    // 1024 / 512 = 2 and 768 / 512 = 1.5; after the resize below, 512 and 2048 give 1 and 4.
    EXPECT_EQ(image->GetMaterial()->mainTextureScale(), (Vector2{2.0f, 1.5f}));
    rect->SetSizeDelta({512, 2048});
    Platform().Step();
    EXPECT_EQ(image->GetMaterial()->mainTextureScale(), (Vector2{1.0f, 4.0f}));
    EXPECT_NE(tiles, nullptr);
}

TEST_F(Widgets, ABurstRunsItsThreeLoopsOnceThenASecondBurstRunsOne)
{
    GameObject* stars = GameObject::Create("stars");
    stars->AddComponent<ParticleSystem>();
    auto* burst = stars->AddComponent<RadialParticlesScript>();
    Platform().Step();
    EXPECT_FALSE(stars->IsActiveSelf());   // hidden until someone starts a burst

    burst->Reset(true);
    EXPECT_TRUE(stars->IsActiveSelf());
    EXPECT_EQ(stars->GetComponent<ParticleSystem>()->particleCount(), 8);
    Platform().StepFrames(85);   // 2.8 s
    EXPECT_TRUE(stars->IsActiveSelf());
    // The loops are counted down from 3, so 1 means that the last one is running. Ten more frames
    // bring the total to 95, about 3.2 seconds, and the burst has hidden itself.
    EXPECT_EQ(burst->currLoop, 1);
    Platform().StepFrames(10);
    EXPECT_FALSE(stars->IsActiveSelf());

    burst->Reset(true);
    // About 1.2 seconds, long enough for one loop but not for three.
    Platform().StepFrames(35);
    EXPECT_FALSE(stars->IsActiveSelf());
}

TEST_F(Widgets, ASlowFrameDoesNotCutABurstsLoopShort)
{
    GameObject* stars = GameObject::Create("stars");
    stars->AddComponent<ParticleSystem>();
    auto* burst = stars->AddComponent<RadialParticlesScript>();
    Platform().Step();
    burst->Reset(true);
    Platform().StepFrames(3);
    const float before = burst->currDegrees;
    Platform().Step(1.0);   // a whole second in one frame: a loop's worth of the raw frame time
    EXPECT_EQ(burst->currLoop, 3);
    // The two bounds belong together: the slow frame must not turn the burst by its full second,
    // yet it still has to move it on.
    EXPECT_LT(burst->currDegrees - before, 30.0f);
    EXPECT_GT(burst->currDegrees - before, 3.0f);
}

TEST_F(Widgets, TheDragThresholdGrowsWithTheScreenDensity)
{
    RecordingDevices devices = Device::UseRecording();
    devices.screen.SetDpi(320.0f);
    GameObject* object = GameObject::Create("EventSystem2");
    // Kept inactive until the density and the base threshold are set, so the component finds both
    // when it wakes. At 320 dpi the 10 pixels become 20.
    object->SetActive(false);
    auto* events = object->AddComponent<EventSystem>();
    events->SetPixelDragThreshold(10);
    object->AddComponent<DynamicDragThreshold>();
    object->SetActive(true);
    EXPECT_EQ(events->GetPixelDragThreshold(), 20);
    Device::UseDesktop();
}

TEST_F(Widgets, APausedShakerRestsUpright)
{
    RectTransform* badge = MakeRect(Root(), "badge", {100, 100});
    auto* shaker = badge->GetGameObject().AddComponent<UIShaker>();
    Platform().StepFrames(3);
    EXPECT_NE(badge->GetRotation(), Quaternion::Identity());
    shaker->Pause();
    Platform().StepFrames(3);
    // Pausing brings the badge back to no rotation at all; stopping at the last angle would fail
    // here.
    EXPECT_EQ(badge->GetRotation(), Quaternion::Identity());
    shaker->Resume();
    Platform().StepFrames(3);
    EXPECT_NE(badge->GetRotation(), Quaternion::Identity());
}
