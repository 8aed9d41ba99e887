#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class GameObject;

// A value at a point of a state's normalised time: 0 is the start, 1 the end.
template <typename T>
struct Keyframe {
    float time = 0.0f;
    T value{};
};

// One named state of an Animator: tracks that set values (positions, scales,
// colours, alphas) through setter callbacks, keyed by keyframes over
// normalised time and interpolated linearly between them, and events that fire
// as time passes their point, with or without an integer argument. Setters and
// handlers are handed the animated object, so one state can serve many
// objects. A value type: copy it freely.
class AnimationState {
public:
    AnimationState(std::string name, float lengthSeconds, bool loop = false);

    // T needs a + (b - a) * t (floats, vectors, colours). Before the first key
    // the track holds the first value, after the last key the last one.
    template <typename T>
    AnimationState& AddTrack(std::vector<Keyframe<T>> keys, std::function<void(GameObject&, const T&)> setter);
    AnimationState& AddEvent(float normalizedTime, std::function<void(GameObject&)> handler);
    AnimationState& AddEvent(float normalizedTime, std::function<void(GameObject&, int)> handler, int argument);

    const std::string& Name() const { return m_name; }
    float Length() const { return m_length; }
    bool IsLooping() const { return m_loop; }

    // Every track's value at the normalised time, clamped to [0, 1].
    void Sample(GameObject& target, float normalizedTime) const;

    struct FiredEvent {
        float time = 0.0f;
        std::function<void(GameObject&, int)> handler;
        int argument = 0;
    };
    // Sorted by time; events at the same time keep the order they were added in.
    const std::vector<FiredEvent>& Events() const { return m_events; }

private:
    template <typename T>
    static T Evaluate(const std::vector<Keyframe<T>>& keys, float time);

    std::string m_name;
    float m_length = 0.0f;
    bool m_loop = false;
    std::vector<std::function<void(GameObject&, float)>> m_tracks;
    std::vector<FiredEvent> m_events;
};

template <typename T>
T AnimationState::Evaluate(const std::vector<Keyframe<T>>& keys, float time)
{
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Keyframe<T>& key) { return t < key.time; });
    const Keyframe<T>& a = *(after - 1);
    const Keyframe<T>& b = *after;
    const float span = b.time - a.time;
    const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * t;
}

template <typename T>
AnimationState& AnimationState::AddTrack(std::vector<Keyframe<T>> keys, std::function<void(GameObject&, const T&)> setter)
{
    if (keys.empty() || !setter) return *this;
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe<T>& a, const Keyframe<T>& b) { return a.time < b.time; });
    m_tracks.push_back([keys = std::move(keys), setter = std::move(setter)](GameObject& target, float time) {
        setter(target, Evaluate(keys, time));
    });
    return *this;
}
