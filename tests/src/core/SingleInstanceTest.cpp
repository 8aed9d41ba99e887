/*
 * Checks components that exist once per scene: how they are found or created, what their object is
 * called and when they go away. The fixture registers two scenes and starts in the first, and
 * LoadSecondScene moves on to see what survives. SceneHelper is tested as a host for routines and
 * components that lasts as long as its scene. PrefabLoader is tested too, and it differs by living
 * on through a scene change.
 */
#include "src/core/PrefabLoader.h"
#include "src/core/SceneHelper.h"
#include "src/core/SceneSingleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "tests/src/core/CoreFixture.h"

#include <gtest/gtest.h>

// Declared outside any namespace, so its object is named plainly "Scoreboard"; the type below
// shows that a namespace is joined with a dot.
class Scoreboard : public SceneSingleton<Scoreboard> {};
namespace arcade {
class HighScores : public SceneSingleton<HighScores> {};
}  // namespace arcade

namespace {
class PopupWindow : public Component {};
class OtherWindow : public Component {};

class SingleInstance : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // Scenes are loaded by name, so both are registered first; their builders add nothing,
        // which leaves the object counts to the tests.
        SceneManager::Register("First", [] {});
        SceneManager::Register("Second", [] {});
        ASSERT_TRUE(SceneManager::LoadScene("First"));
    }

    void LoadSecondScene()
    {
        SceneManager::LoadSceneAsync("Second");
        // The load completes over later frames, so frames are stepped, ten at most, until the new
        // scene is active.
        Platform().StepUntil([] { return SceneManager::ActiveSceneName() == "Second"; }, 10);
    }

    // Counts once before its first wait and then once a frame. It has no end of its own and writes
    // through the pointer, so the int must outlive the routine.
    Routine CountFrames(int* frames)
    {
        for (;;) {
            ++*frames;
            co_await WaitFrame();
        }
    }
};
}  // namespace

TEST_F(SingleInstance, CreatesOneInstanceOnAnObjectNamedAfterTheType)
{
    Scoreboard* first = Scoreboard::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().GetName(), "Scoreboard");
    EXPECT_EQ(Scoreboard::instance(), first);
    EXPECT_EQ(FindObjectsOfType<Scoreboard>().size(), 1u);
    EXPECT_EQ(arcade::HighScores::Instance()->GetGameObject().GetName(), "arcade.HighScores");
}

TEST_F(SingleInstance, FindsAComponentAlreadyInTheScene)
{
    GameObject* holder = GameObject::Create("Board");
    Scoreboard* placed = holder->AddComponent<Scoreboard>();
    EXPECT_EQ(Scoreboard::Instance(), placed);
    // No second object was made under the default name.
    EXPECT_EQ(GameObject::Find("Scoreboard"), nullptr);
}

TEST_F(SingleInstance, AddsTheComponentToAnExistingObjectOfTheTypesName)
{
    GameObject* named = GameObject::Create("Scoreboard");
    EXPECT_EQ(&Scoreboard::Instance()->GetGameObject(), named);
}

TEST_F(SingleInstance, InstanceGoesWithItsSceneAndIsMadeAgain)
{
    // A handle can be asked whether its object still lives, which a raw pointer cannot.
    Handle<Scoreboard> old = Scoreboard::Instance();
    LoadSecondScene();
    EXPECT_FALSE(old.IsAlive());
    Scoreboard* fresh = Scoreboard::Instance();
    ASSERT_NE(fresh, nullptr);
    // Handles are compared because a new object may be given the address of the destroyed one.
    EXPECT_NE(Handle<Scoreboard>(fresh), old);
}

TEST_F(SingleInstance, QuitForgetsTheInstance)
{
    Scoreboard::Instance();
    EXPECT_TRUE(Scoreboard::HasInstance());
    Platform().Quit();
    // HasInstance looks without creating; calling Instance here would make a new one and hide the
    // result.
    EXPECT_FALSE(Scoreboard::HasInstance());
}

TEST_F(SingleInstance, SetParentMovesUnderTheNamedObjectMadeWhenMissing)
{
    Scoreboard* board = Scoreboard::Instance();
    // nullopt moves the object to the top level, while a name finds or makes the parent.
    board->SetParent(std::nullopt);
    EXPECT_EQ(board->GetTransform().GetParent(), nullptr);
    board->SetParent(std::string("Managers"));
    GameObject* managers = GameObject::Find("Managers");
    ASSERT_NE(managers, nullptr);
    EXPECT_EQ(board->GetTransform().GetParent(), &managers->GetTransform());
}

TEST_F(SingleInstance, HelperRoutinesRunAtOnceAndEndWithTheScene)
{
    int frames = 0;
    SceneHelper::Instance()->StartCourutine(CountFrames(&frames));
    // The routine runs to its first wait inside the start call, so the count is 1 before any
    // frame; two frames then make 3.
    EXPECT_EQ(frames, 1);
    Platform().StepFrames(2);
    EXPECT_EQ(frames, 3);
    LoadSecondScene();
    // Taken after the load, since the frames spent loading may still have counted.
    const int atLoad = frames;
    Platform().StepFrames(3);
    EXPECT_EQ(frames, atLoad);
}

TEST_F(SingleInstance, HelperFindsOrCreatesComponents)
{
    PopupWindow* made = SceneHelper::FindOrCreate<PopupWindow>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().GetName(), "{anonymous}.PopupWindow");
    EXPECT_EQ(SceneHelper::FindOrCreate<PopupWindow>(), made);
    EXPECT_EQ(SceneHelper::FindOrCreate<OtherWindow>(std::string("Other"))->GetGameObject().GetName(), "Other");

    SceneHelper* helper = SceneHelper::Instance();
    OtherWindow* own = helper->GetOrCreateComponent<OtherWindow>();
    // An OtherWindow already exists on "Other", yet a new one is made here: this method looks on
    // the helper's own object, whereas FindOrCreate searches the scene.
    EXPECT_EQ(&own->GetGameObject(), &helper->GetGameObject());
    EXPECT_EQ(helper->GetOrCreateComponent<OtherWindow>(), own);
}

TEST_F(SingleInstance, PrefabLoaderMakesWindowsFromHeldTemplatesOnly)
{
    Templates::Register("share_window", [](GameObject& root) { root.AddComponent<PopupWindow>(); });
    Templates::Register("help_window", [](GameObject& root) { root.AddComponent<PopupWindow>(); });
    GameObject* holder = GameObject::Create("Prefabs");
    PrefabLoader* loader = holder->AddComponent<PrefabLoader>();
    // The loader gives out the templates named in this list; being registered is not enough.
    loader->windows = {"share_window"};
    ASSERT_EQ(PrefabLoader::instance.Get(), loader);

    PopupWindow* share = loader->Load<PopupWindow>("share_window");
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->GetGameObject().GetName(), "share_window");
    // Names are matched with their case.
    EXPECT_EQ(loader->Load<PopupWindow>("Share_window"), nullptr);
    EXPECT_EQ(loader->Load<PopupWindow>("help_window"), nullptr);   // registered, but not held

    LogCapture log;
    // The template builds a PopupWindow, so asking for an OtherWindow gives null and the copy just
    // made is destroyed.
    EXPECT_EQ(loader->Load<OtherWindow>("share_window"), nullptr);
    EXPECT_TRUE(log.Contains("share_window"));
    EXPECT_EQ(FindObjectsOfType<PopupWindow>().size(), 1u);   // the mismatched copy is gone

    LoadSecondScene();
    EXPECT_EQ(PrefabLoader::instance.Get(), loader);
    // The registry is static, so its entries would otherwise carry over into later tests.
    Templates::Clear();
}
