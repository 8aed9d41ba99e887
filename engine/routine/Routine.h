#pragma once
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

class AsyncOperation;
class Component;
struct RoutineState;
struct WaitAwaiter;

// What the promise of every routine holds, with or without an answer: the
// scheduler's state for it, and a body that runs only once the scheduler starts it.
struct RoutinePromise {
    RoutineState* state = nullptr;   // set by the scheduler when started
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void unhandled_exception();

    // The awaiters' side: this routine waits, or starts a nested one on its own
    // component and waits for its end (false: the nested one ended in its first step).
    void BeginWait(const WaitAwaiter& wait);
    bool StartNested(std::coroutine_handle<> nested, RoutinePromise& nestedPromise);
};

// A coroutine whose waits the scheduler drives: a routine or a task.
template <typename Promise>
concept RoutinePromiseType = std::derived_from<Promise, RoutinePromise>;

// A routine: a coroutine owned by a component and driven by the frame.
//   Routine Fader::FadeCoroutine(float seconds) { ... co_await WaitFrame(); ... }
//   StartRoutine(FadeCoroutine(0.3f));
// Inside a routine, `co_await OtherCoroutine()` starts the other one on the
// same component and goes on when it has ended. A routine with an answer is
// a Task (engine/routine/Task.h).
class Routine {
public:
    struct promise_type : RoutinePromise {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        void return_void() {}
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();   // a routine never started is dropped without running

    Handle Release() { Handle h = m_handle; m_handle = {}; return h; }

    struct NestedAwaiter;
    NestedAwaiter operator co_await() &&;

private:
    explicit Routine(Handle handle) : m_handle(handle) {}
    Handle m_handle;
};

// Names a started routine, to stop it or to wait for it. Reads as not running
// once the routine ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : m_state(std::move(state)) {}
    bool IsRunning() const;
    const std::weak_ptr<RoutineState>& State() const { return m_state; }
private:
    std::weak_ptr<RoutineState> m_state;
};

// What a routine waits for. Each is used as `co_await WaitFrame();`.
struct WaitAwaiter {
    enum class Kind { Frame, Seconds, SecondsRealtime, Until, While, Operation, Routine };
    Kind kind = Kind::Frame;
    double seconds = 0.0;
    std::function<bool()> condition;
    std::shared_ptr<AsyncOperation> operation;
    std::weak_ptr<RoutineState> routine;

    bool await_ready() const;                       // conditions already met go on at once
    template <RoutinePromiseType Promise>
    void await_suspend(std::coroutine_handle<Promise> waiting) const { waiting.promise().BeginWait(*this); }
    void await_resume() const noexcept {}
};

struct Routine::NestedAwaiter {
    Routine nested;
    bool await_ready() const noexcept { return false; }
    template <RoutinePromiseType Promise>
    bool await_suspend(std::coroutine_handle<Promise> waiting)   // false: the nested one ended in its first step
    {
        const Handle started = nested.Release();
        return started && waiting.promise().StartNested(started, started.promise());
    }
    void await_resume() const noexcept {}
};

// The next frame's routine step.
WaitAwaiter WaitFrame();
// Game time (scaled); lands on the first frame at or past the moment, never the same frame.
WaitAwaiter WaitSeconds(float seconds);
// Unscaled time, for waits that a zero time scale must not hold up.
WaitAwaiter WaitSecondsRealtime(float seconds);
// Checked now and then at every routine step.
//
// g++ 12 destroys a closure or a brace-built temporary made inside a co_await
// expression twice, so a lambda written in place may capture only what needs
// no destructor (this, pointers, numbers), and `co_await F(Info{...})` must
// name its Info first. Capture anything else by naming the lambda first:
//   auto ready = [flag] { return *flag; };  co_await WaitUntil(ready);
WaitAwaiter WaitUntilCondition(std::function<bool()> condition);
WaitAwaiter WaitWhileCondition(std::function<bool()> condition);

template <typename Condition>
WaitAwaiter WaitUntil(Condition&& condition)
{
    static_assert(std::is_lvalue_reference_v<Condition> || std::is_trivially_destructible_v<std::remove_cvref_t<Condition>>,
                  "a condition made inside co_await may capture only this, pointers and numbers; name it first");
    return WaitUntilCondition(std::forward<Condition>(condition));
}

template <typename Condition>
WaitAwaiter WaitWhile(Condition&& condition)
{
    static_assert(std::is_lvalue_reference_v<Condition> || std::is_trivially_destructible_v<std::remove_cvref_t<Condition>>,
                  "a condition made inside co_await may capture only this, pointers and numbers; name it first");
    return WaitWhileCondition(std::forward<Condition>(condition));
}
// A scene load, a download, ... A null operation does not wait.
WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation);
// Another started routine's end (at once when it is not running).
WaitAwaiter WaitFor(const RoutineHandle& routine);
