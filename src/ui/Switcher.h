#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/routine/Routine.h"

class Image;
class RectTransform;

// An on/off switch: a knob that slides between -m_switchDelta (off) and
// m_switchDelta (on) in 0.1 s, and a track that turns to the on or off
// colour as the knob passes the middle.
class Switcher : public Component {
public:
    static constexpr float SlideSeconds = 0.1f;

    // What the template hands the switch: the knob, the track, how far the
    // knob travels from the middle, and the track's colours.
    struct Parts {
        RectTransform* pointer = nullptr;
        Image* background = nullptr;
        float switchDelta = 100.0f;
        Color onColor{0.0f, 1.0f, 0.0f, 1.0f};
        Color offColor{0.5f, 0.5f, 0.5f, 1.0f};
    };
    void SetParts(const Parts& parts);

    bool Value = false;

    // Shows the value: at once when fast, else by a slide; a value already
    // shown is left alone unless fast.
    void UpdateState(bool value, bool fast);

    RectTransform* GetPointer() const { return m_pointer.Get(); }
    Image* GetBackground() const { return m_background.Get(); }
    float GetSwitchDelta() const { return m_switchDelta; }
    Color GetOnColor() const { return m_onColor; }
    Color GetOffColor() const { return m_offColor; }

private:
    Routine SlideCoroutine();
    void PaintTrack(bool on);
    float KnobX() const;
    void SetKnobX(float x);

    float m_switchDelta = 100.0f;
    Handle<RectTransform> m_pointer;
    Handle<Image> m_background;
    Color m_onColor{0.0f, 1.0f, 0.0f, 1.0f};
    Color m_offColor{0.5f, 0.5f, 0.5f, 1.0f};
};
