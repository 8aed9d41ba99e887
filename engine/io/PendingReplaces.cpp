/*
 * Runs the queued last steps of file replaces in order, one at a time, on a single thread that
 * starts with the first of them. The static methods hand over to one shared Finisher, whose mutex
 * guards the queue, the running path and the outcomes. m_wake tells the thread of work or of
 * stopping, and m_done tells waiters that a replace has ended. Messages stay in m_outcomes until a
 * wait collects and logs them.
 */
#include "engine/io/PendingReplaces.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {
struct Replace {
    std::string path;
    std::function<ReplaceOutcome()> steps;
};

class Finisher {
public:
    ~Finisher()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) m_thread.join();   // quitting waits until every save is on the disk
    }

    void Add(Replace replace)
    {
        {
            std::lock_guard lock(m_mutex);
            // Started under the lock, so two first calls cannot both start a thread.
            if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
            m_queue.push_back(std::move(replace));
        }
        m_wake.notify_all();
    }

    // The log is written on the main thread only: what the replaces had to say waits for it here.
    // Returns once no replace of a path that concerns the caller is queued or running.
    void WaitFor(const std::function<bool(const std::string&)>& concerns)
    {
        std::unique_lock lock(m_mutex);
        // The predicate runs with the mutex held, so it must not call back into this class.
        m_done.wait(lock, [&] { return !Holds(concerns); });
        std::vector<ReplaceOutcome> outcomes;
        // Takes the messages of all finished replaces, not just those the caller asked about, and
        // logs them unlocked so that the thread can go on.
        outcomes.swap(m_outcomes);
        lock.unlock();
        for (const ReplaceOutcome& outcome : outcomes) {
            if (outcome.error)
                Log::Error(outcome.message);
            else
                Log::Warning(outcome.message);
        }
    }

private:
    bool Holds(const std::function<bool(const std::string&)>& concerns) const
    {
        // The running replace has already left the queue, so its path is checked apart.
        if (m_running && concerns(m_runningPath)) return true;
        for (const Replace& replace : m_queue)
            if (concerns(replace.path)) return true;
        return false;
    }

    void Run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
            // An empty queue here means stopping; while entries remain, the loop drains them even
            // after m_stopping is set.
            if (m_queue.empty()) return;
            Replace replace = std::move(m_queue.front());
            m_queue.pop_front();
            m_running = true;
            m_runningPath = replace.path;
            // The steps run unlocked, so Add never waits for the disk.
            lock.unlock();
            ReplaceOutcome outcome = replace.steps();
            lock.lock();
            m_running = false;
            m_runningPath.clear();
            if (!outcome.message.empty()) m_outcomes.push_back(std::move(outcome));
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::deque<Replace> m_queue;
    bool m_running = false;
    std::string m_runningPath;
    std::vector<ReplaceOutcome> m_outcomes;
    bool m_stopping = false;
    std::thread m_thread;
};

Finisher& TheFinisher()
{
    static Finisher finisher;
    return finisher;
}

std::atomic<bool> s_enabled{false};   // read by the file thread's replaces too
}  // namespace

void PendingReplaces::SetEnabled(bool enabled)
{
    // The wait comes before the flag is cleared, because WaitForAll does nothing once it is false.
    if (!enabled && s_enabled) WaitForAll();
    s_enabled = enabled;
}

bool PendingReplaces::Enabled() { return s_enabled; }

void PendingReplaces::Finish(std::string path, std::function<ReplaceOutcome()> steps)
{
    TheFinisher().Add({std::move(path), std::move(steps)});
}

void PendingReplaces::WaitFor(const std::string& path)
{
    if (s_enabled) TheFinisher().WaitFor([&](const std::string& replaced) { return replaced == path; });
}

void PendingReplaces::WaitForAllIn(const std::string& folder)
{
    if (s_enabled) TheFinisher().WaitFor([&](const std::string& replaced) { return Files::IsInFolder(replaced, folder); });
}

void PendingReplaces::WaitForAll()
{
    if (s_enabled) TheFinisher().WaitFor([](const std::string&) { return true; });
}
