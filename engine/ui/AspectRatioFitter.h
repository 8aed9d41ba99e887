#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/ILayoutElement.h"

// Keeps its rectangle at a width / height ratio: one side follows the other, or
// the rectangle fits inside (or covers) its parent, centred on the anchors.
class AspectRatioFitter : public Component, public ILayoutSelfController {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode GetAspectMode() const { return m_aspectMode; }
    void SetAspectMode(AspectMode mode);
    float GetAspectRatio() const { return m_aspectRatio; }
    void SetAspectRatio(float ratio);

    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}
    void SetDirty();

protected:
    void OnEnable() override { SetDirty(); }
    void Update() override;   // follows size changes of its own and its parent's rectangle

private:
    void UpdateRect();

    AspectMode m_aspectMode = AspectMode::None;
    float m_aspectRatio = 1.0f;
    Vector2 m_seenSize{-1.0f, -1.0f};
    Vector2 m_seenParentSize{-1.0f, -1.0f};
};
