#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class RectTransform;

// Sizes its layout element from the canvas: as wide (and, unless only the
// width, as high) as the canvas's short side less m_extends on each side, or
// with a height that follows the width plus m_extraHeight.
class ScreenLayoutElement : public Component {
public:
    Handle<RectTransform> m_canvas;
    float m_extends = 0.0f;
    bool m_onlyWidth = false;
    bool m_heightDependsOnWidth = false;
    float m_extraHeight = 0.0f;

protected:
    void Awake() override;
};
