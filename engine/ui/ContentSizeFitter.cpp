/*
 * Resizes the object's own rectangle, one axis at a time, to a size read from LayoutUtility. The
 * setters only record a mode and mark the layout for rebuild; the rectangle itself changes in Fit,
 * which the two SetLayout overrides call with axis 0 or 1.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

void ContentSizeFitter::SetHorizontalFit(FitMode mode)
{
    if (m_horizontalFit == mode) return;
    m_horizontalFit = mode;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode)
{
    if (m_verticalFit == mode) return;
    m_verticalFit = mode;
    SetDirty();
}

void ContentSizeFitter::SetDirty()
{
    if (GetGameObject().IsActiveInHierarchy()) LayoutRebuilder::MarkLayoutForRebuild(EnsureRectTransform(GetGameObject()));
}

void ContentSizeFitter::Fit(int axis)
{
    const FitMode mode = axis == 0 ? m_horizontalFit : m_verticalFit;
    // Returns before anything is written, so an unconstrained axis keeps the size it was given
    // elsewhere.
    if (mode == FitMode::Unconstrained) return;
    RectTransform& rect = EnsureRectTransform(GetGameObject());
    const auto along = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, along)
                                                : LayoutUtility::GetPreferredSize(rect, along);
    rect.SetSizeWithCurrentAnchors(along, size);
}
