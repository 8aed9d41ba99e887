/*
 * Moves animators through their states once per frame from a hook in the Poll phase, which the
 * first animator made installs. AdvanceAll picks the animators that may move; Advance works out
 * the new normalised time, samples the tracks and then has FireEvents call the handlers for the
 * stretch just passed. Handlers may play, stop or destroy the animator they run from, so
 * m_playSerial and a handle are used to notice it, and states are held by shared pointers.
 */
#include "engine/core/Animator.h"

#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>

namespace {
// More passes than this in one frame (a tiny looping state after a long
// frame) are skipped over: their events would fire in a burst nobody sees.
constexpr int MostPassesPerFrame = 16;

// Never destroyed: animators still alive at exit unlist themselves from it.
std::vector<Animator*>& Animators()
{
    static auto* animators = new std::vector<Animator*>();
    return *animators;
}

void HookIntoFrames()
{
    static const bool hooked = [] {
        FrameHooks::Add(FramePhase::Poll, [] { Animator::AdvanceAll(Time::DeltaTime()); });
        return true;
    }();
    (void)hooked;
}
}  // namespace

Animator::Animator()
{
    HookIntoFrames();
    Animators().push_back(this);
}

Animator::~Animator() { std::erase(Animators(), this); }

void Animator::AdvanceAll(float seconds)
{
    // Handlers may add or destroy animators: walk handles taken beforehand.
    std::vector<Handle<Animator>> now(Animators().begin(), Animators().end());
    for (const auto& handle : now) {
        Animator* animator = handle.Get();
        if (!animator || !animator->m_playing || !animator->IsEnabled() || animator->GetGameObject().IsDestroyRequested())
            continue;
        if (!animator->GetGameObject().IsActiveInHierarchy() && animator->m_cullingMode == AnimatorCullingMode::CullWhenInactive)
            continue;
        animator->Advance(seconds);
    }
}

void Animator::AddState(AnimationState state)
{
    auto shared = std::make_shared<const AnimationState>(std::move(state));
    for (auto& existing : m_states) {
        if (existing->Name() == shared->Name()) {
            // The current state is swapped but its normalised time stays, so playback goes on in
            // the new one from the same point.
            if (m_current == existing) m_current = shared;
            existing = std::move(shared);
            return;
        }
    }
    m_states.push_back(std::move(shared));
}

const AnimationState* Animator::Find(const std::string& name) const
{
    for (const auto& state : m_states)
        if (state->Name() == name) return state.get();
    return nullptr;
}

bool Animator::HasState(const std::string& name) const { return Find(name) != nullptr; }

const std::string& Animator::CurrentStateName() const
{
    static const std::string none;
    return m_current ? m_current->Name() : none;
}

bool Animator::Play(const std::string& name)
{
    std::shared_ptr<const AnimationState> state;
    for (const auto& candidate : m_states)
        if (candidate->Name() == name) state = candidate;
    if (!state) {
        Log::Warning("animation: \"" + GetName() + "\" has no state \"" + name + "\"; the current one goes on");
        return false;
    }
    m_current = state;
    m_playing = true;
    m_normalizedTime = 0.0f;
    // The new serial makes a FireEvents already under way give up the old state's remaining events
    // when a handler called Play.
    ++m_playSerial;
    state->Sample(GetGameObject(), 0.0f);
    // The stretch is the single point 0, so includeFrom must be true; Advance passes false and
    // does not fire these again.
    FireEvents(state, 0.0f, 0.0f, true);
    return true;
}

void Animator::Stop()
{
    m_playing = false;
    ++m_playSerial;
}

void Animator::SetDefaultState(std::string name)
{
    m_defaultState = std::move(name);
    if (!m_playing && IsActiveAndEnabled()) Play(m_defaultState);
}

void Animator::OnEnable()
{
    if (!m_defaultState.empty()) Play(m_defaultState);
}

bool Animator::FireEvents(const std::shared_ptr<const AnimationState>& state, float from, float to, bool includeFrom)
{
    const Handle<Animator> self(this);
    const std::uint64_t serial = m_playSerial;
    for (const auto& event : state->Events()) {
        if (event.time > to) break;
        if (event.time < from || (event.time == from && !includeFrom)) continue;
        event.handler(GetGameObject(), event.argument);
        // The handle is asked first, as m_playSerial cannot be read once the animator is gone.
        if (!self.IsAlive() || m_playSerial != serial || GetGameObject().IsDestroyRequested()) return false;
    }
    return true;
}

void Animator::Advance(float seconds)
{
    const std::shared_ptr<const AnimationState> state = m_current;   // a handler may replace it
    if (!state) return;
    const float length = state->Length();
    // Half a second of a 2 s state is a step of 0.25; a state of no length is passed in one step.
    const float step = length > 0.0f ? seconds / length : 1.0f;
    const float before = m_normalizedTime;
    if (!state->IsLooping()) {
        m_normalizedTime = std::fmin(1.0f, before + step);
        const bool ended = m_normalizedTime >= 1.0f;
        // Cleared before the handlers run: one that calls Play sets it again, and clearing it
        // afterwards would stop the new state.
        if (ended) m_playing = false;
        state->Sample(GetGameObject(), m_normalizedTime);
        FireEvents(state, before, m_normalizedTime, false);
        return;
    }
    if (length <= 0.0f) return;   // a looping state of no length has nowhere to go
    m_normalizedTime = before + step;
    // Tracks take the part within the pass: 2.25 is sampled at 0.25.
    state->Sample(GetGameObject(), m_normalizedTime - std::floor(m_normalizedTime));
    // Each pass fires its own events: the rest of the pass under way, every whole pass, then the start of the last.
    const int firstPass = static_cast<int>(std::floor(before));
    const int lastPass = static_cast<int>(std::floor(m_normalizedTime));
    float from = before - static_cast<float>(firstPass);
    int passes = 0;
    // From 0.75 to 2.25 this fires the events after 0.75 up to 1, those at 0, those after 0 up to
    // 1 and those at 0 again; the call below adds those after 0 up to 0.25. When the cap cuts the
    // loop short, that last call still runs.
    for (int pass = firstPass; pass < lastPass && passes < MostPassesPerFrame; ++pass, ++passes) {
        if (!FireEvents(state, from, 1.0f, false)) return;
        from = 0.0f;
        if (!FireEvents(state, 0.0f, 0.0f, true)) return;   // the next pass starts
    }
    FireEvents(state, from, m_normalizedTime - static_cast<float>(lastPass), false);
}
