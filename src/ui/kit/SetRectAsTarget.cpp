/*
 * Copies the target's size and centre once, in Start, so later changes to the target are not
 * followed.
 */
#include "src/ui/kit/SetRectAsTarget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/kit/ScreenAspect.h"

void SetRectAsTarget::Start()
{
    const RectTransform* target = m_target.Get();
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (!target || !rect) return;
    const Rect targetRect = target->GetRect();
    ScreenAspect::SetSize(*rect, targetRect.width, targetRect.height);
    // This is the centre of the target's rectangle, not the target's own anchored position.
    rect->SetAnchoredPosition(targetRect.Center());
}
