/*
 * Turns a safe-area inset into the height of a spacer, one frame after waking. The inset's share
 * of the screen height is applied to the canvas height and multiplied by the density. The result
 * goes to the object's rectangle and, if there is one, to its LayoutElement.
 */
#include "src/ui/kit/IphoneXExtraPixels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/device/Device.h"
#include "engine/device/ScreenInfo.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "src/core/ScreenDensity.h"
#include "src/ui/kit/ScreenAspect.h"

void IphoneXExtraPixels::Awake()
{
    m_layoutElement = GetComponent<LayoutElement>();
    StartRoutine(MeasureCoroutine());
}

Routine IphoneXExtraPixels::MeasureCoroutine()
{
    co_await WaitFrame();
    // A canvas wired in beforehand is kept; the search is for an unset or dead handle.
    if (!m_canvas.IsAlive()) m_canvas = ScreenAspect::NearestCanvasRect(GetGameObject());
    // The safe-area insets and density ScreenToolWrapper reports, read from the device layer.
    const SafeAreaInsets insets = Device::Screen().Insets();
    m_pixels = m_bottom ? insets.bottom : insets.top;
    const float screenHeight = static_cast<float>(Screen::Height());
    const RectTransform* canvas = m_canvas.Get();
    const float canvasHeight = canvas ? canvas->GetRect().height : 0.0f;
    // An inset of 100 on a 2000-pixel screen with a 1000-unit canvas and density 1 gives 50.
    // Without a canvas the height is 0.
    Height = screenHeight > 0.0f ? m_pixels / screenHeight * canvasHeight * ScreenDensity::Scale() : 0.0f;
    m_sizeDelta = {0.0f, Height};
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    LayoutElement* element = m_layoutElement.Get();
    const float height = m_pixels != 0.0f ? Height : 0.0f;
    if (rect) rect->SetSizeDelta(m_pixels != 0.0f ? m_sizeDelta : Vector2{});
    if (element) {
        element->SetPreferredHeight(height);
        element->SetMinHeight(height);
    }
}
