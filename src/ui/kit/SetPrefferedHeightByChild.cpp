/*
 * Polls the child's height every update and passes it to the layout element when it differs from
 * the last one seen.
 */
#include "src/ui/kit/SetPrefferedHeightByChild.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

void SetPrefferedHeightByChild::Update()
{
    const RectTransform* child = m_childRectTransform.Get();
    if (!child) return;
    const float height = child->GetRect().height;
    // Skips needless writes to the layout; m_size starts at 0, so a child of zero height sets
    // nothing at first.
    if (height == m_size) return;
    m_size = height;
    if (LayoutElement* element = GetComponent<LayoutElement>()) element->SetPreferredHeight(height);
}
