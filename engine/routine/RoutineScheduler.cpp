/*
 * Keeps each started coroutine in one shared list and drives it from suspension to suspension.
 * Both Start overloads pass a new frame to Adopt, which registers it and runs its first step
 * through Resume. While a routine runs, BeginWait notes what it waits for; Step later tests those
 * notes with IsReady and resumes the routines whose wait is over. Finish is the one place that
 * ends an adopted routine and destroys its frame, and on normal completion it also resumes the
 * routines waiting on it.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace {
std::vector<std::shared_ptr<RoutineState>>& Routines()
{
    static std::vector<std::shared_ptr<RoutineState>> routines;   // start order
    return routines;
}
// Waits are given in float seconds: 0.1f is a hair over 0.1, and must still land on the frame at 0.1.
constexpr double TimeToleranceSeconds = 1e-5;
}  // namespace

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine)
{
    if (!IsStartable(owner)) return {};   // the routine's frame is dropped with `routine`
    const Routine::Handle coroutine = routine.Release();
    if (!coroutine) return {};
    return Adopt(owner, coroutine, coroutine.promise());
}

RoutineHandle RoutineScheduler::Start(Component& owner, std::coroutine_handle<> coroutine, RoutinePromise& promise)
{
    if (!IsStartable(owner)) {
        // The caller has given the frame away, so a refused start must free it here or it would
        // leak.
        coroutine.destroy();
        return {};
    }
    return Adopt(owner, coroutine, promise);
}

bool RoutineScheduler::IsStartable(Component& owner)
{
    if (owner.GetGameObject().IsActiveInHierarchy() && !owner.GetGameObject().IsDestroyRequested()) return true;
    Log::Error("routine: \"" + owner.GetName() + "\" is inactive; the routine is not started");
    return false;
}

RoutineHandle RoutineScheduler::Adopt(Component& owner, std::coroutine_handle<> coroutine, RoutinePromise& promise)
{
    auto state = std::make_shared<RoutineState>();
    state->coroutine = coroutine;
    // Set before the first Resume, because the routine may reach a co_await within that very step.
    promise.state = state.get();
    state->owner = &owner;
    Routines().push_back(state);
    // States of long finished routines have expired by now; pruning them at each start keeps the
    // owner's list from growing forever.
    std::erase_if(owner.m_routines, [](const auto& weak) { return weak.expired(); });
    owner.m_routines.push_back(state);
    // The first step may run to the end, so the returned handle can belong to a routine that is
    // already finished.
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::BeginWait(RoutineState* state, const WaitAwaiter& wait)
{
    if (!state) return;
    state->wait = wait;
    state->waiting = true;
    state->waitFrame = Time::FrameCount();
    // The two timed waits differ in the clock that their deadline is built on, and IsReady must
    // compare against the same one.
    if (wait.kind == WaitAwaiter::Kind::Seconds) state->deadline = Time::SinceStart() + wait.seconds;
    if (wait.kind == WaitAwaiter::Kind::SecondsRealtime) state->deadline = Time::UnscaledSinceStart() + wait.seconds;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state)
{
    // Resuming a coroutine that is not suspended is undefined behaviour, so a routine reached
    // again from within its own step is left alone.
    if (state->finished || state->running) return;
    // The old wait is cleared before resume(), not after it, since the coroutine may call
    // BeginWait during the step and that new wait must survive.
    state->waiting = false;
    state->wait = WaitAwaiter{};   // let go of conditions and operations at once
    state->running = true;
    state->coroutine.resume();
    state->running = false;
    // Completion is tested first: a routine that was asked to stop while running but then returned
    // still counts as completed and wakes its waiters.
    if (state->coroutine.done()) Finish(state, true);
    else if (state->stopRequested) Finish(state, false);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state, bool resumeWaiters)
{
    if (state->finished) return;
    // Marked before the frame goes, because destructors of the routine's locals may call back into
    // Stop, which then returns early instead of destroying the frame twice.
    state->finished = true;
    state->coroutine.destroy();   // the routine's locals end here
    state->coroutine = {};
    state->wait = WaitAwaiter{};
    // Waiters of a stopped routine are not resumed here. Those with a wait of kind Routine are
    // picked up by Step, as IsReady takes a finished target for ready.
    if (!resumeWaiters) return;
    // A routine waiting on this one goes on in the same step, like a call returning.
    const auto waiters = std::move(state->waiters);
    for (const auto& weak : waiters)
        if (auto waiter = weak.lock(); waiter && waiter->waiting && !waiter->finished) Resume(waiter);
}

void RoutineScheduler::Stop(const RoutineHandle& routine)
{
    const auto state = routine.State().lock();
    if (!state || state->finished) return;
    if (state->running) state->stopRequested = true;   // its frame is in use: end it when it yields
    else Finish(state, false);
}

void RoutineScheduler::StopAll(Component& owner)
{
    // The list is moved out first, so code run by the ending routines can change the owner's list
    // without disturbing this loop.
    const auto routines = std::move(owner.m_routines);
    owner.m_routines.clear();
    for (const auto& weak : routines) Stop(RoutineHandle(weak));
}

bool RoutineScheduler::IsReady(const RoutineState& state)
{
    const WaitAwaiter& wait = state.wait;
    // Timed waits also need a later frame, so a wait of 0 seconds still lasts until the next one.
    const bool laterFrame = Time::FrameCount() > state.waitFrame;
    switch (wait.kind) {
    case WaitAwaiter::Kind::Frame: return laterFrame;
    // A 0.1f wait begun at 2.0 has its deadline at about 2.1000000015; at 2.1 the tolerance makes
    // the left side 2.10001, so it ends in that frame.
    case WaitAwaiter::Kind::Seconds: return laterFrame && Time::SinceStart() + TimeToleranceSeconds >= state.deadline;
    case WaitAwaiter::Kind::SecondsRealtime:
        return laterFrame && Time::UnscaledSinceStart() + TimeToleranceSeconds >= state.deadline;
    // This and the following kinds have no frame test, so a wait begun before Step can end in the
    // same frame. An empty condition or operation counts as ready.
    case WaitAwaiter::Kind::Until: return !wait.condition || wait.condition();
    case WaitAwaiter::Kind::While: return !wait.condition || !wait.condition();
    case WaitAwaiter::Kind::Operation: return !wait.operation || wait.operation->IsDone();
    case WaitAwaiter::Kind::Routine: {
        const auto other = wait.routine.lock();
        return !other || other->finished;
    }
    }
    return true;
}

void RoutineScheduler::Step()
{
    auto& routines = Routines();
    const std::size_t count = routines.size();   // routines started during the step wait for the next one
    // Indexed rather than iterated, since a resumed routine may start others and make the vector
    // reallocate. The second bound covers a list emptied by Reset during the step.
    for (std::size_t i = 0; i < count && i < routines.size(); ++i) {
        const std::shared_ptr<RoutineState> state = routines[i];
        if (state->finished || state->running || !state->waiting) continue;
        if (IsReady(*state)) Resume(state);
    }
    // Erased only after the loop, so that the indices stay valid while it runs.
    std::erase_if(routines, [](const auto& s) { return s->finished; });
}

void RoutineScheduler::Reset()
{
    auto routines = std::move(Routines());
    Routines().clear();
    for (const auto& state : routines)
        if (!state->finished && !state->running) Finish(state, false);
}

std::size_t RoutineScheduler::RunningCount()
{
    // Routines stopped since the last Step are still in the list, so finished ones must be
    // filtered out.
    return static_cast<std::size_t>(
        std::count_if(Routines().begin(), Routines().end(), [](const auto& s) { return !s->finished; }));
}
