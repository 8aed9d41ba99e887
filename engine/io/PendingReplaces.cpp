#include "engine/io/PendingReplaces.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {
std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string ParentFolder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

struct Replace {
    int fd = -1;
    std::string tempPath, path;
};

// What a replace leaves to report: the log runs on the main thread only.
struct Outcome {
    bool error = false;
    std::string message;
};

Outcome Complete(const Replace& replace)
{
    const std::string keptNote = "; " + Quoted(replace.path) + " keeps its previous content";
    if (::fsync(replace.fd) != 0) {
        const int error = errno;
        ::close(replace.fd);
        ::unlink(replace.tempPath.c_str());
        return {true, "io: flush of " + Quoted(replace.tempPath) + " failed (" + ErrnoText(error) + ")" + keptNote};
    }
    if (::close(replace.fd) != 0) {
        const int error = errno;
        ::unlink(replace.tempPath.c_str());
        return {true, "io: close of " + Quoted(replace.tempPath) + " failed (" + ErrnoText(error) + ")" + keptNote};
    }
    if (::rename(replace.tempPath.c_str(), replace.path.c_str()) != 0) {
        const int error = errno;
        ::unlink(replace.tempPath.c_str());
        return {true, "io: rename of " + Quoted(replace.tempPath) + " to " + Quoted(replace.path) + " failed (" + ErrnoText(error) + ")" +
                          keptNote};
    }
    const std::string folder = ParentFolder(replace.path);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Outcome outcome;
    if (fd < 0 || ::fsync(fd) != 0)
        outcome = {false, "io: sync of folder " + Quoted(folder) + " failed (" + ErrnoText(errno) + "); a power cut may undo the last save"};
    if (fd >= 0) ::close(fd);
    return outcome;
}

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
            if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
            m_queue.push_back(std::move(replace));
        }
        m_wake.notify_all();
    }

    void WaitFor(const std::string* path)
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] { return !Holds(path); });
        std::vector<Outcome> outcomes;
        outcomes.swap(m_outcomes);
        lock.unlock();
        for (const Outcome& outcome : outcomes) {
            if (outcome.error)
                Log::Error(outcome.message);
            else
                Log::Warning(outcome.message);
        }
    }

private:
    // True while a replace of path (any replace, for null) is queued or running.
    bool Holds(const std::string* path) const
    {
        if (!path) return !m_queue.empty() || m_running;
        if (m_running && m_runningPath == *path) return true;
        for (const Replace& replace : m_queue)
            if (replace.path == *path) return true;
        return false;
    }

    void Run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty()) return;
            Replace replace = std::move(m_queue.front());
            m_queue.pop_front();
            m_running = true;
            m_runningPath = replace.path;
            lock.unlock();
            Outcome outcome = Complete(replace);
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
    std::vector<Outcome> m_outcomes;
    bool m_stopping = false;
    std::thread m_thread;
};

Finisher& TheFinisher()
{
    static Finisher finisher;
    return finisher;
}

bool s_enabled = false;
}  // namespace

void PendingReplaces::SetEnabled(bool enabled)
{
    if (!enabled && s_enabled) WaitForAll();
    s_enabled = enabled;
}

bool PendingReplaces::Enabled() { return s_enabled; }

void PendingReplaces::Finish(int fd, std::string tempPath, std::string path)
{
    TheFinisher().Add({fd, std::move(tempPath), std::move(path)});
}

void PendingReplaces::WaitFor(const std::string& path)
{
    if (s_enabled) TheFinisher().WaitFor(&path);
}

void PendingReplaces::WaitForAll()
{
    if (s_enabled) TheFinisher().WaitFor(nullptr);
}
