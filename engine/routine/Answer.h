#pragma once
#include "engine/routine/Routine.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Lets a callback answer a routine that waits for it:
//   Answer<Reply> reply;
//   client.Ask(question, [reply](Reply r) { reply.Resolve(std::move(r)); });
//   std::optional<Reply> got = co_await reply.Until(clientGone);
// Copies share one answer; the first Resolve sets it, later ones are ignored,
// and a callback that comes after its routine has gone harms nothing. Until
// waits as WaitUntil does, checking at once and then at every routine step,
// for the answer or for its give-up condition; it answers nullopt when it gave up.
template <typename T>
class Answer {
public:
    void Resolve(T value) const
    {
        if (!m_answer->has_value()) m_answer->emplace(std::move(value));
    }
    bool IsResolved() const { return m_answer->has_value(); }

    class Awaiter {
    public:
        Awaiter(WaitAwaiter wait, std::shared_ptr<std::optional<T>> answer) : m_wait(std::move(wait)), m_answer(std::move(answer)) {}
        bool await_ready() const { return m_wait.await_ready(); }
        template <RoutinePromiseType Promise>
        void await_suspend(std::coroutine_handle<Promise> waiting) const { m_wait.await_suspend(waiting); }
        std::optional<T> await_resume() const
        {
            if (!m_answer->has_value()) return std::nullopt;
            return std::move(*m_answer);
        }

    private:
        WaitAwaiter m_wait;
        std::shared_ptr<std::optional<T>> m_answer;
    };

    // g++ 12 guard as for WaitUntil: a give-up condition made inside the co_await may
    // capture only this, pointers and numbers; name any other first.
    template <typename GiveUp>
    Awaiter Until(GiveUp&& giveUp) const
    {
        static_assert(std::is_lvalue_reference_v<GiveUp> || std::is_trivially_destructible_v<std::remove_cvref_t<GiveUp>>,
                      "a condition made inside co_await may capture only this, pointers and numbers; name it first");
        std::function<bool()> givenUp = std::forward<GiveUp>(giveUp);
        auto ready = [answer = m_answer, givenUp = std::move(givenUp)] { return answer->has_value() || givenUp(); };
        return Awaiter(WaitUntilCondition(std::move(ready)), m_answer);
    }

private:
    std::shared_ptr<std::optional<T>> m_answer = std::make_shared<std::optional<T>>();
};
