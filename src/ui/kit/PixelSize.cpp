/*
 * Sizes the element as a square one frame after waking, and leaves it alone without a canvas of
 * positive size.
 */
#include "src/ui/kit/PixelSize.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/core/ScreenDensity.h"
#include "src/ui/kit/ScreenAspect.h"

namespace {
constexpr float SixteenByNine = 1.777778f;
}  // namespace

void PixelSize::Awake() { StartRoutine(SizeCoroutine()); }

Routine PixelSize::SizeCoroutine()
{
    co_await WaitFrame();
    if (!m_canvas.IsAlive()) m_canvas = ScreenAspect::NearestCanvasRect(GetGameObject());
    const RectTransform* canvas = m_canvas.Get();
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (!canvas || !rect) co_return;
    const Rect canvasRect = canvas->GetRect();
    if (canvasRect.width <= 0.0f || canvasRect.height <= 0.0f) co_return;
    // A canvas 1.777778 times as high as it is wide makes the last factor 1; on a square canvas
    // the element comes out 1.777778 times larger.
    const float size = m_pixels * ScreenDensity::DotsPerInch() * SixteenByNine / (canvasRect.height / canvasRect.width);
    ScreenAspect::SetSize(*rect, size, size);
}
