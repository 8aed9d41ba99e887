#include "src/ui/kit/IphoneXExtraPixels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "src/services/ScreenToolWrapper.h"
#include "src/ui/kit/ScreenAspect.h"

void IphoneXExtraPixels::Awake()
{
    m_layoutElement = GetComponent<LayoutElement>();
    StartRoutine(MeasureCoroutine());
}

Routine IphoneXExtraPixels::MeasureCoroutine()
{
    co_await WaitFrame();
    if (!m_canvas.IsAlive()) m_canvas = ScreenAspect::NearestCanvasRect(GetGameObject());
    m_pixels = m_bottom ? ScreenToolWrapper::IphoneXExtraBottomPixels() : ScreenToolWrapper::IphoneXExtraPixels();
    const float screenHeight = static_cast<float>(Screen::Height());
    const RectTransform* canvas = m_canvas.Get();
    const float canvasHeight = canvas ? canvas->GetRect().height : 0.0f;
    Height = screenHeight > 0.0f ? m_pixels / screenHeight * canvasHeight * ScreenToolWrapper::Density() : 0.0f;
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
