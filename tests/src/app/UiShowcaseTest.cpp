/*
 * Starts the game with the UI showcase as its scene and checks the user interface as a player
 * meets it: a window that slides up, a scrolling list of rows with switches, then an action sheet
 * and a delete question. The fixture supplies a package with nothing but the localisation
 * document, so the texts on screen can be compared with known ones. Tests step frames until the
 * part they need is shown, work out its screen position from its corners and send touches there.
 * The order in time matters: the sheet appears over the window and would take touches meant for
 * the list.
 */
#include "app/UiShowcase.h"

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/io/Folders.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"   // the window's handle to its canvas
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "src/services/ActionSheetWrapper.h"
#include "src/ui/WindowManager.h"
#include "src/ui/kit/panels/ActionSheetUI.h"
#include "tests/src/core/CoreFixture.h"
#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {
namespace fs = std::filesystem;

// The texts the showcase asks for; the rows' own keys read "Row: <key>".
const std::vector<std::pair<std::string, std::string>> Texts = {
    {"continue", "Continue"},         {"new", "Start over"},
    {"delete", "Delete"},             {"cancel", "Cancel"},
    {"delete_title", "Delete this work?"},
    {"delete_body", "Your progress on this picture will be lost for good."},
    {"tab_settings", "Settings"},
};
// The order is part of the test: row i of the list is compared with key i, and the switch test
// takes the row at index 2.
const std::vector<std::string> RowKeys = {
    "settings_sounds",   "settings_vibro_right", "settings_vibro_wrong", "settings_highlight",
    "settings_loupe",    "settings_tutorial",    "settings_tutorial_3d", "settings_rate_us",
    "settings_share_app", "settings_help",       "settings_support",     "settings_privacy",
};

// Key and text are put in unescaped, so they must not contain XML characters such as & or <.
std::string TextPair(const std::string& key, const std::string& text)
{
    return "<TextPair><Key>" + key + "</Key><Value><Text><Key>en-US</Key><Value>" + text +
           "</Value></Text></Value></TextPair>\n";
}

std::string LocalizationDocument()
{
    std::string document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Localization>\n";
    for (const auto& [key, text] : Texts) document += TextPair(key, text);
    // The prefix makes the translated text differ from its key, so a row that shows its bare key
    // fails the list test.
    for (const std::string& key : RowKeys) document += TextPair(key, "Row: " + key);
    return document + "</Localization>\n";
}

// The screen point at the middle of a rectangle (canvas world space is screen pixels).
Vector2 ScreenCentre(const RectTransform& rect)
{
    // Corners 0 and 2 are opposite, so the average of the two is the middle.
    const auto corners = rect.GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
}

RectTransform& RectOf(const Component& component) { return EnsureRectTransform(component.GetGameObject()); }

std::string LabelOf(const Handle<Button>& button)
{
    return button->GetGameObject().GetComponentInChildren<Text>(true)->GetText();
}

// Looks at the whole hierarchy, so a button also counts as hidden when one of its parents is
// switched off.
bool Shown(const Handle<Button>& button) { return button->GetGameObject().IsActiveInHierarchy(); }

// A run started as `mondrake --scene UiShowcase` starts it, on a package
// folder that holds only the localisation document.
class Showcase : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        Folders::SetPackagePath(m_package.Path().string());
        fs::create_directories(m_package / "localisation");
        WriteTextFile(m_package.Path() / "localisation" / "localization.xml", LocalizationDocument());
    }
    void TearDown() override
    {
        CoreFixture::TearDown();
        Templates::Clear();   // the showcase put its window under the help window's name
    }

    // Start-up, the library, then the showcase: the scenes each frame passed through.
    std::vector<std::string> StartToShowcase()
    {
        // The scene is sampled after each frame and added only when it differs from the last one.
        // If the showcase is not reached within 30 frames, the list ends with another scene and
        // the caller's comparison fails. StartGame is checked with EXPECT because ASSERT cannot be
        // used in a function that returns a value.
        GameOptions options;
        options.sceneName = UiShowcase::SceneName;
        EXPECT_TRUE(StartGame(options));
        std::vector<std::string> scenes{SceneManager::ActiveSceneName()};
        for (int frame = 0; frame < 30 && scenes.back() != UiShowcase::SceneName; ++frame) {
            Platform().Step();
            if (SceneManager::ActiveSceneName() != scenes.back()) scenes.push_back(SceneManager::ActiveSceneName());
        }
        return scenes;
    }

    ShowcaseWindow* Window() const { return FindObjectOfType<ShowcaseWindow>(); }
    // Dereferences the sheet unchecked, so it may be called only once the showcase has set one up.
    ActionSheetUI& Panel() const { return *dynamic_cast<ActionSheetUI*>(ActionSheetWrapper::actionSheet.Get()); }
    bool PanelShown() const { return Panel().GetGameObject().IsActiveInHierarchy(); }
    bool QuestionShown() const { return Panel().questionPanel->IsActiveInHierarchy(); }

    // Press and release each get a frame of their own, so the UI sees the finger go down before it
    // goes up.
    void Tap(Vector2 at)
    {
        Platform().Touch(0, TouchPhase::Began, at);
        Platform().Step();
        Platform().Touch(0, TouchPhase::Ended, at);
        Platform().Step();
    }

    TempDir m_package;
};
}  // namespace

TEST(ShowcaseCommandLine, SceneTakesAName)
{
    const auto named = ParseCommandLine({"--headless", "--scene", "UiShowcase"});
    ASSERT_TRUE(named.options) << named.error;
    EXPECT_EQ(named.options->sceneName, "UiShowcase");
    EXPECT_TRUE(ParseCommandLine({}).options->sceneName.empty());
    // The option without a name and the option with an empty one are both refused, and the message
    // has to say which option is at fault.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--scene"}, {"--scene", ""}}) {
        const auto result = ParseCommandLine(bad);
        EXPECT_FALSE(result.options);
        EXPECT_NE(result.error.find("--scene"), std::string::npos);
    }
}

TEST_F(Showcase, AnUnknownSceneStopsTheStartWithOneError)
{
    // Made before the start, so the error logged while the game starts is counted.
    QuietLog log;
    GameOptions options;
    options.sceneName = "NoSuchScene";
    EXPECT_FALSE(StartGame(options));
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("\"NoSuchScene\""));
    EXPECT_TRUE(SceneManager::ActiveSceneName().empty()) << "nothing is loaded";
}

TEST_F(Showcase, TheShowcaseReplacesTheLibraryAndNothingOfStartUpLoadsOverIt)
{
    QuietLog log;
    // The library is passed through on the way, so its load has to finish before the showcase
    // replaces it.
    EXPECT_EQ(StartToShowcase(), (std::vector<std::string>{Scenes::First, Scenes::Library, UiShowcase::SceneName}));
    Platform().StepFrames(150);   // past the sheet and the question
    EXPECT_EQ(SceneManager::ActiveSceneName(), UiShowcase::SceneName);
    for (const auto& [level, line] : log.Lines()) {
        // The test package has no sounds or catalogue; the UI must have all it needs.
        if (level != LogLevel::Error) continue;
        EXPECT_EQ(line.find("ui:"), std::string::npos) << line;
        EXPECT_EQ(line.find("services:"), std::string::npos) << line;
    }
}

// The height is noted before each step, so the first value is where the window opens. It may never
// move down, and at least three samples must lie strictly between start and rest, which rules out
// a jump. Twelve frames are enough to arrive at 0, which is why the list tests step 12 frames
// before they begin.
TEST_F(Showcase, TheWindowSlidesUpOnTheStackAndStops)
{
    QuietLog log;
    StartToShowcase();   // the showcase starts and opens its window in the frame its scene loads
    ShowcaseWindow* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(WindowManager::Instance(), nullptr);
    EXPECT_EQ(WindowManager::Instance()->OpenedWindowsCount(), 1);
    std::vector<float> heights;
    for (int frame = 0; frame < 12; ++frame) {
        heights.push_back(window->GetRectTransform()->GetAnchoredPosition().y);
        Platform().Step();
    }
    EXPECT_LT(heights.front(), -1920.0f) << "it starts below the canvas";
    for (std::size_t i = 1; i < heights.size(); ++i) EXPECT_GE(heights[i], heights[i - 1]) << "frame " << i;
    EXPECT_GT(std::count_if(heights.begin(), heights.end(), [&](float y) { return y > heights.front() && y < 0.0f; }), 2)
        << "it moves over several frames";
    EXPECT_EQ(window->GetRectTransform()->GetAnchoredPosition(), (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(WindowManager::Instance()->OpenedWindowsCount(), 1);
}

TEST_F(Showcase, TheListHoldsTwelveTranslatedRowsInsideAMaskedScrollView)
{
    QuietLog log;
    StartToShowcase();
    Platform().StepFrames(12);   // open, and laid out
    ShowcaseWindow* window = Window();
    ASSERT_NE(window, nullptr);
    ScrollRect* list = window->GetList();
    ASSERT_NE(list, nullptr);
    RectTransform* content = list->GetContent();
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(content->IsChildOf(list->GetViewport()));
    EXPECT_NE(list->GetViewport()->GetGameObject().GetComponent<Mask>(), nullptr);
    EXPECT_TRUE(list->GetVertical());
    EXPECT_FALSE(list->GetHorizontal());

    ASSERT_EQ(content->ChildCount(), RowKeys.size());
    // Larger than a row's height on the screen, so the first row passes the comparison and sets
    // the bound for the next.
    float above = 1e9f;
    for (std::size_t i = 0; i < RowKeys.size(); ++i) {
        SCOPED_TRACE(RowKeys[i]);
        Transform* row = content->GetChild(i);
        Transform* icon = row->Find("Icon");
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(icon->GetGameObject().GetComponent<Image>(), nullptr);
        // The cast to a reference throws if the icon has no RectTransform, which fails the test.
        const Rect iconRect = dynamic_cast<RectTransform&>(*icon).GetRect();
        EXPECT_GT(iconRect.width, 0.0f);
        EXPECT_FLOAT_EQ(iconRect.width, iconRect.height) << "a square";
        Transform* label = row->Find("Label");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetGameObject().GetComponent<Text>()->GetText(), "Row: " + RowKeys[i]);
        // Laid out top to bottom, each row below the one before.
        const float y = ScreenCentre(dynamic_cast<RectTransform&>(*row)).y;
        EXPECT_LT(y, above);
        above = y;
    }
    EXPECT_GT(content->GetRect().height, list->GetViewport()->GetRect().height) << "the list scrolls";
}

TEST_F(Showcase, ADragUpOnTheListScrollsItsRows)
{
    QuietLog log;
    StartToShowcase();
    Platform().StepFrames(12);
    ScrollRect* list = Window()->GetList();
    // The sheet opens by itself after a while, so the drag has to start before that.
    ASSERT_FALSE(PanelShown()) << "the sheet would take the drag";
    const float before = list->GetContent()->GetAnchoredPosition().y;
    const Vector2 from = ScreenCentre(*list->GetViewport());
    // The press gets its own frame, so the drag is measured from this point.
    Platform().Touch(0, TouchPhase::Began, from);
    Platform().Step();
    // Six moves of 25 pixels carry the finger 150 pixels up. The scroll is checked while the
    // finger is still down, so movement after the release does not count.
    for (int i = 1; i <= 6; ++i) {
        Platform().Touch(0, TouchPhase::Moved, from + Vector2{0.0f, 25.0f * static_cast<float>(i)});
        Platform().Step();
    }
    EXPECT_GT(list->GetContent()->GetAnchoredPosition().y, before + 100.0f);
    Platform().Touch(0, TouchPhase::Ended, from + Vector2{0.0f, 150.0f});
    Platform().Step();
}

TEST_F(Showcase, TappingASwitchFlipsItAndMovesItsKnob)
{
    QuietLog log;
    StartToShowcase();
    Platform().StepFrames(12);
    Transform* row = Window()->GetList()->GetContent()->GetChild(2);   // "settings_vibro_wrong" starts off
    ASSERT_NE(row, nullptr);
    Transform* track = row->Find("Switch");
    ASSERT_NE(track, nullptr);
    Toggle* toggle = track->GetGameObject().GetComponent<Toggle>();
    ASSERT_NE(toggle, nullptr);
    ASSERT_FALSE(toggle->IsOn());
    // A reference to the live knob, so measuring it again after the tap gives its new place. The
    // old position has to be kept as a number.
    const auto& knob = dynamic_cast<RectTransform&>(*track->Find("Knob"));
    const float offX = ScreenCentre(knob).x;
    Tap(ScreenCentre(dynamic_cast<RectTransform&>(*track)));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(toggle->GetGraphic()->IsEnabled()) << "the accent fill shows";
    EXPECT_GT(ScreenCentre(knob).x, offX + 10.0f) << "the knob moved right";
}

// Screen y grows upwards, so each button must have a smaller y than the one before it in the
// array. Index 3 holds "Continue", the first choice, and has to lie in the lowest quarter of the
// 960-pixel screen, below 240.
TEST_F(Showcase, TheActionSheetRisesWithFourChoicesTheFirstNearestTheBottom)
{
    QuietLog log;
    StartToShowcase();
    ASSERT_TRUE(Platform().StepUntil([&] { return PanelShown(); }, 60));
    EXPECT_FALSE(QuestionShown());
    Platform().Step();   // the sheet's column places what was just shown
    const auto& buttons = Panel().buttons;
    ASSERT_EQ(buttons.size(), 4u);
    // Button 0 carries the last choice and stands highest: the first choice is nearest the bottom.
    const char* expected[] = {"Cancel", "Delete", "Start over", "Continue"};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Shown(buttons[i]));
        EXPECT_EQ(LabelOf(buttons[i]), expected[i]);
        if (i > 0) {
            EXPECT_GT(ScreenCentre(RectOf(*buttons[i - 1].Get())).y, ScreenCentre(RectOf(*buttons[i].Get())).y);
        }
    }
    EXPECT_LT(ScreenCentre(RectOf(*buttons[3].Get())).y, 960.0f / 4.0f) << "the first choice at the bottom of the screen";
    EXPECT_EQ(WindowManager::Instance()->OpenedWindowsCount(), 1) << "the window stays under the sheet";
}

TEST_F(Showcase, TheDeleteQuestionFollowsAndAnswersATap)
{
    QuietLog log;
    StartToShowcase();
    ASSERT_TRUE(Platform().StepUntil([&] { return PanelShown(); }, 60));
    // The question replaces the choices in the same panel, so the panel stays shown while the four
    // choice buttons go.
    ASSERT_TRUE(Platform().StepUntil([&] { return QuestionShown(); }, 90));
    // One more frame lets the layout place the question's buttons before the tap reads their
    // position.
    Platform().Step();
    ActionSheetUI& panel = Panel();
    for (const Handle<Button>& button : panel.buttons) EXPECT_FALSE(Shown(button));
    EXPECT_EQ(panel.questionTitle->GetText(), "Delete this work?");
    EXPECT_EQ(panel.questionMessage->GetText(), "Your progress on this picture will be lost for good.");
    EXPECT_EQ(LabelOf(panel.buttonNo), "Cancel");
    EXPECT_EQ(LabelOf(panel.buttonYes), "Delete");
    EXPECT_FALSE(Shown(panel.buttonYes2));

    Tap(ScreenCentre(RectOf(*panel.buttonYes.Get())));
    // The answer closes the sheet and is logged, but the window underneath must stay open.
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(log.Contains("showcase: the delete question answered delete"));
    EXPECT_EQ(WindowManager::Instance()->OpenedWindowsCount(), 1);
}
