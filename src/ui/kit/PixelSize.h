#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class RectTransform;

// A square element of a physical size: m_pixels scaled by the screen's
// density and the canvas's proportions, set one frame after it is created.
class PixelSize : public Component {
public:
    Handle<RectTransform> m_canvas;   // the nearest canvas when the template leaves it
    float m_pixels = 0.0f;

protected:
    void Awake() override;

private:
    Routine SizeCoroutine();
};
