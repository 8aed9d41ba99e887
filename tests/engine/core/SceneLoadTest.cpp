/*
 * Tests asynchronous scene loading on a headless platform whose frames the test steps by hand. The
 * fixture registers two scenes, each a function that creates one object, and loads "First" before
 * each test, so a test begins with a known active scene. A test then starts a load, watches the
 * returned operation for progress or failure, and steps the platform to supply the frame in which
 * the scenes can change.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {
class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::Register("First", [] { GameObject::Create("first object"); });
        SceneManager::Register("LibraryScene", [] { GameObject::Create("main_menu"); });
        ASSERT_TRUE(SceneManager::LoadScene("First"));
    }
    HeadlessPlatform platform;
};
}  // namespace

TEST_F(SceneLoad, AsyncLoadFinishesOnALaterFrameAndReplacesTheScene)
{
    const auto load = SceneManager::LoadSceneAsync("LibraryScene");
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
    platform.Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LibraryScene");
    EXPECT_EQ(GameObject::Find("first object"), nullptr);
    EXPECT_NE(GameObject::Find("main_menu"), nullptr);
}

TEST_F(SceneLoad, ObjectsKeptAcrossLoadsSurviveWithTheirChildren)
{
    GameObject* root = GameObject::Create("MainManager");
    GameObject* child = GameObject::Create("helper");
    child->GetTransform().SetParent(&root->GetTransform());
    GameObject::DontDestroyOnLoad(child);   // keeps its whole root
    // Handles can still be asked IsAlive() after their object is destroyed, where a raw pointer
    // would dangle.
    Handle<GameObject> rootHandle = root;
    Handle<GameObject> childHandle = child;
    SceneManager::LoadSceneAsync("LibraryScene");
    platform.StepFrames(2);
    EXPECT_TRUE(rootHandle.IsAlive());
    EXPECT_TRUE(childHandle.IsAlive());
    // The one root is the new scene's main_menu; the kept MainManager is alive but not counted in
    // the active scene.
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().size(), 1u);
}

TEST_F(SceneLoad, HeldActivationWaitsAtNinetyPercent)
{
    const auto load = SceneManager::LoadSceneAsync("LibraryScene");
    // Set before the first frame, because a single Step() would otherwise finish the load.
    load->SetAllowSceneActivation(false);
    platform.StepFrames(5);
    EXPECT_FALSE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
    load->SetAllowSceneActivation(true);
    platform.Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LibraryScene");
}

TEST_F(SceneLoad, UnknownSceneFailsAndKeepsTheActiveOne)
{
    LogCapture log;
    Log::SetEcho(false);
    const auto load = SceneManager::LoadSceneAsync("NoSuchScene");
    Log::SetEcho(true);
    // An unknown name is settled inside the call, before a frame has run.
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Failed());
    EXPECT_TRUE(log.Contains("NoSuchScene"));
    platform.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
}

TEST_F(SceneLoad, UnloadUnusedAssetsRunsTheRegisteredHooks)
{
    int freed = 0;
    const int hook = SceneManager::AddUnloadUnusedAssetsHook([&] { ++freed; });
    const auto operation = SceneManager::UnloadUnusedAssets();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(freed, 1);
    // The hook writes to a local variable by reference, so it must be gone before the test
    // returns.
    SceneManager::RemoveUnloadUnusedAssetsHook(hook);
}
