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

    float m_switchDelta = 100.0f;
    Handle<RectTransform> m_pointer;
    Handle<Image> m_background;
    Color m_onColor{0.0f, 1.0f, 0.0f, 1.0f};
    Color m_offColor{0.5f, 0.5f, 0.5f, 1.0f};
    bool Value = false;

    // Shows the value: at once when fast, else by a slide; a value already
    // shown is left alone unless fast.
    void UpdateState(bool value, bool fast);

private:
    Routine SlideCoroutine();
    void PaintTrack(bool on);
    float KnobX() const;
    void SetKnobX(float x);
};
