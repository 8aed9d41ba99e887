/*
 * Copies the rectangle's height into its width and into its LayoutElement, if it has one. Start
 * does so once; Update compares the height with the stored m_height, repeats the copy at the first
 * difference and then disables the component, which ends its own watching.
 */
#include "src/ui/kit/WidthDependsOnHeight.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

void WidthDependsOnHeight::UpdateWidth()
{
    if (!m_rectTransform.IsAlive()) m_rectTransform = dynamic_cast<RectTransform*>(&GetTransform());
    RectTransform* rect = m_rectTransform.Get();
    if (!rect) return;
    const float height = rect->GetRect().height;
    m_height = height;
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, height);
    if (LayoutElement* element = GetComponent<LayoutElement>()) {
        element->SetPreferredWidth(height);
        element->SetMinWidth(height);
    }
}

void WidthDependsOnHeight::Start() { UpdateWidth(); }

void WidthDependsOnHeight::Update()
{
    const RectTransform* rect = m_rectTransform.Get();
    if (!rect || rect->GetRect().height == m_height) return;
    UpdateWidth();
    SetEnabled(false);
}
