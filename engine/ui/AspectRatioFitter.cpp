/*
 * Resizes a rectangle so that width divided by height matches a ratio. Setters and enabling go
 * through SetDirty, which applies the mode only while the component is active; Update catches size
 * changes made elsewhere by comparing with the sizes that UpdateRect last recorded.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {
Vector2 SizeOf(const RectTransform* rect)
{
    // A rectangle without a parent rectangle gets the default size, so Update can compare it like
    // any other.
    if (!rect) return {};
    const Rect r = rect->GetRect();
    return {r.width, r.height};
}
}  // namespace

void AspectRatioFitter::SetAspectMode(AspectMode mode)
{
    if (m_aspectMode == mode) return;
    m_aspectMode = mode;
    SetDirty();
}

void AspectRatioFitter::SetAspectRatio(float ratio)
{
    if (m_aspectRatio == ratio) return;
    m_aspectRatio = ratio;
    SetDirty();
}

void AspectRatioFitter::SetDirty()
{
    if (IsActiveAndEnabled()) UpdateRect();
}

void AspectRatioFitter::Update()
{
    const RectTransform& rect = EnsureRectTransform(GetGameObject());
    if (SizeOf(&rect) != m_seenSize || SizeOf(rect.GetParentRectTransform()) != m_seenParentSize) UpdateRect();
}

void AspectRatioFitter::UpdateRect()
{
    RectTransform& rect = EnsureRectTransform(GetGameObject());
    const float ratio = m_aspectRatio > 0.0f ? m_aspectRatio : 1.0f;   // a zero ratio would divide by zero
    const Vector2 parentSize = SizeOf(rect.GetParentRectTransform());
    switch (m_aspectMode) {
    case AspectMode::None: break;
    case AspectMode::WidthControlsHeight:
        // Width 200 at ratio 2 gives height 100.
        rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect.GetRect().width / ratio);
        break;
    case AspectMode::HeightControlsWidth:
        rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect.GetRect().height * ratio);
        break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        // With the anchors stretched over the parent, the size delta is the difference from the
        // parent's size, and the axis left at 0 matches the parent.
        rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect.SetAnchoredPosition({});
        Vector2 sizeDelta{};
        // Fitting keeps the side that runs out first; enveloping the other one.
        if ((parentSize.y * ratio < parentSize.x) != (m_aspectMode == AspectMode::FitInParent)) {
            // Fitting ratio 2 into a 100 x 100 parent comes here: 100 / 2 - 100 = -50, so the
            // result is 100 x 50.
            sizeDelta.y = parentSize.x / ratio - parentSize.y;
        } else {
            // Enveloping the same parent comes here: 100 * 2 - 100 = 100, so the result is 200 x
            // 100.
            sizeDelta.x = parentSize.y * ratio - parentSize.x;
        }
        rect.SetSizeDelta(sizeDelta);
        break;
    }
    }
    // Read back after the change, so that Update does not take this resize for a new one.
    m_seenSize = SizeOf(&rect);
    m_seenParentSize = parentSize;
}
