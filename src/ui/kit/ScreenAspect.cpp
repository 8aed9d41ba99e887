/*
 * Gives the adaptive components one measure of the screen's shape and shared helpers for finding
 * the canvas rectangle and sizing elements.
 */
#include "src/ui/kit/ScreenAspect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

float ScreenAspect::Aspect()
{
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    const float shortSide = std::min(width, height);
    // Orientation does not matter: 1920x1080 and 1080x1920 both give about 1.78.
    return shortSide > 0.0f ? std::max(width, height) / shortSide : 1.0f;
}

RectTransform* ScreenAspect::NearestCanvasRect(const GameObject& object)
{
    Canvas* canvas = Canvas::FindFor(object);
    // Null when no canvas is found or its transform is not a RectTransform, so callers must check.
    return canvas ? dynamic_cast<RectTransform*>(&canvas->GetTransform()) : nullptr;
}

void ScreenAspect::SetSize(RectTransform& rect, float width, float height)
{
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
}
