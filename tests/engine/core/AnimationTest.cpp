/*
 * Drives animation states through an Animator on a headless platform, stepping frames of known
 * length and comparing the values that tracks write and the events that fire. A state is built
 * first with its tracks and events, added to the animator and then played by name. Track times,
 * event times and NormalizedTime are all fractions of the state's length, so the seconds stepped
 * must be divided by that length to get the expected figures. Track setters write to the object's
 * scale or to a small component's alpha, and event handlers append to a log that the test reads
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Animation.h"
#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {
constexpr double Frame = 0.1;
// Allows for the rounding that builds up when 0.1, which has no exact binary form, is added frame
// after frame.
constexpr float Tolerance = 1e-4f;

// A component with a value an animation drives, as a grey layer's alpha is.
class Fade : public Component {
public:
    float alpha = 1.0f;
    std::vector<std::string> calls;
};

// The setters below use the result without a check, so an object animated by them must carry a
// Fade.
Fade* FadeOf(GameObject& object) { return object.GetComponent<Fade>(); }

// Grows from nothing to full size and back, fading in over the first half.
AnimationState Pulse(bool loop)
{
    AnimationState state("Pulse", 1.0f, loop);
    state.AddTrack<Vector3>({{0.0f, {0, 0, 0}}, {0.5f, {2, 2, 2}}, {1.0f, {0, 0, 0}}},
                            [](GameObject& o, const Vector3& v) { o.GetTransform().SetLocalScale(v); });
    // The last key is at 0.5, so for the second half of the state alpha stays at 1 while the scale
    // shrinks again.
    state.AddTrack<float>({{0.0f, 0.0f}, {0.5f, 1.0f}}, [](GameObject& o, const float& a) { FadeOf(o)->alpha = a; });
    return state;
}

// Plain pointers to an object and its two components; a Rig owns nothing and destroys nothing when
// it goes out of scope.
struct Rig {
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    Fade* fade = nullptr;
};

Rig MakeRig(const std::string& name = "badge")
{
    Rig rig;
    rig.object = GameObject::Create(name);
    rig.fade = rig.object->AddComponent<Fade>();
    rig.animator = rig.object->AddComponent<Animator>();
    return rig;
}

// The events of the tutorial's cell-filling demonstration: -1 resets, then one index per cell.
AnimationState Demonstration(std::vector<std::string>& log)
{
    AnimationState state("Demo", 1.0f, true);
    // The handlers keep a reference to the caller's log, so it has to outlive every event that
    // fires.
    auto paint = [&log](GameObject&, int index) { log.push_back(std::to_string(index)); };
    state.AddEvent(0.0f, paint, -1);
    // Gives cells 0 to 3 the times 0.2, 0.4, 0.6 and 0.8, all before the closing event at 0.95.
    for (int i = 0; i < 4; ++i) state.AddEvent(0.2f + 0.2f * i, paint, i);
    state.AddEvent(0.95f, [&log](GameObject&) { log.push_back("close button"); });
    return state;
}
}  // namespace

TEST(Animator, TracksFollowTheirKeyframesAndHoldTheEnd)
{
    HeadlessPlatform platform;
    Rig rig = MakeRig();
    rig.animator->AddState(Pulse(false));
    ASSERT_TRUE(rig.animator->Play("Pulse"));
    EXPECT_EQ(rig.object->GetTransform().GetLocalScale(), (Vector3{0, 0, 0}));   // time 0 is set at once

    const struct {
        int frames;
        float scale;
        // Frames add up from row to row. After frame 3 the time is 0.3, so scale is 2 * 0.3 / 0.5
        // = 1.2 and alpha 0.3 / 0.5 = 0.6; after frame 8 the scale is on its way down, 2 * (1 -
        // 0.8) / 0.5 = 0.8. The last row runs five frames past the end to show that the values
        // stay.
        float alpha;
    } steps[] = {{1, 0.4f, 0.2f}, {2, 1.2f, 0.6f}, {2, 2.0f, 1.0f}, {3, 0.8f, 1.0f}, {2, 0.0f, 1.0f}, {5, 0.0f, 1.0f}};
    int frame = 0;
    for (const auto& step : steps) {
        platform.StepFrames(step.frames, Frame);
        frame += step.frames;
        SCOPED_TRACE("after frame " + std::to_string(frame));
        EXPECT_NEAR(rig.object->GetTransform().GetLocalScale().x, step.scale, Tolerance);
        EXPECT_NEAR(rig.fade->alpha, step.alpha, Tolerance);
    }
    EXPECT_FALSE(rig.animator->IsPlaying());
    // Compared exactly: a state that does not loop stops at 1 itself, however far the frames ran
    // past it.
    EXPECT_EQ(rig.animator->NormalizedTime(), 1.0f);
}

TEST(Animator, PlayStartsOverFromTheStartEvenWhilePlaying)
{
    HeadlessPlatform platform;
    Rig rig = MakeRig("label");
    int played = 0;
    AnimationState once("ResetTextChangeOnce", 0.5f);
    once.AddTrack<float>({{0.0f, 0.0f}, {1.0f, 1.0f}}, [](GameObject& o, const float& a) { FadeOf(o)->alpha = a; });
    once.AddEvent(0.0f, [&played](GameObject&) { ++played; });
    rig.animator->AddState(once);

    rig.animator->Play("ResetTextChangeOnce");
    platform.StepFrames(3, Frame);
    // Three frames are 0.3 s of a 0.5 s state, so the normalized time, and with it alpha, is 0.6.
    EXPECT_NEAR(rig.fade->alpha, 0.6f, Tolerance);
    rig.animator->Play("ResetTextChangeOnce");
    // No frame has been stepped since Play, so Play itself must have applied the tracks at time 0.
    EXPECT_EQ(rig.fade->alpha, 0.0f);
    EXPECT_EQ(rig.animator->NormalizedTime(), 0.0f);
    EXPECT_EQ(played, 2);   // the start's event fires with each play
}

TEST(Animator, EventsFireOnceEachInOrderWithTheirArguments)
{
    HeadlessPlatform platform;
    Rig rig = MakeRig("page");
    std::vector<std::string> log;
    rig.animator->AddState(Demonstration(log));
    rig.animator->Play("Demo");
    // The event at time 0 fires inside Play, before any frame.
    EXPECT_EQ(log, std::vector<std::string>{"-1"});

    // 0.125 is exact in binary, so eight steps make exactly 1.0 and land on the loop point; with
    // 0.1 rounding could leave the time just short of it and the last "-1" missing.
    platform.StepFrames(8, 0.125);   // one whole pass, ending on the start of the next
    EXPECT_EQ(log, (std::vector<std::string>{"-1", "0", "1", "2", "3", "close button", "-1"}));

    log.clear();
    platform.Step(2.5);   // one long frame: two and a half passes, nothing skipped
    // Time goes from 1.0 to 3.5. The start event at 1.0 has already fired, so the list opens with
    // "0"; the last half pass reaches the events at 0.2 and 0.4 but not the one at 0.6.
    EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "2", "3", "close button", "-1", "0", "1", "2", "3",
                                             "close button", "-1", "0", "1"}));
    // A looping state's normalized time keeps counting whole passes instead of wrapping to 0.5.
    EXPECT_NEAR(rig.animator->NormalizedTime(), 3.5f, Tolerance);
}

TEST(Animator, AnEventThatPlaysAnotherStateEndsTheOldOnesEvents)
{
    HeadlessPlatform platform;
    Rig rig = MakeRig();
    std::vector<std::string> log;
    AnimationState shown("RestPanelDefaultAni", 1.0f);
    shown.AddEvent(0.5f, [&log](GameObject& o) {
        log.push_back("empty");
        o.GetComponent<Animator>()->Play("Disappear");
    });
    shown.AddEvent(0.6f, [&log](GameObject&) { log.push_back("never"); });
    AnimationState disappear("Disappear", 0.2f);
    disappear.AddTrack<float>({{0.0f, 1.0f}, {1.0f, 0.0f}}, [](GameObject& o, const float& a) { FadeOf(o)->alpha = a; });
    disappear.AddEvent(1.0f, [&log](GameObject& o) {
        log.push_back("gone");
        o.SetActive(false);
    });
    rig.animator->AddState(shown);
    rig.animator->AddState(disappear);

    rig.animator->Play("RestPanelDefaultAni");
    platform.Step(0.7);   // passes 0.5 and 0.6 in one frame
    EXPECT_EQ(rig.animator->CurrentStateName(), "Disappear");
    // Two frames of 0.1 s cover the whole 0.2 s of the second state, so its event at 1.0 fires and
    // switches the object off.
    platform.StepFrames(2, Frame);
    EXPECT_EQ(log, (std::vector<std::string>{"empty", "gone"}));
    EXPECT_EQ(rig.fade->alpha, 0.0f);
    EXPECT_FALSE(rig.object->IsActiveSelf());
}

TEST(Animator, UnknownStateIsRefusedAndTheCurrentOneGoesOn)
{
    HeadlessPlatform platform;
    Rig rig = MakeRig();
    rig.animator->AddState(Pulse(true));
    EXPECT_TRUE(rig.animator->HasState("Pulse"));
    EXPECT_FALSE(rig.animator->HasState("Disappear"));
    rig.animator->Play("Pulse");
    platform.StepFrames(2, Frame);

    // The refusal is logged on purpose here, so echo is turned off around it and back on
    // afterwards.
    Log::SetEcho(false);
    LogCapture log;
    EXPECT_FALSE(rig.animator->Play("Disappear"));
    EXPECT_TRUE(log.Contains("animation: \"badge\" has no state \"Disappear\""));
    Log::SetEcho(true);
    EXPECT_EQ(rig.animator->CurrentStateName(), "Pulse");
    platform.Step(Frame);
    // Two frames before the refused Play and one after it give 0.3, so the refusal neither
    // restarted nor stopped the state.
    EXPECT_NEAR(rig.animator->NormalizedTime(), 0.3f, Tolerance);
}

TEST(Animator, CullingModeDecidesWhetherAnInactiveObjectAnimates)
{
    const struct {
        AnimatorCullingMode mode;
        // Two frames run while the panel is active and three after it is switched off: culling
        // stops at 0.2, while animating always goes on to 0.5.
        float expectedTime;
    } cases[] = {{AnimatorCullingMode::CullWhenInactive, 0.2f}, {AnimatorCullingMode::AlwaysAnimate, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode == AnimatorCullingMode::AlwaysAnimate ? "always animate" : "cull when inactive");
        HeadlessPlatform platform;
        GameObject* panel = GameObject::Create("panel");
        Rig rig = MakeRig("hint");
        rig.object->GetTransform().SetParent(&panel->GetTransform());
        rig.animator->AddState(Pulse(true));
        rig.animator->SetCullingMode(c.mode);
        rig.animator->Play("Pulse");
        platform.StepFrames(2, Frame);
        panel->SetActive(false);   // an ancestor, not the animated object itself
        platform.StepFrames(3, Frame);
        EXPECT_NEAR(rig.animator->NormalizedTime(), c.expectedTime, Tolerance);
    }
}

TEST(Animator, DefaultStatePlaysFromTheStartWhenTheObjectIsShown)
{
    HeadlessPlatform platform;
    Rig rig = MakeRig("page");
    std::vector<std::string> log;
    rig.animator->AddState(Demonstration(log));
    rig.animator->SetDefaultState("Demo");
    EXPECT_EQ(rig.animator->CurrentStateName(), "Demo");
    platform.StepFrames(5, Frame);
    rig.object->SetActive(false);
    // Cleared while the object is inactive, so the "-1" checked below can only come from showing
    // it again.
    log.clear();
    rig.object->SetActive(true);
    EXPECT_EQ(rig.animator->NormalizedTime(), 0.0f);
    EXPECT_EQ(log, std::vector<std::string>{"-1"});
}

TEST(Animator, TimeScaleHoldsAnimationsAndDestroyingInAnEventIsSafe)
{
    HeadlessPlatform platform;
    Rig rig = MakeRig();
    AnimationState state("Burst", 0.3f);
    // The middle of a 0.3 s state is 0.15 s, which the second of the three frames below passes.
    state.AddEvent(0.5f, [](GameObject& o) { Object::DestroyImmediate(&o); });
    state.AddEvent(0.6f, [](GameObject& o) { FadeOf(o)->alpha = 0.0f; });   // must not run on a dead object
    rig.animator->AddState(state);
    rig.animator->Play("Burst");

    Time::SetTimeScale(0.0f);
    platform.StepFrames(5, Frame);
    EXPECT_EQ(rig.animator->NormalizedTime(), 0.0f);
    Time::SetTimeScale(1.0f);
    // The event destroys the object during the steps, after which the plain pointer may not be
    // used; a handle can still be asked.
    const Handle<GameObject> object(rig.object);
    platform.StepFrames(3, Frame);
    EXPECT_FALSE(object.IsAlive());
}
