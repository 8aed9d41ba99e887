#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// A multicast callback. Invoke calls the listeners in the order they
// subscribed and does nothing when nobody listens. A listener may subscribe or
// unsubscribe anyone, itself included, while the event runs: removed listeners
// are not called again, added ones are called from the next Invoke on.
template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Token = int;

    Token Subscribe(Listener listener)
    {
        const Token token = m_nextToken++;
        m_listeners.push_back(std::make_shared<Entry>(Entry{token, std::move(listener)}));
        return token;
    }

    void Unsubscribe(Token token)
    {
        for (auto& entry : m_listeners)
            if (entry->token == token) entry->removed = true;
        std::erase_if(m_listeners, [token](const auto& e) { return e->token == token; });
    }

    void Clear()
    {
        for (auto& entry : m_listeners) entry->removed = true;
        m_listeners.clear();
    }

    bool HasListeners() const { return !m_listeners.empty(); }
    std::size_t ListenerCount() const { return m_listeners.size(); }

    void Invoke(Args... args) const
    {
        if (m_listeners.empty()) return;
        const auto snapshot = m_listeners;   // shared entries: removal marks them
        for (const auto& entry : snapshot)
            if (!entry->removed) entry->listener(args...);
    }

private:
    struct Entry {
        Token token = 0;
        Listener listener;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> m_listeners;
    Token m_nextToken = 1;
};
