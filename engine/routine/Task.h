#pragma once
#include "engine/routine/Routine.h"

#include <coroutine>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

// A routine with an answer:
//   Task<int> Counter::CountCoroutine() { co_await WaitFrame(); co_return m_count; }
//   const int count = co_await CountCoroutine();   // inside a routine or a task
// A task runs only when awaited, and then exactly as a nested routine does: it
// is started on the waiter's component, its first step runs inside the
// co_await, and the waiter goes on with the answer in the step in which the
// task returns (at once when it returns in its first step). It stops with its
// object, as every routine does, and its waiter with it.
//
// The answer goes through a slot the task and its waiter share, so a waiter
// stopped before the answer arrives leaves the task nothing dangling. A waiter
// whose task ended without an answer (stopped on its own, or by an exception,
// which is logged) is itself ended by an exception, logged in turn.
//
// The arguments follow Routine.h's rule for g++ 12: `co_await F(Info{...})`
// names its Info first.
template <typename T>
class [[nodiscard]] Task {
public:
    struct promise_type : RoutinePromise {
        std::shared_ptr<std::optional<T>> answer = std::make_shared<std::optional<T>>();
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        void return_value(T value) { answer->emplace(std::move(value)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other) {
            Drop();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Drop(); }   // a task never awaited is dropped without running

    class Awaiter {
    public:
        explicit Awaiter(Handle task) : m_task(task), m_answer(task ? task.promise().answer : nullptr) {}
        Awaiter(Awaiter&& other) noexcept : m_task(std::exchange(other.m_task, {})), m_answer(std::move(other.m_answer)) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        Awaiter& operator=(Awaiter&&) = delete;
        ~Awaiter()
        {
            if (m_task) m_task.destroy();   // never started
        }

        bool await_ready() const noexcept { return false; }
        template <RoutinePromiseType Promise>
        bool await_suspend(std::coroutine_handle<Promise> waiting)   // false: the task ended in its first step
        {
            const Handle task = std::exchange(m_task, {});
            return task && waiting.promise().StartNested(task, task.promise());
        }
        T await_resume()
        {
            if (!m_answer || !m_answer->has_value()) throw std::runtime_error("an awaited task ended without an answer");
            return std::move(**m_answer);
        }

    private:
        Handle m_task;
        std::shared_ptr<std::optional<T>> m_answer;
    };
    Awaiter operator co_await() && { return Awaiter(std::exchange(m_handle, {})); }

private:
    explicit Task(Handle handle) : m_handle(handle) {}
    void Drop()
    {
        if (m_handle) m_handle.destroy();
    }
    Handle m_handle;
};
