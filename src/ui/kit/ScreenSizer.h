#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class RectTransform;

// Sizes its rectangle from the canvas: as wide as the canvas's short side less
// m_extends on each side; as high as the canvas, as it is (m_onlyWidth), or
// the short side plus an extra height that near-4:3 screens may replace.
class ScreenSizer : public Component {
public:
    Handle<RectTransform> m_canvas;
    float m_extends = 0.0f;
    bool m_onlyWidth = false;
    bool m_heightDependsOnWidth = false;
    float m_extraHeight = 0.0f;
    float m_extraHeight3x4 = -1.0f;   // -1: none, m_extraHeight serves

protected:
    void Awake() override;
};
