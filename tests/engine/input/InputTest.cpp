/*
 * Checks that input events queued between frames become frame state when Engine::Frame runs, and
 * that Engine::Reset discards them. Each test queues events, steps the engine by one fixed frame
 * and then reads Input. The engine state is shared between tests, so the fixture resets it on both
 * sides of each one.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/core/FrameHooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
constexpr double FrameSeconds = 1.0 / 30.0;

class InputInTheFrame : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};
}  // namespace

// The frame loop knows input only through its hooks: queued events must still
// be this frame's state before anything else of the frame runs.
TEST_F(InputInTheFrame, QueuedEventsAreTheFramesStateBeforeItsPollHooks)
{
    std::vector<TouchPhase> seenAtPoll;
    bool keyDownAtPoll = false;
    const int hook = FrameHooks::Add(FramePhase::Poll, [&] {
        for (const Touch& touch : Input::Touches()) seenAtPoll.push_back(touch.phase);
        keyDownAtPoll = Input::GetKeyDown(KeyCode::Escape);
    });
    // Queued after the hook is added and before the frame, so the hook can see them only if the
    // frame takes in the queue before its poll hooks.
    Input::QueueTouch(3, TouchPhase::Began, {10, 20});
    Input::QueueKey(KeyCode::Escape, true);
    Engine::Frame(FrameSeconds);
    EXPECT_EQ(seenAtPoll, std::vector<TouchPhase>{TouchPhase::Began});
    EXPECT_TRUE(keyDownAtPoll);

    // Nothing new is queued: the touch goes from Began to Stationary, and the key stays held
    // without counting as pressed again.
    seenAtPoll.clear();
    Engine::Frame(FrameSeconds);
    EXPECT_EQ(seenAtPoll, std::vector<TouchPhase>{TouchPhase::Stationary});
    EXPECT_FALSE(keyDownAtPoll) << "a key is down in one frame only";
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    // The hook refers to locals of this test, so it must go before they do.
    FrameHooks::Remove(hook);
}

TEST_F(InputInTheFrame, EngineResetDropsHeldAndQueuedInput)
{
    Input::QueueTouch(1, TouchPhase::Began, {5, 5});
    Input::QueueKey(KeyCode::Space, true);
    Input::QueueMouseButton(0, true, {5, 5});
    Engine::Frame(FrameSeconds);
    // One touch, although a mouse button is held too: the mouse does not count as a touch.
    ASSERT_EQ(Input::TouchCount(), 1);
    ASSERT_TRUE(Input::GetKey(KeyCode::Space));

    Input::QueueKey(KeyCode::Return, true);   // queued, never delivered
    Engine::Reset();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetMouseButton(0));

    // A frame is needed to show that the queue was emptied: a Return key that survived the reset
    // would be delivered here.
    Engine::Frame(FrameSeconds);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_EQ(Input::TouchCount(), 0);
}
