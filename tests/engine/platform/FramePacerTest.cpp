/*
 * Runs FramePacer on a fake clock, so a second of frames is checked without really sleeping.
 * MakePacer gives the pacer two callbacks into FakeTime, one that reads the time and one that
 * records a sleep and jumps to its end. Each test calls Wait once to set the rhythm, then
 * alternates Work and Wait and compares the time passed with the frame interval.
 */
#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {
using namespace std::chrono;
using Clock = FramePacer::Clock;

// A clock that moves only when told: by the frames' work and by the pacer's sleeps.
class FakeTime {
public:
    // The callbacks hold this object's address, so it must outlive the pacer and stay where it is;
    // the tests declare it first.
    FramePacer MakePacer()
    {
        return FramePacer([this] { return m_now; },
                          [this](Clock::time_point due) {
                              // Recorded before the clock moves, or every sleep would come out as
                              // zero.
                              sleeps.push_back(due - m_now);
                              m_now = due;
                          });
    }
    void Work(Clock::duration length) { m_now += length; }
    Clock::time_point Now() const { return m_now; }
    std::vector<Clock::duration> sleeps;

private:
    Clock::time_point m_now{};
};

double Ms(Clock::duration d) { return duration<double, std::milli>(d).count(); }
}  // namespace

TEST(FramePacer, WithoutATargetFramesStartSixtyTimesASecond)
{
    for (const int target : {-1, 0}) {
        SCOPED_TRACE(target);
        FakeTime time;
        FramePacer pacer = time.MakePacer();
        pacer.Wait(target);   // the first frame sets the rhythm
        const Clock::time_point start = time.Now();
        for (int frame = 0; frame < 60; ++frame) {
            time.Work(milliseconds(4));
            pacer.Wait(target);
        }
        EXPECT_NEAR(Ms(time.Now() - start), 1000.0, 0.01);
        // There were 61 calls to Wait but 60 sleeps: the first returns at once. Each sleep fills
        // the slot's remainder, 16.67 - 4 = 12.67 ms.
        ASSERT_EQ(time.sleeps.size(), 60u);
        EXPECT_NEAR(Ms(time.sleeps.back()), 1000.0 / 60.0 - 4.0, 0.01);
    }
}

TEST(FramePacer, ATargetFrameRateSetsTheRate)
{
    const struct { int target; double frameMs; } cases[] = {{30, 1000.0 / 30.0}, {20, 50.0}, {60, 1000.0 / 60.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_NEAR(Ms(FramePacer::Interval(c.target)), c.frameMs, 1e-6);
        FakeTime time;
        FramePacer pacer = time.MakePacer();
        pacer.Wait(c.target);
        const Clock::time_point start = time.Now();
        for (int frame = 0; frame < 10; ++frame) {
            time.Work(milliseconds(1));
            pacer.Wait(c.target);
        }
        EXPECT_NEAR(Ms(time.Now() - start), 10 * c.frameMs, 0.01);
    }
}

TEST(FramePacer, AFrameThatRanLateIsNotMadeUpWithABurst)
{
    FakeTime time;
    FramePacer pacer = time.MakePacer();
    pacer.Wait(60);
    time.Work(milliseconds(50));   // three slots long
    pacer.Wait(60);
    EXPECT_TRUE(time.sleeps.empty()) << "the late frame's successor starts at once";
    const Clock::time_point restart = time.Now();
    time.Work(milliseconds(2));
    pacer.Wait(60);
    ASSERT_EQ(time.sleeps.size(), 1u);
    // The 2 ms of work plus a sleep of about 14.67 ms.
    EXPECT_NEAR(Ms(time.Now() - restart), 1000.0 / 60.0, 0.01) << "a whole interval after the late frame, not at once";
}
