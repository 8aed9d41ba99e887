/*
 * Checks coroutines that hand a value back to the one awaiting them, and answers that are resolved
 * from outside a coroutine. Routines started on a component await tasks, log what they got with
 * the frame number, and the tests compare that log after stepping a headless platform. A task's
 * body does not begin until it is awaited, and from then on it runs as a routine of its own beside
 * its waiter, which is why one can be stopped while the other goes on. A counting value type
 * passes through arguments and results, and the fixture checks after each test that none is still
 * alive.
 */
#include "engine/routine/Task.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/routine/Answer.h"
#include "engine/routine/RoutineScheduler.h"
#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
std::string At(const std::string& what) { return what + "@" + std::to_string(Time::FrameCount()); }

// A value whose every copy is counted, to show that no answer or argument is
// destroyed twice or left behind (the string gives the sanitizers a heap block).
struct Counted {
    // Keyed by address, with duplicates allowed, so two constructions at one address without a
    // destruction between them leave two entries instead of merging into one. Shared by all tests,
    // so each must leave it empty.
    static inline std::multiset<const Counted*> alive;
    std::string text;
    explicit Counted(std::string value) : text(std::move(value)) { alive.insert(this); }
    Counted(const Counted& other) : text(other.text) { alive.insert(this); }
    // The moved-from object stays registered, because it is still alive and its own destructor has
    // to run once as well.
    Counted(Counted&& other) noexcept : text(std::move(other.text)) { alive.insert(this); }
    // Assignment neither begins nor ends an object's life, so the defaults leave the set of live
    // objects alone.
    Counted& operator=(const Counted&) = default;
    Counted& operator=(Counted&&) = default;
    ~Counted()
    {
        const auto found = alive.find(this);
        if (found == alive.end()) ADD_FAILURE() << "a Counted destroyed twice or never made";
        else alive.erase(found);
    }
};

// An aggregate: g++ 12 destroys one built inside a co_await twice, so it is named first.
struct Note {
    Counted counted;
    int number = 0;
};

class Asker : public Component {
public:
    std::vector<std::string> log;

    // With frames at 0 the loop is skipped and the task returns in its first step, without
    // suspending once. That is the case where the answer exists before the waiter could be
    // suspended.
    Task<int> AfterFrames(int frames, int answer)
    {
        log.push_back(At("task begins"));
        for (int i = 0; i < frames; ++i) co_await WaitFrame();
        log.push_back(At("task returns"));
        co_return answer;
    }
    // The yardstick for AfterFrames: the same number of waits but no value, so a test can require
    // both to let their waiter go on in the same frame.
    Routine NestedFrames(int frames)
    {
        for (int i = 0; i < frames; ++i) co_await WaitFrame();
    }
    Routine AwaitTask(int frames)
    {
        const int answer = co_await AfterFrames(frames, 42);
        log.push_back(At("got " + std::to_string(answer)));
    }
    Routine AwaitRoutine(int frames)
    {
        co_await NestedFrames(frames);
        log.push_back(At("routine ended"));
    }
    // A task awaiting a task, each waiting on its own.
    Task<std::string> Outer()
    {
        co_await WaitFrame();
        const int inner = co_await AfterFrames(1, 5);
        co_return "outer saw " + std::to_string(inner);
    }
    Routine AwaitOuter()
    {
        const std::string answer = co_await Outer();
        log.push_back(At(answer));
    }
    // Throws after a frame's wait, so its waiter is already suspended when the exception comes and
    // has to be ended from there.
    Task<int> Throws()
    {
        co_await WaitFrame();
        throw std::runtime_error("the answer went missing");
    }
    Routine AwaitThrows()
    {
        const int answer = co_await Throws();
        log.push_back(At("got " + std::to_string(answer)));
    }
    // The argument has to live in the coroutine across the wait, since its text is read only
    // afterwards. The result is a new object, so argument and answer are counted separately.
    Task<Counted> Echo(Counted value)
    {
        co_await WaitFrame();
        co_return Counted(value.text + "!");
    }
    Task<Note> EchoNote(Note note)
    {
        co_await WaitFrame();
        co_return Note{Counted(note.counted.text + "?"), note.number + 1};
    }
    // Each of the three awaits takes one frame, so the line is logged on frame 3. The note's
    // number goes from 3 to 4 on the way.
    Routine AwaitEcho()
    {
        // An argument made in place by a constructor call, a named one, a task named first.
        const Counted first = co_await Echo(Counted("one"));
        Counted second("two");
        // Calling Echo copies the argument but runs none of its body; that starts at the co_await
        // below. The task is then awaited as an rvalue, so it must not be used again.
        auto task = Echo(second);
        const Counted echoed = co_await std::move(task);
        const Note note{Counted("three"), 3};
        const Note back = co_await EchoNote(note);
        log.push_back(At(first.text + " " + echoed.text + " " + back.counted.text + std::to_string(back.number)));
    }
    Task<int> NeverAwaited()
    {
        log.push_back("ran");
        co_return 1;
    }
    Routine AwaitAnswer(Answer<std::string> answer, std::shared_ptr<bool> giveUp)
    {
        auto givenUp = [giveUp] { return *giveUp; };
        // An empty optional means the give-up condition came true before an answer did. It must be
        // tested before it is dereferenced, as the next line does.
        const std::optional<std::string> got = co_await answer.Until(givenUp);
        log.push_back(At(got ? "answered " + *got : "gave up"));
    }
};

class Tasks : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so a value still held by a suspended
    // routine counts as left behind. A test must therefore let its routines end.
    void TearDown() override { EXPECT_TRUE(Counted::alive.empty()) << Counted::alive.size() << " left behind"; }
    HeadlessPlatform platform;
    Asker* asker = GameObject::Create("asker")->AddComponent<Asker>();
};
}  // namespace

TEST_F(Tasks, TheAnswerReachesTheWaiterOnTheFrameANestedRoutineWouldEnd)
{
    const struct { int frames; const char* task; const char* routine; } cases[] = {
        {0, "got 42@0", "routine ended@0"},   // ended in its first step: the waiter goes on inside the start
        {1, "got 42@1", "routine ended@1"},
        {3, "got 42@3", "routine ended@3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        HeadlessPlatform fresh;
        auto* a = GameObject::Create("a")->AddComponent<Asker>();
        a->StartRoutine(a->AwaitTask(c.frames));
        a->StartRoutine(a->AwaitRoutine(c.frames));
        if (c.frames == 0) {
            // The four entries are the task's begin and return, the answer, and the routine's end,
            // all written before any frame is stepped.
            EXPECT_EQ(a->log.size(), 4u) << "both went on inside their start calls";
        }
        fresh.StepFrames(5);
        const std::string returned = "task returns@" + std::to_string(c.frames);
        EXPECT_EQ(a->log, (std::vector<std::string>{"task begins@0", returned, c.task, c.routine}));
        EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
    }
}

TEST_F(Tasks, ATaskAwaitingATaskAnswersInTheStepItsInnerOneReturns)
{
    // The outer task waits until frame 1 and only then starts the inner one, which waits one frame
    // more. The inner return, the outer return and the waiter's log line all fall on frame 2.
    asker->StartRoutine(asker->AwaitOuter());
    platform.StepFrames(4);
    EXPECT_EQ(asker->log, (std::vector<std::string>{"task begins@1", "task returns@2", "outer saw 5@2"}));
}

TEST_F(Tasks, DeactivatingTheObjectEndsTheTaskAndItsWaiter)
{
    asker->StartRoutine(asker->AwaitTask(3));
    platform.Step();
    asker->GetGameObject().SetActive(false);
    // Counts the task as well as its waiter, so both must be gone as soon as the object is
    // deactivated. Reactivating it below must not bring either back.
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
    asker->GetGameObject().SetActive(true);
    platform.StepFrames(5);
    EXPECT_EQ(asker->log, std::vector<std::string>{"task begins@0"});
}

TEST_F(Tasks, AWaiterStoppedBeforeTheAnswerLeavesTheTaskToFinishAlone)
{
    const RoutineHandle waiter = asker->StartRoutine(asker->AwaitTask(2));
    platform.Step();
    asker->StopRoutine(waiter);   // the task runs on, with nobody to answer
    EXPECT_FALSE(waiter.IsRunning());
    platform.StepFrames(3);
    // The task still returns on its own frame 2, but there is no "got 42", since the stopped
    // waiter must not be resumed by the answer.
    EXPECT_EQ(asker->log, (std::vector<std::string>{"task begins@0", "task returns@2"}));
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

TEST_F(Tasks, ATaskEndedWithoutAnAnswerEndsItsWaiterWithALoggedException)
{
    QuietLog log;
    asker->StartRoutine(asker->AwaitThrows());
    platform.StepFrames(3);
    EXPECT_TRUE(asker->log.empty()) << "the waiter never goes on without an answer";
    // Two messages are expected: one for the task's own exception, and one for the waiter, which
    // is ended by a different exception about the missing answer.
    EXPECT_EQ(log.Count("routine: stopped by an exception: the answer went missing"), 1);
    EXPECT_EQ(log.Count("routine: stopped by an exception: an awaited task ended without an answer"), 1);
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

TEST_F(Tasks, AnswersAndArgumentsAreDestroyedExactlyOnce)
{
    asker->StartRoutine(asker->AwaitEcho());
    platform.StepFrames(4);
    EXPECT_EQ(asker->log, std::vector<std::string>{"one! two! three?4@3"});
}

TEST_F(Tasks, ATaskNeverAwaitedNeverRuns)
{
    {
        // Destroyed at the end of this block without being awaited. The log would hold "ran" if
        // the call, the destruction or the next frame had run the body.
        auto task = asker->NeverAwaited();
    }
    platform.Step();
    EXPECT_TRUE(asker->log.empty());
}

TEST_F(Tasks, AnAnswerResumesItsWaiterAtTheNextRoutineStepOrAtOnce)
{
    auto giveUp = std::make_shared<bool>(false);
    Answer<std::string> early;
    early.Resolve("before");
    asker->StartRoutine(asker->AwaitAnswer(early, giveUp));
    EXPECT_EQ(asker->log, std::vector<std::string>{"answered before@0"}) << "an answer already there does not wait";

    asker->log.clear();
    Answer<std::string> later;
    asker->StartRoutine(asker->AwaitAnswer(later, giveUp));
    platform.StepFrames(2);
    EXPECT_TRUE(asker->log.empty());
    // Resolved between frames 2 and 3, so the waiter goes on during frame 3. The routine holds its
    // own Answer, passed by value, and the test's one still reaches it.
    later.Resolve("first");
    later.Resolve("second");   // only the first answer counts
    platform.Step();
    EXPECT_EQ(asker->log, std::vector<std::string>{"answered first@3"});
}

TEST_F(Tasks, AnAnswerThatNeverComesIsGivenUpAndALateOneHarmsNothing)
{
    auto giveUp = std::make_shared<bool>(false);
    Answer<std::string> answer;
    asker->StartRoutine(asker->AwaitAnswer(answer, giveUp));
    platform.Step();
    *giveUp = true;
    platform.Step();
    EXPECT_EQ(asker->log, std::vector<std::string>{"gave up@2"});
    // The waiter has already finished, so this has nobody to resume, and the log must stay at its
    // one entry.
    answer.Resolve("too late");
    platform.Step();
    EXPECT_EQ(asker->log.size(), 1u);
}
