#pragma once
#include "engine/core/Animation.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class AnimatorCullingMode {
    AlwaysAnimate,      // runs on while its object is inactive too
    CullWhenInactive,   // holds where it is while its object is inactive
};

// Plays one named state at a time on its object. Each frame, before the
// updates, the playing state advances by the scaled frame time, sets its
// tracks' values and fires the events it passed, in time order. A state that
// does not loop holds its last values once it ends.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    // A state with the same name is replaced.
    void AddState(AnimationState state);
    bool HasState(const std::string& name) const;
    // From the state's start: its values at time 0 are set and its events at
    // time 0 fire at once. An unknown name logs a warning and changes nothing.
    bool Play(const std::string& name);
    void Stop();   // the values stay where they are
    bool IsPlaying() const { return m_playing; }
    const std::string& CurrentStateName() const;
    // Of the current state; a looping state counts on past 1 (1.5 is half way through its second pass).
    float NormalizedTime() const { return m_normalizedTime; }

    // Played from its start whenever the animator becomes enabled (its object
    // activated), and at once if nothing plays when it is set.
    void SetDefaultState(std::string name);
    AnimatorCullingMode GetCullingMode() const { return m_cullingMode; }
    void SetCullingMode(AnimatorCullingMode mode) { m_cullingMode = mode; }

    // The frame's step for every animator (the engine calls it each frame).
    static void AdvanceAll(float seconds);

protected:
    void OnEnable() override;

private:
    const AnimationState* Find(const std::string& name) const;
    void Advance(float seconds);
    // False when a handler replaced the state, stopped it or destroyed the animator.
    bool FireEvents(const std::shared_ptr<const AnimationState>& state, float from, float to, bool includeFrom);

    std::vector<std::shared_ptr<const AnimationState>> m_states;
    std::shared_ptr<const AnimationState> m_current;
    std::string m_defaultState;
    AnimatorCullingMode m_cullingMode = AnimatorCullingMode::CullWhenInactive;
    bool m_playing = false;
    float m_normalizedTime = 0.0f;
    std::uint64_t m_playSerial = 0;   // changes with every Play and Stop
};
