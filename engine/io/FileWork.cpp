/*
 * Runs file jobs one after another on a single background thread that starts with the first job
 * added. Queue first writes the held log lines of abandoned jobs, then either runs the new job on
 * the spot or hands it to the worker. The worker runs it without holding the mutex, marks it done
 * and keeps it in a finished list until no one else holds it. The WaitFor family blocks until no
 * queued or running job matches a path test.
 */
#include "engine/io/FileWork.h"

#include "engine/io/Files.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace {
class Worker {
public:
    ~Worker()
    {
        {
            std::lock_guard lock(m_mutex);
            // Set under the mutex so the thread cannot miss it between testing its condition and
            // going to sleep.
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) m_thread.join();   // what was started is finished: no cache file is left half-made
    }

    void Add(std::shared_ptr<FileWork::Job> job)
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
            m_queue.push_back(std::move(job));
        }
        m_wake.notify_all();
    }

    // Returns once no work whose path concerns the caller is queued or running.
    void WaitFor(const std::function<bool(const std::string&)>& concerns)
    {
        // Without this a job that opens its own file would wait for itself forever.
        if (std::this_thread::get_id() == m_threadId.load()) return;   // the work itself, opening its own file
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] { return !Holds(concerns); });
    }

    // Jobs that are done and that no routine holds any more (or whose answer was taken).
    std::vector<std::shared_ptr<FileWork::Job>> TakeLeftJobs()
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::shared_ptr<FileWork::Job>> left;
        std::erase_if(m_finished, [&](std::shared_ptr<FileWork::Job>& job) {
            // A count of 1 means only the finished list still holds the job, so no routine can
            // come back to take its answer.
            if (job.use_count() > 1) return false;
            left.push_back(std::move(job));
            return true;
        });
        return left;
    }

    std::size_t Pending()
    {
        std::lock_guard lock(m_mutex);
        return m_queue.size() + (m_running ? 1 : 0);
    }

private:
    bool Holds(const std::function<bool(const std::string&)>& concerns) const
    {
        // Needs m_mutex held, since the worker changes the queue and the running path under it.
        if (m_running && concerns(m_runningPath)) return true;
        return std::any_of(m_queue.begin(), m_queue.end(), [&](const auto& job) { return concerns(job->Path()); });
    }

    void Run()
    {
        m_threadId.store(std::this_thread::get_id());
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
            // The wait ends with an empty queue only when stopping, so jobs still queued at
            // shutdown are run first.
            if (m_queue.empty()) return;
            std::shared_ptr<FileWork::Job> job = std::move(m_queue.front());
            m_queue.pop_front();
            // Set under the same lock as the pop, so a waiter finds the job either queued or
            // running, with no gap between.
            m_running = true;
            m_runningPath = job->Path();
            lock.unlock();
            job->RunHolding();
            lock.lock();
            m_running = false;
            m_runningPath.clear();
            m_finished.push_back(std::move(job));
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::deque<std::shared_ptr<FileWork::Job>> m_queue;
    std::vector<std::shared_ptr<FileWork::Job>> m_finished;
    bool m_running = false;
    std::string m_runningPath;
    bool m_stopping = false;
    std::atomic<std::thread::id> m_threadId{};
    std::thread m_thread;
};

Worker& TheWorker()
{
    static Worker worker;
    return worker;
}

std::atomic<bool> s_enabled{false};
}  // namespace

void FileWork::Job::RunHolding()
{
    {
        LogHold hold;
        Run();
        m_lines = hold.Take();
    }
    // The release store pairs with the acquire load in IsDone: a thread that sees true also sees
    // the answer and the held lines.
    m_done.store(true, std::memory_order_release);
}

void FileWork::Job::WriteHeldLines()
{
    m_taken = true;
    Log::WriteAll(std::exchange(m_lines, {}));
}

void FileWork::SetEnabled(bool enabled)
{
    // Must come before the flag is cleared, because WaitForAll does nothing once the worker is
    // off.
    if (!enabled && s_enabled) WaitForAll();
    s_enabled = enabled;
    for (const std::shared_ptr<Job>& job : TheWorker().TakeLeftJobs())
        if (!job->m_taken) job->WriteHeldLines();
}

bool FileWork::Enabled() { return s_enabled; }

void FileWork::Queue(std::shared_ptr<Job> job)
{
    // What jobs nobody waits for any more had to say is written first, in the order they were started.
    for (const std::shared_ptr<Job>& left : TheWorker().TakeLeftJobs())
        if (!left->m_taken) left->WriteHeldLines();
    if (!s_enabled) {
        job->RunHolding();   // its lines are written when its answer is taken, as they would be from the thread
        return;
    }
    TheWorker().Add(std::move(job));
}

void FileWork::WaitFor(const std::string& path)
{
    // An empty path names no file, so there is nothing to wait for.
    if (s_enabled && !path.empty()) TheWorker().WaitFor([&](const std::string& workPath) { return workPath == path; });
}

void FileWork::WaitForAllIn(const std::string& folder)
{
    if (s_enabled) TheWorker().WaitFor([&](const std::string& workPath) { return Files::IsInFolder(workPath, folder); });
}

void FileWork::WaitForAll()
{
    if (s_enabled) TheWorker().WaitFor([](const std::string&) { return true; });
}

std::size_t FileWork::Pending() { return s_enabled ? TheWorker().Pending() : 0; }
