/*
 * Builds the waits that routines suspend on and connects coroutines to the scheduler. The Wait
 * functions describe a wait as a WaitAwaiter, whose kind decides which field counts; await_ready
 * lets a wait that is already met pass, and otherwise BeginWait hands it to RoutineScheduler.
 * Awaiting a Routine leads to StartNested, which starts the child on the parent's owner and lists
 * the parent among the child's waiters.
 */
#include "engine/routine/Routine.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"

#include <exception>
#include <string>

void RoutinePromise::unhandled_exception()
{
    try {
        // Rethrown to find its type. Once logged it goes no further, so the coroutine moves on to
        // its final suspend point.
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("routine: stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Exception("routine: stopped by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

Routine::~Routine()
{
    if (m_handle) m_handle.destroy();
}

Routine::NestedAwaiter Routine::operator co_await() &&
{
    return NestedAwaiter{std::move(*this)};
}

void RoutinePromise::BeginWait(const WaitAwaiter& wait) { RoutineScheduler::BeginWait(state, wait); }

bool RoutinePromise::StartNested(std::coroutine_handle<> nested, RoutinePromise& nestedPromise)
{
    if (!state || !state->owner) {
        // The awaiter has already released the handle, so nobody else would destroy this frame.
        nested.destroy();
        return false;
    }
    const RoutineHandle child = RoutineScheduler::Start(*state->owner, nested, nestedPromise);
    const auto childState = child.State().lock();
    // Returning false resumes the parent at once; a child that has already ended must not be
    // waited for.
    if (!childState || childState->finished) return false;
    WaitAwaiter wait;
    wait.kind = WaitAwaiter::Kind::Routine;
    wait.routine = childState;
    RoutineScheduler::BeginWait(state, wait);
    // A weak reference, so the child does not keep a stopped parent's state alive.
    childState->waiters.push_back(state->weak_from_this());
    return true;
}

bool RoutineHandle::IsRunning() const
{
    const auto state = m_state.lock();
    return state && !state->finished;
}

bool WaitAwaiter::await_ready() const
{
    switch (kind) {
    case Kind::Until: return !condition || condition();
    case Kind::While: return !condition || !condition();
    case Kind::Operation: return !operation || operation->IsDone();
    case Kind::Routine: {
        const auto state = routine.lock();
        return !state || state->finished;
    }
    // Frame and time waits suspend even for zero seconds.
    default: return false;
    }
}

WaitAwaiter WaitFrame() { return WaitAwaiter{}; }

WaitAwaiter WaitSeconds(float seconds)
{
    WaitAwaiter wait;
    wait.kind = WaitAwaiter::Kind::Seconds;
    wait.seconds = seconds;
    return wait;
}

WaitAwaiter WaitSecondsRealtime(float seconds)
{
    WaitAwaiter wait;
    wait.kind = WaitAwaiter::Kind::SecondsRealtime;
    wait.seconds = seconds;
    return wait;
}

WaitAwaiter WaitUntilCondition(std::function<bool()> condition)
{
    WaitAwaiter wait;
    wait.kind = WaitAwaiter::Kind::Until;
    wait.condition = std::move(condition);
    return wait;
}

WaitAwaiter WaitWhileCondition(std::function<bool()> condition)
{
    WaitAwaiter wait;
    wait.kind = WaitAwaiter::Kind::While;
    wait.condition = std::move(condition);
    return wait;
}

WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation)
{
    WaitAwaiter wait;
    wait.kind = WaitAwaiter::Kind::Operation;
    wait.operation = std::move(operation);
    return wait;
}

WaitAwaiter WaitFor(const RoutineHandle& routine)
{
    WaitAwaiter wait;
    wait.kind = WaitAwaiter::Kind::Routine;
    wait.routine = routine.State();
    return wait;
}
