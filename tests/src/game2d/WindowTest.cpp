/*
 * Drives the 2D workbook window frame by frame from the library and checks what a player sees: the
 * bars sliding in on opening, the hint, and the plate that follows completion. StartOpening stops
 * while the window is still opening, so a test can sample the slide, while the other tests that
 * start from the library go through Open. Completion is forced through the engine's CheatComplete.
 * Timing is checked by counting frames of a known length, so a change of duration or frame cap
 * shows up as a different count.
 */
#include "tests/src/game2d/SessionFixture.h"

#include "engine/core/Animator.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "src/game2d/NewWorkbookTemplate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class GameWindow : public SessionFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the picture, then the start of the game, so each test
        // begins in the library with the picture at hand.
        SessionFixture::SetUp();
        AddPicture("flag", {"GGW", "RRG"});
        StartToLibrary();
    }

    // Returns in the middle of the opening. A failed ASSERT in here ends this helper and not the
    // calling test.
    void StartOpening()
    {
        MainManager::Instance()->StartWorkbook(Picture("flag"), ImageOpenType::New, MainMenuPage::Library, nullptr);
        ASSERT_TRUE(StepUntil([] {
            const NewWorkbook* window = FindObjectOfType<NewWorkbook>();
            return window && window->IsOpening();
        }));
    }

    GameObject* BlockPlane()
    {
        Transform* block = Window().GetTransform().Find("BlockPlane");
        return block ? &block->GetGameObject() : nullptr;
    }
    // The travel the bars still have to make. It is zero before the slide begins as well as after
    // it ends, so zero alone does not prove that the slide has run.
    float ContentHeightDelta() { return Window().GetContent()->GetSizeDelta().y; }
    // The path may go through children, as in Card/Title. A missing element gives -1, which no
    // expected alpha matches, so the check fails instead of following a null pointer.
    float Alpha(const std::string& path)
    {
        Transform* element = Window().GetCompletedPlane()->GetTransform().Find(path);
        return element ? element->GetGameObject().GetComponent<Graphic>()->GetColor().a : -1.0f;
    }
};

// Bars that sum to T and B units make the content T + B taller and shift it by (T - B) / 2.
constexpr float TopUnits = NewWorkbookTemplate::TopBarUnits;
}  // namespace

TEST_F(GameWindow, TheBarsWaitATenthOfASecondBehindTheCoverThenSlideInOverHalfASecond)
{
    StartOpening();
    GameObject* block = BlockPlane();
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->IsActiveSelf());
    EXPECT_EQ(ContentHeightDelta(), 0.0f);
    // The cover goes away in the same frame in which the bars are put outside, so the full travel
    // can be read right after this wait.
    ASSERT_TRUE(StepUntil([&] { return !block->IsActiveSelf(); }, 10));

    const auto* bottomBar = dynamic_cast<const RectTransform*>(Panel().GetTransform().GetParent());
    ASSERT_NE(bottomBar, nullptr);
    const float bottomUnits = bottomBar->GetRect().height;
    EXPECT_FLOAT_EQ(ContentHeightDelta(), TopUnits + bottomUnits);
    // With bars of 100 and 60 units the content is 160 taller and sits 20 higher: its top edge
    // moves out by 80 + 20 = 100 and its bottom edge by 80 - 20 = 60.
    EXPECT_FLOAT_EQ(Window().GetContent()->GetAnchoredPosition().y, (TopUnits - bottomUnits) / 2.0f);
    // The first height is taken before the slide moves, so 15 steps give 16 heights.
    std::vector<float> heights{ContentHeightDelta()};
    // The limit of 40 ends the loop if the opening never finishes; the count below then fails.
    while (Window().IsOpening() && heights.size() < 40) {
        Step();
        heights.push_back(ContentHeightDelta());
    }
    // 0.5 s at 30 frames a second: 15 steps of a fifteenth of the travel, the last one landing on 0.
    EXPECT_EQ(heights.size(), 16u);
    for (std::size_t i = 1; i < heights.size(); ++i) EXPECT_LT(heights[i], heights[i - 1]) << i;
    EXPECT_EQ(heights.back(), 0.0f);
    EXPECT_EQ(Window().GetContent()->GetAnchoredPosition().y, 0.0f);
}

TEST_F(GameWindow, SlowFramesSlideTheBarsByAtMostATwentiethOfASecondEach)
{
    StartOpening();
    GameObject* block = BlockPlane();
    ASSERT_NE(block, nullptr);
    // Frames last 0.2 s from here on, four times what the slide accepts from one frame.
    ASSERT_TRUE(Platform().StepUntil([&] { return !block->IsActiveSelf(); }, 10, 0.2));
    const float travel = ContentHeightDelta();
    int steps = 0;
    float before = travel;
    while (Window().IsOpening() && steps < 40) {
        Platform().Step(0.2);
        ++steps;
        // A frame counts for 0.05 s at most, a tenth of the 0.5 s slide; the 0.01 allows for
        // rounding. Uncapped, 0.2 s frames would finish in three steps instead of ten.
        EXPECT_LE(before - ContentHeightDelta(), travel / 10.0f + 0.01f);
        before = ContentHeightDelta();
    }
    EXPECT_EQ(steps, 10);
}

TEST_F(GameWindow, TheHintRunsOnlyForAPlayerWhoNeverOpenedTheTools)
{
    const struct {
        const char* who;
        bool toolsSeen;
        AnimatorCullingMode expected;
    } cases[] = {{"never opened the tools", false, AnimatorCullingMode::AlwaysAnimate},
                 {"opened the tools before", true, AnimatorCullingMode::CullWhenInactive}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        // Set before the picture opens. The case ends back in the library so that the next one
        // opens it again under its own flag.
        AppData::SetSpecPageOpened(c.toolsSeen);
        Open("flag");
        Transform* driver = Panel().GetTransform().Find("HintDriver");
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(driver->GetGameObject().GetComponent<Animator>()->GetCullingMode(), c.expected);
        Window().BackButtonClick();
        ASSERT_TRUE(StepUntil([this] { return InLibrary(); }, 30));
    }
}

TEST_F(GameWindow, ThePlateWaitsUntilNoFingerTouchesTheScreen)
{
    Open("flag");
    // A finger resting on the top bar while the picture completes.
    Platform().Touch(1, TouchPhase::Began, {270.0f, 940.0f});
    // The touch gets a frame of its own, so the finger is already down when the picture completes.
    Step();
    Engine().CheatComplete();
    Step(10);
    EXPECT_FALSE(Window().GetCompletedPlane()->IsActiveSelf());
    Platform().Touch(1, TouchPhase::Ended, {270.0f, 940.0f});
    Step(3);
    EXPECT_TRUE(Window().GetCompletedPlane()->IsActiveSelf());
}

TEST_F(GameWindow, ThePlateFadesInOverATenthOfASecond)
{
    Open("flag");
    // The resting alphas are read before completion, because the fade starts from 0 and scales up
    // to them.
    const float cardAlpha = Alpha("Card");
    const float dimAlpha = Window().GetCompletedPlane()->GetComponent<Graphic>()->GetColor().a;
    ASSERT_GT(cardAlpha, 0.0f);
    Engine().CheatComplete();
    // IsPlateShowing means that the fade is running, not that the plate is visible: it turns false
    // once the plate is fully shown.
    ASSERT_TRUE(Window().IsPlateShowing());
    // Frames of 0.025 s: shown at alpha 0, then a quarter per frame.
    const double frame = 0.025;
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    EXPECT_TRUE(Window().GetCompletedPlane()->IsActiveSelf());
    EXPECT_FLOAT_EQ(Alpha("Card"), 0.0f);
    for (std::size_t i = 1; i < std::size(expected); ++i) {
        Platform().Step(frame);
        // A resting alpha of 0.8 would go through 0.2, 0.4, 0.6 and 0.8.
        EXPECT_NEAR(Alpha("Card"), cardAlpha * expected[i], 1e-4f) << i;
        EXPECT_NEAR(Window().GetCompletedPlane()->GetComponent<Graphic>()->GetColor().a, dimAlpha * expected[i], 1e-4f) << i;
    }
    Platform().StepUntil([this] { return !Window().IsPlateShowing(); }, 5, frame);
    EXPECT_FLOAT_EQ(Alpha("Card"), cardAlpha);
    EXPECT_FLOAT_EQ(Alpha("Card/Title"), 1.0f);
}

TEST_F(GameWindow, ClosingThePlateLeavesThePictureCompleteWithoutThePlate)
{
    Open("flag");
    Engine().CheatComplete();
    // The close button is tapped after the fade has ended.
    ASSERT_TRUE(StepUntil([this] { return !Window().IsPlateShowing(); }));
    Transform* close = Window().GetCompletedPlane()->GetTransform().Find("Card/CloseButton");
    Tap(Centre(dynamic_cast<RectTransform&>(*close)));
    EXPECT_FALSE(Window().GetCompletedPlane()->IsActiveSelf());
    EXPECT_TRUE(Engine().GetCompleted());
    // Further frames show that the completed picture does not bring the plate back.
    Step(30);
    EXPECT_FALSE(Window().GetCompletedPlane()->IsActiveSelf());
    EXPECT_FALSE(InLibrary());
}

TEST_F(GameWindow, BarsOfNoHeightEndTheOpeningAtOnce)
{
    // A bare window whose bars take no room: nothing to slide.
    RectTransform* rect = RectTransform::Create("bare", nullptr);
    RectTransform* content = RectTransform::Create("Content", rect);
    RectTransform* bar = RectTransform::Create("Bar", content);
    bar->SetSizeDelta({100.0f, 0.0f});
    auto* window = rect->GetGameObject().AddComponent<NewWorkbook>();
    NewWorkbook::Parts parts;
    parts.content = content;
    parts.topPanels = {bar};
    window->SetParts(parts);
    window->Open();
    // Even with nothing to slide the window counts as opening until frames have run.
    ASSERT_TRUE(window->IsOpening());
    Step(6);   // the 0.1 s behind the cover, then the first step
    EXPECT_FALSE(window->IsOpening());
    EXPECT_EQ(content->GetSizeDelta().y, 0.0f);
}
