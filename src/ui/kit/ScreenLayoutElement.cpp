/*
 * Finds the nearest canvas in Awake and derives the layout element's minimum and preferred sizes
 * from it, once.
 */
#include "src/ui/kit/ScreenLayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/kit/ScreenAspect.h"

#include <algorithm>

void ScreenLayoutElement::Awake()
{
    m_canvas = ScreenAspect::NearestCanvasRect(GetGameObject());
    const RectTransform* canvas = m_canvas.Get();
    LayoutElement* element = GetComponent<LayoutElement>();
    if (!canvas || !element) return;
    const Rect rect = canvas->GetRect();
    // A 1080x1920 canvas with m_extends 40 gives 1000.
    const float side = std::min(rect.width, rect.height) - 2.0f * m_extends;
    element->SetPreferredWidth(side);
    element->SetMinWidth(side);
    if (m_onlyWidth) return;
    element->SetPreferredHeight(side);
    element->SetMinHeight(side);
    if (m_heightDependsOnWidth) {
        // Replaces the square height set just above, using the minimum width already stored: 1000
        // with m_extraHeight 100 gives 1100. m_onlyWidth returns earlier and so wins over this
        // flag.
        element->SetMinHeight(element->GetMinWidth() + m_extraHeight);
        element->SetPreferredHeight(element->GetMinHeight());
    }
}
