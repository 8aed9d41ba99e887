/*
 * Runs a WindowManager on simulated frames and checks its stack of open windows through the count,
 * the banner flag and what the windows themselves record. The fixture registers each template as a
 * builder; when the manager opens a window not made before, the builder adds a TestWindow, puts it
 * in m_made and points it at m_screens. Tests then step the platform or press the back key, and
 * read the stack, the close calls and the reported screen names. The stack changes inside the
 * opening or closing call, while slides and hiding need further frames.
 */
#include "src/ui/WindowManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/core/PrefabLoader.h"
#include "src/services/ActionSheetWrapper.h"
#include "src/ui/kit/Popup.h"
#include "src/ui/kit/panels/ActionSheetTemplate.h"
#include "src/ui/kit/panels/ActionSheetUI.h"
#include "tests/src/ui/TestWindow.h"
#include "tests/src/ui/UiFixture.h"
#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// The library scene as the game builds it: a UI root under the canvas holding
// the resident main menu, the manager on the root, and a template loader that
// holds test windows under the game's template names.
class Windows : public UiFixture {
protected:
    // The base set-up comes first because Root() and TheCanvas() are used right after it. The
    // loader has to exist before the loop, since Hold adds to its list of windows.
    void SetUp() override
    {
        UiFixture::SetUp();
        m_uiRoot = RectTransform::Create("UI", &Root());
        m_uiRoot->SetAnchors({0, 0}, {1, 1});
        m_uiRoot->SetSizeDelta({});
        m_manager = m_uiRoot->GetGameObject().AddComponent<WindowManager>();
        m_manager->SetCanvas(&TheCanvas());
        m_manager->SetUiParent(m_uiRoot);
        m_loader = GameObject::Create("MainManager")->AddComponent<PrefabLoader>();
        // No tutorial or filter template is held here: the test of missing templates relies on
        // that, and the tutorial test adds its own.
        for (const char* name : {"share_window", "settings_window", "help_window"}) Hold(name);
    }

    // Registers a template of a test window with that name's screen name.
    void Hold(const std::string& templateName, const std::string& screenName = {})
    {
        // Without a screen name the template's name serves, so "share_window" reports
        // "share_window".
        const std::string screen = screenName.empty() ? templateName : screenName;
        // The builder runs long after Hold has returned, so it keeps its own copy of the screen
        // name. It also writes to the fixture through this.
        Templates::Register(templateName, [this, screen](GameObject& root) {
            EnsureRectTransform(root);
            TestWindow* window = root.AddComponent<TestWindow>();
            window->screenName = screen;
            window->reportedScreens = &m_screens;
            // One entry per window built, in order of building. A window opened again from the
            // same object adds nothing, so the size tells reuse from a second build.
            m_made.push_back(window);
        });
        // A name counts as held only when it is both registered as a template and listed in the
        // loader.
        m_loader->windows.push_back(templateName);
    }

    // Builds the menu directly under the UI root, not from a template, so it never appears in
    // m_made. Call it before OpenMainMenu, which logs an error when no menu is there.
    TestWindow& ResidentMainMenu()
    {
        RectTransform* rect = RectTransform::Create("main_menu", m_uiRoot);
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({});
        TestWindow* menu = rect->GetGameObject().AddComponent<TestWindow>();
        menu->screenName = "mainMenu_libraryTab";
        menu->reportedScreens = &m_screens;
        // The answer the menu gives when asked to close: a refusal, which keeps it on the stack.
        menu->closeAnswer = false;
        menu->banner = true;
        return *menu;
    }

    // The stack and the close calls are read straight after this, so the key has to take effect
    // within these two frames. A slide out may still be running by then.
    void PressBack()
    {
        Platform().PressKey(KeyCode::Escape);
        Platform().StepFrames(2);
    }

    static Vector2 Position(const TestWindow& window) { return window.GetRectTransform()->GetAnchoredPosition(); }

    RectTransform* m_uiRoot = nullptr;
    WindowManager* m_manager = nullptr;
    PrefabLoader* m_loader = nullptr;
    // Pointers only; the windows belong to their game objects.
    std::vector<TestWindow*> m_made;
    // Shared by all test windows of a test, so it shows the order of reports across windows.
    std::vector<std::string> m_screens;
    QuietLog m_log;
};
}  // namespace

TEST_F(Windows, AWindowSlidesInOverTheFramesAndTheBackKeyTakesItOffTheStack)
{
    EXPECT_EQ(WindowManager::Instance(), m_manager);
    m_manager->OpenShareWindow();
    ASSERT_EQ(m_made.size(), 1u);
    TestWindow& share = *m_made[0];
    EXPECT_EQ(m_manager->OpenedWindowsCount(), 1);
    // The 1080 x 1920 canvas: it starts 1,970 units down and moves 19,700 a
    // second, 656.67 units a frame at 30 frames a second.
    EXPECT_FLOAT_EQ(Position(share).y, -1970.0f);
    // -1970 + 656.667 = -1313.333, then -656.667; the third step reaches 0.
    const float expected[] = {-1313.333f, -656.667f};
    for (float y : expected) {
        Platform().Step();
        EXPECT_NEAR(Position(share).y, y, 0.01f);
    }
    // The third frame brings the window to 0 and "open" follows one frame later, so three more
    // frames leave one to spare. FrameOf gives -1 until the event has happened.
    ASSERT_TRUE(Platform().StepUntil([&] { return share.FrameOf("open") >= 0; }, 3));
    EXPECT_EQ(Position(share), (Vector2{0, 0}));

    PressBack();
    EXPECT_EQ(share.closeCalls, 1);
    // The entry is gone two frames after the key, although the slide out takes three steps of
    // 656.67 units: the window leaves the stack first and hides later.
    EXPECT_EQ(m_manager->OpenedWindowsCount(), 0);
    ASSERT_TRUE(Platform().StepUntil([&] { return !share.GetGameObject().IsActiveSelf(); }, 10));
    EXPECT_EQ(Position(share), (Vector2{0, -1970}));
    // The whole list is compared, so an event raised twice or out of order fails too.
    EXPECT_EQ(share.events, (std::vector<std::string>{"start-open", "open", "start-close", "close"}));
}

TEST_F(Windows, TheMainMenuAnsweringNoStaysOnTheStack)
{
    TestWindow& menu = ResidentMainMenu();
    m_manager->OpenMainMenu();
    EXPECT_EQ(m_manager->OpenedWindowsCount(), 1);
    Platform().StepFrames(10);
    PressBack();
    PressBack();
    // Two presses, two questions: a refusal does not stop the next key press from asking again.
    EXPECT_EQ(menu.closeCalls, 2);
    EXPECT_EQ(m_manager->OpenedWindowsCount(), 1);
    EXPECT_TRUE(m_manager->BannerEnabled());
    EXPECT_TRUE(menu.GetGameObject().IsActiveInHierarchy());
}

TEST_F(Windows, TheBackKeyWithNothingOpenDoesNothing)
{
    PressBack();
    EXPECT_EQ(m_manager->OpenedWindowsCount(), 0);
    EXPECT_FALSE(m_manager->BannerEnabled());
    EXPECT_EQ(m_log.ErrorCount(), 0);
}

TEST_F(Windows, OverASheetOrADialogTheBackKeyAnswersItsWayOutAndTheWindowBeneathStays)
{
    ActionSheetTemplate::Register();
    // Instantiating by name needs the registration above, and it is what puts the panel into the
    // wrapper read on the next line.
    ASSERT_NE(Templates::Instantiate(ActionSheetTemplate::Name), nullptr);
    ActionSheetUI& panel = *dynamic_cast<ActionSheetUI*>(ActionSheetWrapper::actionSheet.Get());
    m_manager->OpenShareWindow();
    TestWindow& share = *m_made.at(0);
    Platform().StepFrames(10);

    std::vector<int> answers;
    const auto record = [&answers](int answer) { answers.push_back(answer); };
    // Answers are entry indices: "cancel" is the third of three entries, so 2, and the first
    // button of the question, so 0. The one-button dialog gets no callback, so its list stays
    // empty.
    const struct {
        const char* face;
        std::function<void()> show;
        std::vector<int> answers;
    } cases[] = {
        {"sheet: its last entry, the cancel", [&] { panel.ShowButtons({"continue", "new", "cancel"}, record); }, {2}},
        {"question: no", [&] { panel.Show2ButtonsDialog("delete_title", "delete_body", "cancel", "delete", record); }, {0}},
        {"one-button dialog: closed", [&] { panel.ShowOneButtonDialog("", "connectionerror", "ok"); }, {}},
    };
    // One panel serves all the cases in turn, so each has to leave it hidden for the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        answers.clear();
        c.show();
        Platform().Step();
        PressBack();
        EXPECT_FALSE(panel.IsShowing());
        EXPECT_EQ(answers, c.answers);
        // The panel uses up the key press; the window is not even asked to close.
        EXPECT_EQ(share.closeCalls, 0);
        EXPECT_EQ(m_manager->OpenedWindowsCount(), 1);
    }
    // With the panel gone, the back key is the window's again.
    PressBack();
    EXPECT_EQ(share.closeCalls, 1);
    EXPECT_EQ(m_manager->OpenedWindowsCount(), 0);
}

TEST_F(Windows, OverAPopupTheBackKeyClosesItAndTheWindowBeneathStays)
{
    m_manager->OpenShareWindow();
    TestWindow& share = *m_made.at(0);
    RectTransform* holder = RectTransform::Create("popup", &share.GetTransform());
    Popup* popup = holder->GetGameObject().AddComponent<Popup>();
    RectTransform* strip = RectTransform::Create("strip", holder);
    popup->m_messagePanel = strip;
    popup->m_message = RectTransform::Create("message", strip)->GetGameObject().AddComponent<Text>();
    popup->m_messageClosedPos = {0, -300};
    // Init runs once the panel, the text and the closed position are in place.
    popup->Init();
    Platform().StepFrames(10);
    popup->Show("saved", 0);   // stays until closed
    Platform().StepFrames(15);

    PressBack();
    EXPECT_EQ(share.closeCalls, 0);
    // Half a second at 30 frames a second for the popup to go away; only then is its strip hidden.
    Platform().StepFrames(15);
    EXPECT_FALSE(strip->GetGameObject().IsActiveSelf());
    EXPECT_EQ(m_manager->OpenedWindowsCount(), 1);
    PressBack();
    EXPECT_EQ(share.closeCalls, 1);
}

TEST_F(Windows, TheTopWindowReportsItsScreenNameWhenItOpensAndWhenItIsOnTopAgain)
{
    ResidentMainMenu();
    m_manager->OpenMainMenu();
    m_manager->OpenShareWindow();
    Platform().StepFrames(5);
    m_manager->OpenSettingsWindow();
    Platform().StepFrames(5);
    EXPECT_EQ(m_screens, (std::vector<std::string>{"mainMenu_libraryTab", "share_window", "settings_window"}));

    // Drops the reports of the openings, so what follows comes from closings alone.
    m_screens.clear();
    PressBack();   // settings closes: share is on top again
    PressBack();   // share closes: the menu is on top again
    PressBack();   // the menu refuses: nothing changes on the stack
    // Three presses but two reports: a refused close does not make the menu report itself again.
    EXPECT_EQ(m_screens, (std::vector<std::string>{"share_window", "mainMenu_libraryTab"}));
    EXPECT_EQ(m_manager->OpenedWindowsCount(), 1);
}

TEST_F(Windows, ClosingTheLastWindowReportsNoScreenAndLeavesNoBanner)
{
    m_manager->OpenHelpWindow();
    Platform().StepFrames(5);
    m_screens.clear();
    // No frame passes between this call and the checks, so the stack and the banner have to be
    // settled when it returns.
    m_manager->CloseMe(m_made.at(0));
    EXPECT_TRUE(m_screens.empty());
    EXPECT_EQ(m_manager->OpenedWindowsCount(), 0);
    EXPECT_FALSE(m_manager->BannerEnabled());
}

TEST_F(Windows, AMissingTemplateOrLoaderGivesNoWindowAndOnlyAMissingLoaderIsAnError)
{
    // A template the game does not have (yet) is an answer the callers expect;
    // a scene without its loader is broken.
    const struct {
        const char* name;
        bool withLoader;
        int errors;
    } cases[] = {{"template not held", true, 0}, {"no loader at all", false, 3}};
    // The order matters: the second case destroys the loader for good, so it has to be the last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.withLoader) Object::DestroyImmediate(&m_loader->GetGameObject());
        // Each case counts its own errors: three openings without a loader give one each.
        m_log.Clear();
        EXPECT_EQ(m_manager->OpenTutorial(), nullptr);
        EXPECT_EQ(m_manager->OpenTutorial3D(), nullptr);
        EXPECT_EQ(m_manager->OpenFilterWindow(), nullptr);
        EXPECT_EQ(m_manager->OpenedWindowsCount(), 0);
        EXPECT_EQ(m_log.ErrorCount(), c.errors);
        Platform().Step();
    }
    // No builder ran in either case.
    EXPECT_TRUE(m_made.empty());
}

TEST_F(Windows, AResidentWindowThatIsNotThereIsALoggedErrorAndNoWindow)
{
    // ResidentMainMenu() was not called and there is no workbook either, so each opening logs one
    // error.
    m_manager->OpenMainMenu();
    m_manager->OpenWorkbook();
    EXPECT_EQ(m_manager->OpenedWindowsCount(), 0);
    EXPECT_EQ(m_log.ErrorCount(), 2);
}

TEST_F(Windows, OpeningTheShareWindowTwicePutsTwoEntriesOnTheStackAndOneCloseRemovesOne)
{
    m_manager->OpenShareWindow();
    m_manager->OpenShareWindow();
    ASSERT_EQ(m_made.size(), 1u);   // the same window object both times
    EXPECT_EQ(m_manager->OpenedWindowsCount(), 2);
    m_manager->CloseMe(m_made[0]);
    // Both entries point to the same object, yet closing takes away one of them, from 2 to 1.
    EXPECT_EQ(m_manager->OpenedWindowsCount(), 1);
}

TEST_F(Windows, ATemplateWindowCoversTheUiRootAndIsDrawnOverTheOthersAtEveryOpening)
{
    ResidentMainMenu();
    m_manager->OpenShareWindow();
    m_manager->OpenSettingsWindow();
    ASSERT_EQ(m_made.size(), 2u);
    TestWindow& share = *m_made[0];
    RectTransform& rect = *share.GetRectTransform();
    EXPECT_EQ(rect.GetParent(), m_uiRoot);
    // Anchors from 0 to 1 with no size delta give the window exactly its parent's rectangle.
    EXPECT_EQ(rect.GetAnchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(rect.GetAnchorMax(), (Vector2{1, 1}));
    EXPECT_EQ(rect.GetSizeDelta(), (Vector2{0, 0}));
    EXPECT_EQ(rect.GetLocalScale(), (Vector3{1, 1, 1}));

    Platform().StepFrames(5);
    m_manager->CloseMe(m_made[1]);
    Platform().StepFrames(5);
    m_manager->CloseMe(&share);
    Platform().StepFrames(5);
    m_manager->OpenShareWindow();   // reopened: drawn last again
    // Settings was built after share and so lay over it. With the menu, share and settings under
    // the root, share has to move to index 2.
    const int last = static_cast<int>(m_uiRoot->ChildCount()) - 1;
    EXPECT_EQ(share.GetTransform().GetSiblingIndex(), last);
    EXPECT_EQ(m_made.size(), 2u);
}

TEST_F(Windows, TheTwoTutorialsAreTwoWindowsFromOneTemplate)
{
    Hold("tutorial_window_3d", "tutorialWindow");
    m_manager->OpenTutorial();
    m_manager->OpenTutorial3D();
    m_manager->OpenTutorial();
    // The third opening reuses the first tutorial's window: two objects, three entries on the
    // stack.
    EXPECT_EQ(m_made.size(), 2u);
    EXPECT_EQ(m_manager->OpenedWindowsCount(), 3);
}

TEST_F(Windows, TheBannerFollowsTheTopWindow)
{
    TestWindow& menu = ResidentMainMenu();
    m_manager->OpenMainMenu();
    EXPECT_TRUE(m_manager->BannerEnabled());
    m_manager->OpenShareWindow();
    EXPECT_FALSE(m_manager->BannerEnabled());
    // Closing share hands the banner back to the menu in the same call, without asking the menu to
    // close.
    m_manager->CloseMe(m_made.at(0));
    EXPECT_TRUE(m_manager->BannerEnabled());
    EXPECT_EQ(menu.closeCalls, 0);
}
