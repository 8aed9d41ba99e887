/*
 * Keeps one count of running works under a mutex, and lets a caller sleep on a condition variable
 * until it is back at zero.
 */
#include "engine/core/Ahead.h"

#include <condition_variable>
#include <mutex>

namespace {
std::mutex s_mutex;
std::condition_variable s_changed;
int s_running = 0;
}  // namespace

void AheadWorks::Started()
{
    std::lock_guard lock(s_mutex);
    ++s_running;
}

void AheadWorks::Ended()
{
    {
        std::lock_guard lock(s_mutex);
        --s_running;
    }
    s_changed.notify_all();
}

void AheadWorks::WaitUntilNoneRuns()
{
    std::unique_lock lock(s_mutex);
    s_changed.wait(lock, [] { return s_running == 0; });
}
