/*
 * Derives the element's height from its width, in Start and again from a routine that waits a
 * frame. Update starts that routine and switches the component off, so it runs once per enabling.
 * Enabling the component again therefore measures again.
 */
#include "src/ui/kit/HeightDependsOnWidth.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

void HeightDependsOnWidth::UpdateHeight()
{
    if (!m_rectTransform.IsAlive()) m_rectTransform = dynamic_cast<RectTransform*>(&GetTransform());
    RectTransform* rect = m_rectTransform.Get();
    if (!rect) return;
    const float width = rect->GetRect().width;
    m_width = width;
    // A width of 220 gives 100 with WidthMinus20Div2 and 220 with Equal.
    const float height = m_dependType == DependType::WidthMinus20Div2 ? (width - 20.0f) / 2.0f : width;
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
    if (LayoutElement* element = GetComponent<LayoutElement>()) {
        element->SetPreferredHeight(height);
        element->SetMinHeight(height);
    }
}

void HeightDependsOnWidth::Start() { UpdateHeight(); }

void HeightDependsOnWidth::Update()
{
    // The routine outlives the component's own switch-off.
    StartRoutine(LaterCoroutine());
    SetEnabled(false);
}

Routine HeightDependsOnWidth::LaterCoroutine()
{
    co_await WaitFrame();
    UpdateHeight();
}
