/*
 * Follows navigation from one scene to another and checks which calls the scene components get, in
 * what order and with which arguments. Navigate keeps the arguments as pending, tells the current
 * scene component that it is being left and loads the scene the arguments name; the new component
 * looks at the pending arguments when it starts, in its first frame. With a current scene
 * component the load finishes some frames later, without one it is done on return. Tests therefore
 * step the platform after a load before they check anything the new scene does. The navigation
 * service, the back button manager and the main menu fields are static, so state can pass from one
 * scene, or one test, to the next.
 */
#include "src/core/BackButtonManager.h"
#include "src/core/navigation/NavigationArgs.h"
#include "src/core/navigation/NavigationService.h"
#include "src/core/root/MenuScene.h"
#include "src/core/root/WorkbookScene.h"
#include "src/data/SavedWorkData.h"
#include "src/ui/menu/MainMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/src/core/CoreFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Scene components are created by the registered loaders, out of the fixture's reach, so they
// report through these statics, which SetUp empties.
std::vector<std::string> s_calls;
std::shared_ptr<NavigationArgs> s_receivedArgs;

// Notes the call and then passes it on, so the real menu scene still does its own work on leaving.
class RecordingMenuScene : public MenuScene {
public:
    void OnNavigatedFrom() override
    {
        s_calls.push_back("menu left");
        MenuScene::OnNavigatedFrom();
    }
};

// Records the calls without passing them to the base class, which leaves the navigation itself as
// the thing under test.
class ProbeGameScene : public BaseScene {
public:
    ::SceneType GetSceneType() const override { return ::SceneType::Game; }
    void BackButtonActions() override { s_calls.push_back("game back"); }
    void OnNavigatedTo(const std::shared_ptr<NavigationArgs>& args) override
    {
        s_calls.push_back("game entered");
        s_receivedArgs = args;
    }
    void OnNavigatedFrom() override { s_calls.push_back("game left"); }
};

class Navigation : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        s_calls.clear();
        s_receivedArgs.reset();
        // The service outlives a test, so it is reset before and after; otherwise pending
        // arguments or a current scene could leak into the next one.
        NavigationService::Reset();
        // A scene with no component at all, for starting where nothing counts as the current
        // scene. The other three names are those the navigation arguments carry.
        SceneManager::Register("Plain", [] {});
        SceneManager::Register("LibraryScene", [] { GameObject::Create("Scene")->AddComponent<RecordingMenuScene>(); });
        SceneManager::Register("2DScene", [] { GameObject::Create("Scene")->AddComponent<WorkbookScene>(); });
        SceneManager::Register("3DScene", [] { GameObject::Create("Scene")->AddComponent<ProbeGameScene>(); });
    }
    void TearDown() override
    {
        NavigationService::Reset();
        CoreFixture::TearDown();
    }
    bool Reaches(const std::string& scene)
    {
        // Gives up after 10 frames and returns false, so a load that does not finish fails the
        // test instead of hanging it.
        return Platform().StepUntil([&] { return SceneManager::ActiveSceneName() == scene; }, 10);
    }
};
}  // namespace

TEST_F(Navigation, FromTheLibraryTheGameSceneGetsItsArgumentsWhenItStarts)
{
    ASSERT_TRUE(SceneManager::LoadScene("LibraryScene"));
    // The scene component starts in this frame; after it the service knows the scene type and the
    // back action has its listener.
    Platform().Step();
    EXPECT_EQ(NavigationService::CurrentSceneType(), SceneType::Menu);
    EXPECT_EQ(BackButtonManager::Instance()->BackButtonAction.ListenerCount(), 1u);

    ImageInfo picture("cube_cat");
    picture.SetIs3D(true);
    auto args = std::make_shared<GameNavigationArgs>(picture, nullptr, nullptr, ImageOpenType::Reopened);
    NavigationService::Navigate(args, true);
    // The menu hears that it is being left, and its back listener is gone, before the load has
    // even finished. A back press during the wait therefore does not reach the old scene.
    EXPECT_EQ(s_calls, std::vector<std::string>{"menu left"});
    EXPECT_EQ(BackButtonManager::Instance()->BackButtonAction.ListenerCount(), 0u);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LibraryScene");   // asynchronous: not yet

    ASSERT_TRUE(Reaches("3DScene"));
    Platform().Step();   // the scene component starts before its first update
    EXPECT_EQ(s_calls, (std::vector<std::string>{"menu left", "game entered"}));
    // The very same object arrives, not a copy with equal contents.
    ASSERT_EQ(s_receivedArgs, args);
    EXPECT_EQ(NavigationService::CurrentSceneType(), SceneType::Game);
    EXPECT_EQ(args->SceneName, "3DScene");
    EXPECT_EQ(args->ImageInfo.IdText(), "cube_cat");
    EXPECT_EQ(args->ImageOpenType, ImageOpenType::Reopened);
}

TEST_F(Navigation, WithoutASceneComponentTheSceneLoadsAtOnce)
{
    ASSERT_TRUE(SceneManager::LoadScene("Plain"));
    EXPECT_EQ(NavigationService::CurrentSceneType(), SceneType::Undefined);
    NavigationService::Navigate(std::make_shared<GameNavigationArgs>(), true);
    // No frame has been stepped since Navigate: the scene is already active, but its component has
    // not started, so nothing is recorded until the step below.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "3DScene");
    EXPECT_TRUE(s_calls.empty());
    Platform().Step();
    EXPECT_EQ(s_calls, std::vector<std::string>{"game entered"});
}

TEST_F(Navigation, AnUnloadedSceneComponentCountsAsNone)
{
    ASSERT_TRUE(SceneManager::LoadScene("LibraryScene"));
    Platform().Step();
    // Loading through the scene manager goes past the navigation service, so the menu is not told
    // that it is being left. The service still has to notice that the component is gone and not
    // call it.
    ASSERT_TRUE(SceneManager::LoadScene("Plain"));
    EXPECT_EQ(NavigationService::CurrentSceneType(), SceneType::Undefined);
    NavigationService::Navigate(std::make_shared<MenuNavigationArgs>(MainMenuPage::Photos), true);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LibraryScene");
    EXPECT_TRUE(s_calls.empty());
}

TEST_F(Navigation, WorkbookSceneIgnoresTheArgumentsOfAnotherScene)
{
    ASSERT_TRUE(SceneManager::LoadScene("Plain"));
    NavigationService::Navigate(std::make_shared<GameNavigationArgs>(), true);
    Platform().Step();
    BackButtonManager::Instance()->_pause = true;
    // The direct load leaves the game scene's arguments pending, so the workbook scene starts with
    // arguments of the wrong kind. It must neither act on them nor remove them.
    ASSERT_TRUE(SceneManager::LoadScene("2DScene"));
    // Set once more after the load, so the check at the end covers just the frame in which the
    // workbook scene starts.
    BackButtonManager::Instance()->_pause = true;
    Platform().Step();
    EXPECT_EQ(NavigationService::CurrentSceneType(), SceneType::Workbook);
    EXPECT_NE(dynamic_cast<GameNavigationArgs*>(NavigationService::PendingArgs().get()), nullptr);
    EXPECT_TRUE(BackButtonManager::Instance()->_pause);   // the workbook scene leaves the pause alone
}

TEST_F(Navigation, WorkbookSceneNotesWhereTheWayBackLeadsFromItsArguments)
{
    ASSERT_TRUE(SceneManager::LoadScene("Plain"));
    // Filled in beforehand so that the clearing by the workbook scene can be seen.
    MainMenu::WorkId = "an earlier work";
    NavigationService::Navigate(std::make_shared<WorkbookNavigationArgs>(ImageInfo("gallery_2D_fox"), MainMenuPage::MyWorks), true);
    ASSERT_TRUE(Reaches("2DScene"));
    Platform().Step();
    EXPECT_EQ(MainMenu::LastPage, MainMenuPage::MyWorks);
    EXPECT_EQ(MainMenu::ImageId, std::optional<std::string>("gallery_2D_fox"));
    EXPECT_FALSE(MainMenu::WorkId.has_value());

    // Arguments with a saved work leave the three alone.
    MainMenu::LastPage = MainMenuPage::Library;
    auto work = std::make_shared<SavedWorkData>();
    NavigationService::Navigate(std::make_shared<WorkbookNavigationArgs>(ImageInfo("gallery_2D_owl"), 0, work), true);
    // This goes from the workbook scene to itself, so the active scene name would match at once
    // and waiting for it would prove nothing; a fixed number of frames is stepped instead.
    Platform().StepFrames(3);
    EXPECT_TRUE(BackButtonManager::Instance()->_pause);   // the saved-work arguments arrived
    EXPECT_EQ(MainMenu::LastPage, MainMenuPage::Library);
    EXPECT_EQ(MainMenu::ImageId, std::optional<std::string>("gallery_2D_fox"));
    // These fields are static and outside the fixture's reset, so they are put back for the tests
    // that follow.
    MainMenu::LastPage = MainMenuPage::Library;
    MainMenu::ImageId.reset();
}

TEST_F(Navigation, WorkbookBackActionReturnsToTheLibrary)
{
    ASSERT_TRUE(SceneManager::LoadScene("2DScene"));
    Platform().Step();
    // The action is invoked directly, as a back press would do it. The cast below gives null for
    // arguments of another kind, which is why it is asserted before use.
    BackButtonManager::Instance()->BackButtonAction.Invoke();
    auto* menuArgs = dynamic_cast<MenuNavigationArgs*>(NavigationService::PendingArgs().get());
    ASSERT_NE(menuArgs, nullptr);
    EXPECT_EQ(menuArgs->SceneType, SceneType::Menu);
    EXPECT_EQ(menuArgs->MainMenuPage, MainMenuPage::Library);
    ASSERT_TRUE(Reaches("LibraryScene"));
    Platform().Step();
    EXPECT_EQ(NavigationService::CurrentSceneType(), SceneType::Menu);
    EXPECT_FALSE(BackButtonManager::Instance()->_pause);
}

TEST_F(Navigation, LibraryBackActionQuits)
{
    ASSERT_TRUE(SceneManager::LoadScene("LibraryScene"));
    Platform().Step();
    // Checked beforehand as well, so that the request can be put down to the back action and not
    // to the loading of the scene.
    EXPECT_FALSE(Engine::IsQuitRequested());
    BackButtonManager::Instance()->BackButtonAction.Invoke();
    EXPECT_TRUE(Engine::IsQuitRequested());
}

TEST_F(Navigation, ArgumentsCarryTheirSceneAndOnlyTheFieldsTheyName)
{
    const WorkbookNavigationArgs byPicture(ImageInfo("fox"), MainMenuPage::MyWorks);
    EXPECT_EQ(byPicture.SceneName, "2DScene");
    EXPECT_EQ(byPicture.SceneType, SceneType::Workbook);
    EXPECT_EQ(byPicture.ImageInfo->IdText(), "fox");
    EXPECT_EQ(byPicture.Page, MainMenuPage::MyWorks);
    EXPECT_EQ(byPicture.SavedWorkData, nullptr);
    EXPECT_EQ(byPicture.Part, 0);
    // Made from a saved work alone, the arguments have no picture even when that work is null.
    // ImageInfo is optional and has to be checked before it is read.
    const WorkbookNavigationArgs bySave(nullptr);
    EXPECT_FALSE(bySave.ImageInfo.has_value());
    const WorkbookNavigationArgs withPart(ImageInfo("owl"), 3, nullptr);
    EXPECT_EQ(withPart.Part, 3);
    // The constructor that takes a part has no page parameter, so the page stays at its default,
    // the library.
    EXPECT_EQ(withPart.Page, MainMenuPage::Library);
    const MenuNavigationArgs menu;
    EXPECT_EQ(menu.SceneName, "LibraryScene");
    const GameNavigationArgs game;
    EXPECT_EQ(game.SceneType, SceneType::Game);
    EXPECT_EQ(game.Data, nullptr);
    EXPECT_EQ(game.ImageOpenType, ImageOpenType::New);
}
