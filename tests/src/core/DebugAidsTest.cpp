/*
 * Exercises the debugging helpers by stepping frames of chosen length and sending touches, then
 * reading the figures, logs and lists they leave. A long press goes from the touch through the
 * long-tap element to the debug controller, which switches the debug texts; while these are on,
 * the controller also draws a button that changes the target frame rate. The console is fed by the
 * platform log and filters its list when it is asked for entries. Input and drawing are handled
 * inside a frame, so the tests step the platform between causing something and checking it. Text
 * formatting is tested through static functions that need no scene.
 */
#include "tests/src/core/CoreFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/core/CheatButton.h"
#include "src/core/ConsoleLog.h"
#include "src/core/DebugController.h"
#include "src/core/DevButton.h"
#include "src/core/FPSDisplay.h"
#include "src/core/LongTapReceiver.h"

#include <cmath>
#include <string>
#include <vector>

namespace {
// Frame times that add up exactly in binary, so windows of half a second close on the frame they should.
constexpr double Frame32 = 1.0 / 32.0;
// Twice the rate of Frame32, so a figure of 64 or 32 tells which frames a window was made of.
constexpr double Frame64 = 1.0 / 64.0;

// A scene with the game's canvas and event system, a debug controller and a
// long-tap element over the whole screen.
class DebugAids : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        GameObject* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        RectTransform* area = RectTransform::Create("long tap", &canvasObject->GetTransform());
        area->SetSizeDelta({1080, 1920});
        // The image is fully transparent: it gives the element an area to be touched without
        // covering the picture.
        area->GetGameObject().AddComponent<Image>()->SetColor(Color::clear);
        longTap = area->GetGameObject().AddComponent<LongTapReceiver>();
        controller = GameObject::Create("DebugController")->AddComponent<DebugController>();
    }

    // A press at a point of the screen held for the given frames of 1/32 s, then released.
    void Hold(Vector2 at, int framesBetween)
    {
        // A touch takes effect in the step that follows it. With framesBetween at 0 the press and
        // the release still fall in two separate frames, which makes a plain tap.
        Platform().Touch(0, TouchPhase::Began, at);
        Platform().Step(Frame32);
        Platform().StepFrames(framesBetween, Frame32);
        Platform().Touch(0, TouchPhase::Ended, at);
        Platform().Step(Frame32);
    }

    // Both belong to their game objects and are not freed here. A test that destroys the
    // controller's object must not use the pointer afterwards.
    LongTapReceiver* longTap = nullptr;
    DebugController* controller = nullptr;
};

// The frame-rate button: centred at the top, below the long-press strip.
constexpr Vector2 FpsButton{270, 960 - 25};
}  // namespace

TEST_F(DebugAids, TheFrameRateIsTheMeanOfEachHalfSecondsFrameRates)
{
    Platform().Step(Frame64);
    EXPECT_EQ(controller->Fps(), 64.0f) << "the first frame closes the first window";
    // Fifteen frames come to 0.469 s, so the figure of the window before is still shown; the
    // sixteenth completes 0.5 s and replaces it.
    Platform().StepFrames(15, Frame32);
    EXPECT_EQ(controller->Fps(), 64.0f) << "15 frames of 1/32 s leave the window open";
    Platform().Step(Frame32);
    EXPECT_EQ(controller->Fps(), 32.0f);
    // Half a second of 4 frames at 16 a second and 8 at 32: the mean of the frames' rates, not frames per second.
    Platform().StepFrames(4, 1.0 / 16.0);
    // Four frames of 1/16 s and seven of 1/32 s come to 0.469 s, one frame short of closing the
    // window.
    Platform().StepFrames(7, Frame32);
    EXPECT_EQ(controller->Fps(), 32.0f);
    Platform().Step(Frame32);
    // (64 + 256) / 12 gives 26.67, whereas 12 frames in half a second would give 24; the
    // difference shows which of the two means is taken.
    EXPECT_FLOAT_EQ(controller->Fps(), (4 * 16.0f + 8 * 32.0f) / 12.0f);
}

TEST_F(DebugAids, FramesThatTakeNoTimeLeaveTheFrameRateFinite)
{
    const struct {
        const char* name;
        double frameSeconds;
        float timeScale;
    } cases[] = {
        {"a frame of no time", 0.0, 1.0f},
        {"a paused game", Frame32, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The time scale is static and the cases share it, so each one begins at normal speed and
        // with a known figure of 32.
        Time::SetTimeScale(1.0f);
        Platform().StepFrames(32, Frame32);   // a second: at least one whole window of these frames
        ASSERT_EQ(controller->Fps(), 32.0f);
        Time::SetTimeScale(c.timeScale);
        // The paused frames last 1/32 s of real time, but scaled by 0 they count as no time, just
        // like the frames of length 0. A rate taken as one over the frame time would be infinite
        // for both.
        Platform().StepFrames(40, c.frameSeconds);
        EXPECT_EQ(controller->Fps(), 32.0f) << "the figure holds until frames take time again";
        Time::SetTimeScale(1.0f);
        // Checked after each frame and not just at the end, because a bad window would be shown
        // for half a second and then be replaced. The 64 frames last one second, long enough for
        // the later windows to hold nothing but these frames.
        bool finite = true;
        for (int frame = 0; frame < 64; ++frame) {   // the windows the frames of no time fell in close now
            Platform().Step(Frame64);
            finite = finite && std::isfinite(controller->Fps());
        }
        EXPECT_TRUE(finite);
        EXPECT_EQ(controller->Fps(), 64.0f);
    }
}

TEST_F(DebugAids, OnlyAPressOfMoreThanTheDurationSwitchesTheDebugTexts)
{
    std::vector<bool> told;
    controller->OnEnableDebugTexts.Subscribe([&](bool on) { told.push_back(on); });
    // The limit is strict: 32/32 s does not switch, 33/32 s does. The three-second press shows
    // that holding on does not switch a second time. The cases run in order on one controller, so
    // each starts from the state the one before left.
    const struct {
        const char* name;
        int framesBetween;   // the press lasts (framesBetween + 1) / 32 seconds
        bool on;
    } cases[] = {
        {"half a second", 15, false},
        {"exactly a second", 31, false},
        {"just over a second", 32, true},
        {"again, switching them off", 32, false},
        {"three seconds", 95, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Hold({270, 480}, c.framesBetween);
        EXPECT_EQ(controller->EnableDebugTexts(), c.on);
    }
    // Three switches give three notifications; the two presses that were too short told the
    // subscriber nothing.
    EXPECT_EQ(told, (std::vector<bool>{true, false, true}));
}

TEST_F(DebugAids, ALongPressWithoutADebugControllerDoesNothing)
{
    Object::Destroy(&controller->GetGameObject());
    // The step lets the destruction finish, so that Instance no longer refers to a live controller
    // when the press begins.
    Platform().Step(Frame32);
    ASSERT_FALSE(DebugController::Instance.IsAlive());
    Hold({270, 480}, 64);   // nothing to switch, and no crash
    EXPECT_FALSE(DebugController::Instance.IsAlive());
}

TEST_F(DebugAids, TheFrameRateButtonStepsTheTargetFrameRateAndLogsTheOldOne)
{
    LogCapture log;
    Hold(FpsButton, 0);
    EXPECT_EQ(Time::TargetFrameRate(), -1) << "no button while the debug texts are off";
    // Switches the texts on directly, without a long press. The following step draws the button
    // once before it is tapped.
    controller->ClickDebugTexts();
    Platform().Step(Frame32);
    std::vector<int> targets;
    for (int press = 0; press < 3; ++press) {
        Hold(FpsButton, 0);
        targets.push_back(Time::TargetFrameRate());
    }
    // The button runs through a cycle of three: -1 to 30, 30 to 20, and 20 back to -1.
    EXPECT_EQ(targets, (std::vector<int>{30, 20, -1}));
    std::vector<std::string> lines;
    // The capture takes in whatever else is logged during these frames, so the button's lines are
    // picked out by their leading colon. Each holds the rate before the press, one step behind the
    // targets above.
    for (const auto& [level, line] : log.Lines())
        if (line.rfind(": ", 0) == 0) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{": -1", ": 30", ": 20"}));
}

TEST(DebugControllerText, TheButtonShowsTheFigureInItsShortestForm)
{
    // A whole number carries no decimal point, and 80/3 gets just the digits needed to tell this
    // float from its neighbours.
    EXPECT_EQ(DebugController::FpsText(30.0f), "fps: 30");
    EXPECT_EQ(DebugController::FpsText(80.0f / 3.0f), "fps: 26.666666");
    EXPECT_EQ(DebugController::FpsText(0.0f), "fps: 0");
}

TEST_F(DebugAids, AnExternalGuiIsDrawnInsteadOfTheReadout)
{
    // The texts are on, so if the tap below has no effect the external drawing is the reason and
    // not a hidden readout.
    controller->ClickDebugTexts();
    int drawn = 0;
    controller->ShowExternalGui([&] { ++drawn; });
    Hold(FpsButton, 0);
    EXPECT_EQ(Time::TargetFrameRate(), -1) << "no frame-rate button meanwhile";
    // How often the callback runs in a frame is left open; what matters is that it ran.
    EXPECT_GT(drawn, 0);
    controller->StopShowExternalGui();
    // One frame passes after the stop, so the readout is back before the count is taken and the
    // button is tapped at the same spot as before.
    Platform().Step(Frame32);
    const int before = drawn;
    Hold(FpsButton, 0);
    EXPECT_EQ(drawn, before);
    EXPECT_EQ(Time::TargetFrameRate(), 30);
}

TEST(ConsoleLogText, AMessageIsCutAfterItsThousandthCharacter)
{
    // With a two-byte character, counting bytes and counting characters give different results:
    // 1000 of them are 2000 bytes and must stay whole, and a cut by bytes could also split one in
    // the middle.
    const std::string e = "\xC3\xA9";   // one character, two bytes
    auto repeated = [](const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += piece;
        return text;
    };
    // The limit itself still fits. From 1001 characters on, the first 1000 are kept and three dots
    // are added, so a shortened message is 1003 characters long.
    const struct {
        const char* name;
        std::string message, stored;
    } cases[] = {
        {"999 characters", repeated("a", 999), repeated("a", 999)},
        {"1000 characters", repeated("a", 1000), repeated("a", 1000)},
        {"1001 characters", repeated("a", 1001), repeated("a", 1000) + "..."},
        {"1001 two-byte characters", repeated(e, 1001), repeated(e, 1000) + "..."},
        {"1000 two-byte characters", repeated(e, 1000), repeated(e, 1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConsoleLog::Shortened(c.message), c.stored);
    }
}

TEST(ConsoleLogText, OnlyPlainMessagesAndUnknownTypesAreNoErrors)
{
    // Warnings count as errors here. The value 7 matches none of the named types and has to fall
    // on the plain side.
    const struct {
        LogType type;
        bool error;
    } cases[] = {{LogType::Error, true},  {LogType::Assert, true},    {LogType::Warning, true},
                 {LogType::Log, false},   {LogType::Exception, true}, {static_cast<LogType>(7), false}};
    for (const auto& c : cases) EXPECT_EQ(ConsoleLog::IsError(c.type), c.error) << static_cast<int>(c.type);
}

namespace {
// A scene that holds a console and nothing else, so the entries a test sees come from its own log
// calls.
class Console : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        console = GameObject::Create("ConsoleLog")->AddComponent<ConsoleLog>();
    }
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> messages;
        // ShownEntries gives positions in Logs, not copies, so the filters change what is listed
        // and leave the collected entries alone.
        for (std::size_t index : console->ShownEntries()) messages.push_back(console->Logs()[index].Message);
        return messages;
    }
    ConsoleLog* console = nullptr;
};
}  // namespace

TEST_F(Console, CollectsEveryLineOfThePlatformLogWithItsTypeWhileEnabled)
{
    ASSERT_EQ(ConsoleLog::Inst.Get(), console);
    Log::Debug("debug");
    Log::Info("info");
    Log::Warning("warning");
    Log::Error("error");
    Log::Exception("exception");
    // One character over the limit, to show that messages are shortened as they are collected.
    Log::Info(std::string(1001, 'x'));
    // A line logged while the console is disabled is lost for it: it does not turn up once the
    // console is enabled again.
    console->SetEnabled(false);
    Log::Info("while disabled");
    console->SetEnabled(true);
    Log::Info("again");
    std::vector<std::pair<std::string, LogType>> logs;
    for (const ConsoleLog::Log& entry : console->Logs()) logs.emplace_back(entry.Message, entry.Type);
    EXPECT_EQ(logs, (std::vector<std::pair<std::string, LogType>>{{"debug", LogType::Log},
                                                                  {"info", LogType::Log},
                                                                  {"warning", LogType::Warning},
                                                                  {"error", LogType::Error},
                                                                  {"exception", LogType::Exception},
                                                                  {std::string(1000, 'x') + "...", LogType::Log},
                                                                  {"again", LogType::Log}}));
}

TEST_F(Console, CollapseHidesRepeatsInARowAndOnlyErrorsHidesPlainMessages)
{
    // The "a" after "b" makes the point of collapsing: an entry is compared with the one before
    // it, so the run of three shrinks to one but the later "a" stays.
    for (const char* line : {"a", "a", "a", "b", "a"}) Log::Info(line);
    Log::Warning("w");
    Log::Warning("w");
    Log::Error("e");
    const struct {
        const char* name;
        bool collapse, onlyErrors;
        std::vector<std::string> shown;
    } cases[] = {
        {"neither", false, false, {"a", "a", "a", "b", "a", "w", "w", "e"}},
        {"collapse", true, false, {"a", "b", "a", "w", "e"}},
        {"only errors", false, true, {"w", "w", "e"}},
        {"both", true, true, {"w", "e"}},
    };
    // The same entries serve all four cases, and the last shows the two filters working together:
    // the plain lines go and the pair of "w" becomes one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        console->SetCollapse(c.collapse);
        console->SetShowErrors(c.onlyErrors);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(Console, KeepsTheMostRecentLinesAndCountsThoseLetGo)
{
    const std::size_t extra = 25;
    for (std::size_t i = 0; i < ConsoleLog::KeptMessages + extra; ++i) Log::Debug("line " + std::to_string(i));
    EXPECT_EQ(console->Logs().size(), ConsoleLog::KeptMessages);
    EXPECT_EQ(console->DroppedCount(), extra);
    EXPECT_EQ(console->Logs().front().Message, "line 25");
    EXPECT_EQ(console->Logs().back().Message, "line " + std::to_string(ConsoleLog::KeptMessages + extra - 1));
    // Clearing also sets the count of dropped lines back to zero, so it tells of losses since the
    // last clearing.
    console->Clear();
    EXPECT_TRUE(console->Logs().empty());
    EXPECT_EQ(console->DroppedCount(), 0u);
}

TEST_F(Console, TheWindowDrawsOnlyWhileShownAndItsClearButtonEmptiesTheList)
{
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Log::Info("one");
    Platform().Step();
    // The window fills the screen but a 20-pixel margin; Clear is the first widget of the row at its bottom.
    const float padding = std::floor(static_cast<float>(DebugGui::FontSize()) / 3.0f);
    // The padding follows the font size: a size of 30 would give 10 and put the tap at (40, 40).
    // The last 10 pixels carry the point from the button's corner to its inside.
    const Vector2 clear{20.0f + padding + 10.0f, 20.0f + padding + 10.0f};   // bottom-left pixels, inside Clear
    auto Tap = [&] {
        Platform().Touch(0, TouchPhase::Began, clear);
        Platform().Step();
        Platform().Touch(0, TouchPhase::Ended, clear);
        Platform().Step();
    };
    // The same tap with the window closed comes first, so that the emptied list further down can
    // be put down to the button.
    Tap();
    EXPECT_EQ(console->Logs().size(), 1u) << "the window is not open";
    console->SetShown(true);
    // The window has to be drawn once before its button can take the tap.
    Platform().Step();
    Tap();
    EXPECT_TRUE(console->Logs().empty());
}

TEST(FPSDisplayText, ReadsTheFrameTimeInMillisecondsAndItsRate)
{
    // Milliseconds get one decimal and the rate is rounded to a whole number, so 0.5 becomes 1. A
    // frame time of zero gives a rate of 0 instead of a division by zero.
    const struct {
        float frameSeconds;
        const char* text;
    } cases[] = {
        {1.0f / 30.0f, "33.3 ms (30 fps)"},
        {0.016f, "16.0 ms (62 fps)"},   // 62.49999...
        {0.0625f, "62.5 ms (16 fps)"},
        {0.25f, "250.0 ms (4 fps)"},
        {2.0f, "2000.0 ms (1 fps)"},    // half a frame a second rounds up
        {1.0f / 4096.0f, "0.2 ms (4096 fps)"},
        {0.0f, "0.0 ms (0 fps)"},       // before the first frame
    };
    for (const auto& c : cases) EXPECT_EQ(FPSDisplay::Text(c.frameSeconds), c.text) << c.frameSeconds;
}

TEST_F(DebugAids, TheFrameTimeLabelSmoothsTheFrameTimeOnlyInTestMode)
{
    FPSDisplay* display = GameObject::Create("FPSDisplay")->AddComponent<FPSDisplay>();
    Platform().StepFrames(3, 0.05);
    // Three frames have passed, yet the value is still zero: without test mode nothing is
    // measured.
    EXPECT_EQ(display->deltaTime, 0.0f);
    display->SetTestMode(true);
    Platform().Step(0.05);
    // Each frame moves the value a tenth of the way to the current frame time: 0 + 0.1 × 0.05 =
    // 0.005, then 0.005 + 0.1 × 0.045 = 0.0095. After 200 more frames the remaining gap is far
    // below the tolerance.
    EXPECT_FLOAT_EQ(display->deltaTime, 0.005f);
    Platform().Step(0.05);
    EXPECT_FLOAT_EQ(display->deltaTime, 0.0095f);
    Platform().StepFrames(200, 0.05);
    EXPECT_NEAR(display->deltaTime, 0.05f, 1e-6f);
}

TEST_F(DebugAids, DeveloperAndCheatButtonsHideThemselvesWhenTheyWake)
{
    GameObject* dev = GameObject::Create("dev");
    dev->AddComponent<DevButton>();
    GameObject* cheat = GameObject::Create("cheat");
    cheat->AddComponent<CheatButton>();
    Platform().Step();
    // The buttons switch their game objects off but do not destroy them, so both pointers can
    // still be used after the frame.
    EXPECT_FALSE(dev->IsActiveSelf());
    EXPECT_FALSE(cheat->IsActiveSelf());
}
