/*
 * Builds a state's sorted event list and applies its tracks to a target at a given time.
 */
#include "engine/core/Animation.h"

AnimationState::AnimationState(std::string name, float lengthSeconds, bool loop)
    : m_name(std::move(name)), m_length(lengthSeconds > 0.0f ? lengthSeconds : 0.0f), m_loop(loop)
{
}

AnimationState& AnimationState::AddEvent(float normalizedTime, std::function<void(GameObject&)> handler)
{
    if (!handler) return *this;
    // The plain handler is wrapped to drop the argument, so one list holds both kinds.
    return AddEvent(normalizedTime, [handler = std::move(handler)](GameObject& target, int) { handler(target); }, 0);
}

AnimationState& AnimationState::AddEvent(float normalizedTime, std::function<void(GameObject&, int)> handler, int argument)
{
    if (!handler) return *this;
    const float time = std::clamp(normalizedTime, 0.0f, 1.0f);
    // upper_bound finds the place after equal times: adding 0.5 to events at 0.2, 0.5 and 0.9 puts
    // it third, behind the older 0.5.
    const auto place = std::upper_bound(m_events.begin(), m_events.end(), time,
                                        [](float t, const FiredEvent& e) { return t < e.time; });
    m_events.insert(place, FiredEvent{time, std::move(handler), argument});
    return *this;
}

void AnimationState::Sample(GameObject& target, float normalizedTime) const
{
    const float time = std::clamp(normalizedTime, 0.0f, 1.0f);
    for (const auto& track : m_tracks) track(target, time);
}
