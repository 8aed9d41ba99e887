#pragma once
#include <chrono>
#include <functional>

// Holds the frame loop to a steady rate: frames start one interval apart and
// Wait, called once a frame is drawn, sleeps until the next one is due. With
// no target frame rate (0 or less) the rate is 60 frames a second; a display
// without vsync would otherwise draw as fast as it can. A frame that ran past
// its slot is not caught up with a burst: the next one starts at once and the
// rhythm counts from there.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int DefaultFramesPerSecond = 60;

    // The real clock and sleep; tests hand in their own.
    FramePacer();
    FramePacer(std::function<Clock::time_point()> now, std::function<void(Clock::time_point)> sleepUntil);

    static Clock::duration Interval(int targetFrameRate);
    void Wait(int targetFrameRate);

private:
    std::function<Clock::time_point()> m_now;
    std::function<void(Clock::time_point)> m_sleepUntil;
    Clock::time_point m_due{};
    bool m_started = false;
};
