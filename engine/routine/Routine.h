#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

class AsyncOperation;
class Component;
struct RoutineState;

// A routine: a coroutine owned by a component and driven by the frame.
//   Routine Fader::FadeCoroutine(float seconds) { ... co_await WaitFrame(); ... }
//   StartRoutine(FadeCoroutine(0.3f));
// Inside a routine, `co_await OtherCoroutine()` starts the other one on the
// same component and goes on when it has ended.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;   // set by the scheduler when started
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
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
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}
};

struct Routine::NestedAwaiter {
    Routine nested;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle waiting);    // false: the nested one ended in its first step
    void await_resume() const noexcept {}
};

// The next frame's routine step.
WaitAwaiter WaitFrame();
// Game time (scaled); lands on the first frame at or past the moment, never the same frame.
WaitAwaiter WaitSeconds(float seconds);
// Unscaled time, for waits that a zero time scale must not hold up.
WaitAwaiter WaitSecondsRealtime(float seconds);
// Checked now and then at every routine step.
WaitAwaiter WaitUntil(std::function<bool()> condition);
WaitAwaiter WaitWhile(std::function<bool()> condition);
// A scene load, a download, ... A null operation does not wait.
WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation);
// Another started routine's end (at once when it is not running).
WaitAwaiter WaitFor(const RoutineHandle& routine);
