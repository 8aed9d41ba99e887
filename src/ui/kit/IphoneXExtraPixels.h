#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class LayoutElement;
class RectTransform;

// A spacer as high as the display notch (or, with m_bottom, the home bar),
// in canvas units; nothing high where the screen has none. It measures one
// frame after it is created, once the canvas has its size.
class IphoneXExtraPixels : public Component {
public:
    Vector2 m_sizeDelta{};
    Handle<RectTransform> m_canvas;   // the nearest canvas when the template leaves it
    Handle<LayoutElement> m_layoutElement;
    float m_pixels = 0.0f;
    bool m_bottom = false;
    float Height = 0.0f;

protected:
    void Awake() override;

private:
    Routine MeasureCoroutine();
};
