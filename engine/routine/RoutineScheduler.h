#pragma once
#include "engine/routine/Routine.h"

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

// One started routine, owned by the scheduler.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    std::coroutine_handle<> coroutine;   // a routine's or a task's
    Component* owner = nullptr;     // stops before its owner goes, so never dangling while running
    WaitAwaiter wait;
    bool waiting = false;
    std::int64_t waitFrame = 0;     // frame in which the wait began
    double deadline = 0.0;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
    std::vector<std::weak_ptr<RoutineState>> waiters;   // routines co_awaiting this one
};

// Runs routines: the start runs the first step at once; the frame's routine
// step resumes every routine whose wait is over, in the order they started.
class RoutineScheduler {
public:
    static RoutineHandle Start(Component& owner, Routine routine);
    // The same for any routine's coroutine, whose frame it takes over (and
    // drops when the owner is inactive).
    static RoutineHandle Start(Component& owner, std::coroutine_handle<> coroutine, RoutinePromise& promise);
    static void Stop(const RoutineHandle& routine);
    static void StopAll(Component& owner);
    static void Step();
    static void Reset();                 // drops every routine (tests, shutdown)
    static std::size_t RunningCount();

    // The awaiters' side.
    static void BeginWait(RoutineState* waiting, const WaitAwaiter& wait);

private:
    static bool IsStartable(Component& owner);   // logs when not
    static RoutineHandle Adopt(Component& owner, std::coroutine_handle<> coroutine, RoutinePromise& promise);
    static void Resume(const std::shared_ptr<RoutineState>& state);
    static void Finish(const std::shared_ptr<RoutineState>& state, bool resumeWaiters);
    static bool IsReady(const RoutineState& state);
};
