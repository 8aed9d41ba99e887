/*
 * Starts coroutines on a component, steps a headless platform frame by frame, and compares the
 * frame numbers the coroutines log with the ones expected. A coroutine's first step runs inside
 * the start call, and later steps run while the platform steps, so a test can check both what
 * happened before any step and what happened on each frame. The later tests end routines by
 * stopping them, by deactivating their object or an ancestor, and by destroying the object, and
 * check that nothing more is logged. The expected numbers count from 0 for a new platform, so each
 * fixture or table case makes its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/routine/RoutineScheduler.h"

namespace {
// Records the frame on which each step of its routines ran.
class Stepper : public Component {
public:
    std::vector<std::string> log;

    Routine Frames(int count)
    {
        log.push_back("start@" + std::to_string(Time::FrameCount()));
        for (int i = 0; i < count; ++i) {
            co_await WaitFrame();
            log.push_back("frame@" + std::to_string(Time::FrameCount()));
        }
    }
    Routine Seconds(float seconds)
    {
        co_await WaitSeconds(seconds);
        log.push_back("seconds@" + std::to_string(Time::FrameCount()));
    }
    // The flag is shared, not referenced: the coroutine and its predicate hold their own pointers,
    // so the bool outlives any suspension whatever the test does with its copy.
    Routine Until(std::shared_ptr<bool> flag)
    {
        auto raised = [flag] { return *flag; };
        co_await WaitUntil(raised);
        log.push_back("until@" + std::to_string(Time::FrameCount()));
    }
    Routine Operation(std::shared_ptr<AsyncOperation> operation)
    {
        co_await WaitFor(operation);
        log.push_back("operation@" + std::to_string(Time::FrameCount()));
    }
    // Two separate one-frame waits, so a child started on frame 0 ends on frame 2. That is far
    // enough from the start to tell a parent that waited from one that ran on.
    Routine Child()
    {
        log.push_back("child begins");
        co_await WaitFrame();
        co_await WaitFrame();
        log.push_back("child ends@" + std::to_string(Time::FrameCount()));
    }
    Routine Parent()
    {
        co_await Child();
        log.push_back("parent goes on@" + std::to_string(Time::FrameCount()));
    }
    // Has no end of its own. One tick per frame makes the log a count of the frames it lived
    // through, and only a stop from outside ends it.
    Routine Forever()
    {
        for (;;) {
            co_await WaitFrame();
            log.push_back("tick");
        }
    }
    // Calls the stop from within its own running step. The body still runs on to the next
    // co_await, and "after stop" would appear only if the routine were resumed from there.
    Routine StopsItself()
    {
        log.push_back("before stop");
        StopAllRoutines();
        co_await WaitFrame();
        log.push_back("after stop");
    }
};

struct FakeOperation : AsyncOperation {
    bool done = false;
    bool IsDone() const override { return done; }
    float Progress() const override { return done ? 1.0f : 0.0f; }
};

class Routines : public ::testing::Test {
protected:
    HeadlessPlatform platform;
    // Declared after the platform because members are initialised in that order, and the object
    // must be created while a platform exists. The pointer does not own the component.
    Stepper* stepper = GameObject::Create("stepper")->AddComponent<Stepper>();
};
}  // namespace

TEST_F(Routines, FirstStepRunsInsideTheStartCall)
{
    stepper->StartRoutine(stepper->Frames(1));
    // No frame has been stepped yet, so this entry can only come from the start call itself.
    EXPECT_EQ(stepper->log, std::vector<std::string>{"start@0"});
}

TEST_F(Routines, OneFrameWaitsLandOnTheFollowingFrames)
{
    stepper->StartRoutine(stepper->Frames(3));
    // Two frames more than the routine needs, so an extra resume after its end would show in the
    // log.
    platform.StepFrames(5);
    EXPECT_EQ(stepper->log, (std::vector<std::string>{"start@0", "frame@1", "frame@2", "frame@3"}));
}

TEST_F(Routines, SecondsWaitsLandOnTheExpectedFrameWithAFixedFrameTime)
{
    const struct { float seconds; const char* expected; } cases[] = {
        {0.0f, "seconds@1"},    // never in the frame it began
        {0.1f, "seconds@1"},
        {0.3f, "seconds@3"},    // 0.1 + 0.1 + 0.1 reaches 0.3 exactly on frame 3
        {0.25f, "seconds@3"},
        {1.0f, "seconds@10"},
    };
    // With 0.1 s frames, a 0.25 s wait has seen 0.2 s after frame 2 and 0.3 s after frame 3, so it
    // ends on frame 3. The 12 frames stepped leave room beyond the longest case, which ends on
    // frame 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        HeadlessPlatform fresh;
        auto* s = GameObject::Create("s")->AddComponent<Stepper>();
        s->StartRoutine(s->Seconds(c.seconds));
        fresh.StepFrames(12, 0.1);
        EXPECT_EQ(s->log, std::vector<std::string>{c.expected});
    }
}

TEST_F(Routines, SecondsWaitsFollowScaledTime)
{
    // At half speed a 0.1 s frame adds 0.05 s of scaled time, so 0.5 s takes 10 frames. A wait on
    // unscaled time would end on frame 5.
    Time::SetTimeScale(0.5f);
    stepper->StartRoutine(stepper->Seconds(0.5f));
    platform.StepFrames(12, 0.1);
    EXPECT_EQ(stepper->log, std::vector<std::string>{"seconds@10"});
}

TEST_F(Routines, ConditionAndOperationWaits)
{
    auto flag = std::make_shared<bool>(false);
    auto operation = std::make_shared<FakeOperation>();
    stepper->StartRoutine(stepper->Until(flag));
    stepper->StartRoutine(stepper->Operation(operation));
    // Neither wait may end during these two frames. Both conditions turn true between frames 2 and
    // 3, so both routines go on in frame 3, in the order they were started.
    platform.StepFrames(2);
    *flag = true;
    operation->done = true;
    platform.Step();
    EXPECT_EQ(stepper->log, (std::vector<std::string>{"until@3", "operation@3"}));

    // A condition already met goes on at once.
    stepper->log.clear();
    // No step follows this start, so the frame count is still 3 and the entry must be written
    // inside the start call.
    stepper->StartRoutine(stepper->Until(flag));
    EXPECT_EQ(stepper->log, std::vector<std::string>{"until@3"});
}

TEST_F(Routines, WaitingForASceneLoadResumesInTheFrameItFinishes)
{
    SceneManager::Register("Next", [] {});
    struct Loader : Component {
        // Frame numbers start at 0, so -1 can only mean that the routine never got past its wait.
        std::int64_t loadedOnFrame = -1;
        Routine Load()
        {
            co_await WaitFor(SceneManager::LoadSceneAsync("Next"));
            loadedOnFrame = Time::FrameCount();
        }
    };
    GameObject* keeper = GameObject::Create("keeper");
    // The waiting routine lives on this object, so the object has to survive the change of scene
    // for the routine to see the load finish.
    GameObject::DontDestroyOnLoad(keeper);
    auto* loader = keeper->AddComponent<Loader>();
    loader->StartRoutine(loader->Load());
    platform.StepFrames(3);
    EXPECT_EQ(loader->loadedOnFrame, 1);
}

TEST_F(Routines, NestedRoutineRunsAtOnceAndItsParentGoesOnWhenItEnds)
{
    stepper->StartRoutine(stepper->Parent());
    // Awaiting the child runs its first step within the parent's own, before any frame passes.
    EXPECT_EQ(stepper->log, std::vector<std::string>{"child begins"});
    platform.StepFrames(4);
    EXPECT_EQ(stepper->log, (std::vector<std::string>{"child begins", "child ends@2", "parent goes on@2"}));
}

TEST_F(Routines, WaitForAnotherStartedRoutine)
{
    struct Waiter : Component {
        std::int64_t resumedOn = -1;
        Routine After(RoutineHandle other)
        {
            co_await WaitFor(other);
            resumedOn = Time::FrameCount();
        }
    };
    auto* waiter = stepper->GetGameObject().AddComponent<Waiter>();
    const RoutineHandle frames = stepper->StartRoutine(stepper->Frames(2));
    // Waits through a handle on a routine already under way, unlike Parent, which awaits one it
    // creates itself. Frames(2) ends on frame 2, and the waiter must go on in that same frame, not
    // the next.
    waiter->StartRoutine(waiter->After(frames));
    platform.StepFrames(4);
    EXPECT_FALSE(frames.IsRunning());
    EXPECT_EQ(waiter->resumedOn, 2);
}

TEST_F(Routines, StopOneAndStopAll)
{
    const RoutineHandle forever = stepper->StartRoutine(stepper->Forever());
    platform.Step();
    // One frame has passed, hence one tick. The handle must report the end right away, and the
    // three frames after it must add nothing.
    stepper->StopRoutine(forever);
    EXPECT_FALSE(forever.IsRunning());
    platform.StepFrames(3);
    EXPECT_EQ(stepper->log, std::vector<std::string>{"tick"});

    stepper->log.clear();
    stepper->StartRoutine(stepper->StopsItself());
    platform.StepFrames(2);
    EXPECT_EQ(stepper->log, std::vector<std::string>{"before stop"});
}

TEST_F(Routines, DeactivatingTheObjectOrAnAncestorStopsItsRoutines)
{
    GameObject* parent = GameObject::Create("parent");
    stepper->GetTransform().SetParent(&parent->GetTransform());
    const RoutineHandle forever = stepper->StartRoutine(stepper->Forever());
    platform.Step();
    parent->SetActive(false);
    // Checked before the object is reactivated and before another frame, so the routine must end
    // within the SetActive call on the parent.
    EXPECT_FALSE(forever.IsRunning());
    parent->SetActive(true);
    platform.StepFrames(3);
    EXPECT_EQ(stepper->log, std::vector<std::string>{"tick"}) << "reactivation does not restart them";
}

TEST_F(Routines, DisablingOnlyTheComponentKeepsItsRoutines)
{
    stepper->StartRoutine(stepper->Forever());
    stepper->SetEnabled(false);
    platform.StepFrames(2);
    // Two frames give two ticks: a disabled component still has its routines resumed, unlike one
    // on an inactive object.
    EXPECT_EQ(stepper->log.size(), 2u);
}

TEST_F(Routines, DestroyingTheObjectStopsItsRoutinesAtOnce)
{
    const RoutineHandle forever = stepper->StartRoutine(stepper->Forever());
    Object::Destroy(&stepper->GetGameObject());
    // No frame is stepped between the destroy call and this check, so the routine has to end in
    // the call itself.
    EXPECT_FALSE(forever.IsRunning());
    platform.StepFrames(2);
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

TEST_F(Routines, StartingOnAnInactiveObjectLogsAndRunsNothing)
{
    stepper->GetGameObject().SetActive(false);
    LogCapture log;
    // Keeps the expected message off the output while the capture still counts it. The setting is
    // static, so it is turned back on after the start call for the tests that follow.
    Log::SetEcho(false);
    const RoutineHandle handle = stepper->StartRoutine(stepper->Frames(1));
    Log::SetEcho(true);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(stepper->log.empty());
    EXPECT_EQ(log.Count("routine:"), 1);
}

TEST_F(Routines, RoutinesResumeInTheOrderTheyStarted)
{
    struct Named : Component {
        std::vector<std::string>* order = nullptr;
        Routine Tick(std::string name)
        {
            co_await WaitFrame();
            order->push_back(name);
        }
    };
    std::vector<std::string> order;
    // Created in the opposite order to the one they are started in, so resuming by object creation
    // order would give a different result from resuming by start order.
    auto* late = GameObject::Create("late")->AddComponent<Named>();
    auto* early = GameObject::Create("early")->AddComponent<Named>();
    // Both components write to one list, which is what makes their relative order visible. The
    // pointer must be set before the first frame, since Tick uses it without a check after its
    // wait.
    late->order = early->order = &order;
    early->StartRoutine(early->Tick("first started"));
    late->StartRoutine(late->Tick("second started"));
    platform.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"first started", "second started"}));
}
