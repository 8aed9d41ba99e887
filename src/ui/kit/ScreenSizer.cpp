/*
 * Computes a width and height from the nearest canvas in Awake, applies both, then centres the
 * anchored x.
 */
#include "src/ui/kit/ScreenSizer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/kit/ScreenAspect.h"

#include <algorithm>

namespace {
constexpr float WideTabletAspect = 1.55f;
constexpr float Unset = -1.0f;
}  // namespace

void ScreenSizer::Awake()
{
    m_canvas = ScreenAspect::NearestCanvasRect(GetGameObject());
    const RectTransform* canvas = m_canvas.Get();
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (!canvas || !rect) return;
    const Rect canvasRect = canvas->GetRect();
    const float side = std::min(canvasRect.width, canvasRect.height);
    float height = canvasRect.height;
    if (m_onlyWidth) {
        height = rect->GetRect().height;
    } else if (m_heightDependsOnWidth) {
        // The replacement counts unless it is exactly -1, so 0 is a real value meaning no extra
        // height.
        const bool tabletExtra = ScreenAspect::Aspect() < WideTabletAspect && m_extraHeight3x4 != Unset;
        // Starts from the full short side, before m_extends is taken off: side 1000, m_extends 20
        // and an extra 100 give 960 by 1100.
        height = side + (tabletExtra ? m_extraHeight3x4 : m_extraHeight);
    }
    ScreenAspect::SetSize(*rect, side - 2.0f * m_extends, height);
    // Zeroes x and keeps the y the element had.
    rect->SetAnchoredPosition({0.0f, rect->GetAnchoredPosition().y});
}
