/*
 * Pins down the order in which the engine calls components, routines and frame hooks within a
 * frame. Recorder components and hooks append tagged names to one shared list, and each check
 * steps the headless platform and compares the whole list, so an extra or missing call fails as
 * well as a misplaced one. The list is cleared between stages to keep each frame's calls apart.
 * Smaller local components check waking during a scene load, components added in the middle of a
 * frame, and the clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {
// Global so that components and hooks can both reach it; it outlives each test, which is why the
// fixture clears it in SetUp.
std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : m_tag(std::move(tag)) {}
    void Awake() override { g_calls.push_back(m_tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(m_tag + ".OnEnable"); }
    void Start() override
    {
        g_calls.push_back(m_tag + ".Start");
        StartRoutine(Tick());
    }
    void Update() override { g_calls.push_back(m_tag + ".Update"); }
    void LateUpdate() override { g_calls.push_back(m_tag + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(m_tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(m_tag + ".OnDestroy"); }

private:
    Routine Tick()
    {
        for (;;) {
            // Waits before recording, so the frame that runs Start shows no ".Routine" entry and
            // the first one comes in the next frame, between Update and LateUpdate.
            co_await WaitFrame();
            g_calls.push_back(m_tag + ".Routine");
        }
    }
    std::string m_tag;
};

class FrameOrder : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    HeadlessPlatform platform;
};
}  // namespace

TEST_F(FrameOrder, PhasesRunInTheFixedOrderEveryFrame)
{
    const int drawHook = FrameHooks::Add(FramePhase::Draw, [] { g_calls.push_back("Draw"); });
    const int pollHook = FrameHooks::Add(FramePhase::Poll, [] { g_calls.push_back("Poll"); });
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>("A");
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Recorder>("B");
    // Outside a scene load, Awake and OnEnable run within AddComponent itself, before any frame is
    // stepped.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));

    g_calls.clear();
    platform.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Poll", "A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate",
                                                 "B.LateUpdate", "Draw"}));
    g_calls.clear();
    platform.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Poll", "A.Update", "B.Update", "A.Routine", "B.Routine",
                                                 "A.LateUpdate", "B.LateUpdate", "Draw"}));

    g_calls.clear();
    Object::Destroy(a);
    EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
    platform.Step();
    // A gets no Update, Routine or LateUpdate in the frame after Destroy; its OnDisable and
    // OnDestroy come after B's LateUpdate and before Draw.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Poll", "B.Update", "B.Routine", "B.LateUpdate", "A.OnDisable",
                                                 "A.OnDestroy", "Draw"}));
    FrameHooks::Remove(drawHook);
    FrameHooks::Remove(pollHook);
}

TEST_F(FrameOrder, SceneObjectsWakeOnlyAfterTheWholeSceneIsBuilt)
{
    std::vector<std::string> seenAtAwake;
    struct Probe : Component {
        std::vector<std::string>* seen = nullptr;
        void Awake() override { seen->push_back(GameObject::Find("second") ? "second exists" : "second missing"); }
    };
    SceneManager::Register("OrderScene", [&] {
        // The pointer is set only after AddComponent returns, so this relies on Awake being put
        // off until the scene is built; an Awake run at once would write through null.
        GameObject::Create("first")->AddComponent<Probe>()->seen = &seenAtAwake;
        GameObject::Create("second");
    });
    ASSERT_TRUE(SceneManager::LoadScene("OrderScene"));
    EXPECT_EQ(seenAtAwake, std::vector<std::string>{"second exists"});
}

TEST_F(FrameOrder, ComponentAddedDuringUpdateStartsAndUpdatesFromTheNextFrame)
{
    struct Spawner : Component {
        bool spawned = false;
        void Update() override
        {
            // Without this flag each further frame would create another "late" object.
            if (spawned) return;
            spawned = true;
            GameObject::Create("late")->AddComponent<Recorder>("L");
        }
    };
    GameObject::Create("spawner")->AddComponent<Spawner>();
    platform.Step();
    // The new component wakes at once, inside the running Update, but gets no Start, Update or
    // LateUpdate in that frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"L.Awake", "L.OnEnable"}));
    g_calls.clear();
    platform.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"L.Start", "L.Update", "L.LateUpdate"}));
}

TEST_F(FrameOrder, TimeAdvancesBeforeUpdatesAndScalesDeltaTime)
{
    struct TimeReader : Component {
        std::vector<double> seen;
        void Update() override { seen.push_back(Time::SinceStart()); }
    };
    auto* reader = GameObject::Create("reader")->AddComponent<TimeReader>();
    Time::SetTimeScale(0.5f);
    platform.StepFrames(3, 0.1);
    ASSERT_EQ(reader->seen.size(), 3u);
    // The first Update already reads 0.1 * 0.5 = 0.05 rather than 0, so the clock moves before
    // updates; the third reads 0.15, while unscaled time has reached the full 0.3.
    EXPECT_NEAR(reader->seen[0], 0.05, 1e-9);
    EXPECT_NEAR(reader->seen[2], 0.15, 1e-9);
    EXPECT_NEAR(Time::UnscaledSinceStart(), 0.3, 1e-9);
    EXPECT_EQ(Time::FrameCount(), 3);
}
