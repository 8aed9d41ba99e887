#include "engine/platform/FramePacer.h"

#include <thread>
#include <utility>

FramePacer::FramePacer()
    : FramePacer([] { return Clock::now(); }, [](Clock::time_point due) { std::this_thread::sleep_until(due); })
{
}

FramePacer::FramePacer(std::function<Clock::time_point()> now, std::function<void(Clock::time_point)> sleepUntil)
    : m_now(std::move(now)), m_sleepUntil(std::move(sleepUntil))
{
}

FramePacer::Clock::duration FramePacer::Interval(int targetFrameRate)
{
    const int rate = targetFrameRate > 0 ? targetFrameRate : DefaultFramesPerSecond;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

void FramePacer::Wait(int targetFrameRate)
{
    const Clock::duration interval = Interval(targetFrameRate);
    const Clock::time_point now = m_now();
    const Clock::time_point next = m_due + interval;
    if (!m_started || next <= now) {
        // The first frame, or one that ran past its slot: the next starts at
        // once and the rhythm counts from here.
        m_started = true;
        m_due = now;
        return;
    }
    m_due = next;
    m_sleepUntil(next);
}
