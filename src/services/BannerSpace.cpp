/*
 * Works out a banner's height in canvas units once the test group is known, then settles whether
 * the object stays active. Awake starts the coroutine, which waits, measures and ends in
 * UpdateVisibility. That either switches the object off or keeps it with no size.
 */
#include "src/services/BannerSpace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "src/core/MySystemInfo.h"
#include "src/services/AdsWrapper.h"
#include "src/services/OruPluginWrapper.h"
#include "src/services/ScreenToolWrapper.h"

#include <algorithm>

namespace {
constexpr float TabletBannerPixels = 92.0f;
constexpr float PhoneBannerPixels = 52.0f;
}  // namespace

void BannerSpace::Awake()
{
    StartRoutine(SetUpCoroutine());
    m_layoutElement = GetComponent<LayoutElement>();
    m_pixels = MySystemInfo::IsTablet() ? TabletBannerPixels : PhoneBannerPixels;
}

Routine BannerSpace::SetUpCoroutine()
{
    // This wait lets Awake finish: m_layoutElement and m_pixels are assigned after StartRoutine.
    co_await WaitFrame();
    while (OruPluginWrapper::GetAbTestGroup() == ABTestGroup::Undefined) co_await WaitFrame();
    // A canvas that is already set is kept; otherwise one is looked up among the parents.
    if (!m_canvas.IsAlive())
        if (Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>()) m_canvas = &canvas->GetRectTransform();
    const float screenHeight = static_cast<float>(Screen::Height());
    const RectTransform* canvas = m_canvas.Get();
    const float canvasHeight = canvas ? canvas->GetRect().height : 0.0f;
    // The share of the screen, scaled to the canvas and the density: 52 pixels on a 1920 screen
    // with a 1280 canvas and density 2 give about 69.3. A screen height of 0 or no canvas gives 0.
    Height = screenHeight > 0.0f ? m_pixels / screenHeight * canvasHeight * ScreenToolWrapper::Density() : 0.0f;
    m_sizeDelta = {0.0f, Height};
    UpdateVisibility();
}

void BannerSpace::UpdateVisibility()
{
    Log::Info("TryUpdateVisibility");
    AdsWrapper* ads = AdsWrapper::Instance();
    if (OruPluginWrapper::GetAbTestGroup() == ABTestGroup::Undefined || !ads) return;
    const BannerStrategy strategy = ads->GetBannerStrategy();
    Log::Info("UpdateVisibility: " + ToString(strategy) + ";" + ToString(ads->GetBannerPosition()));
    if (std::find(m_bannerStrategies.begin(), m_bannerStrategies.end(), strategy) == m_bannerStrategies.end()) {
        // Switches off the whole object, and nothing here switches it on again.
        GetGameObject().SetActive(false);
        return;
    }
    if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform())) rect->SetSizeDelta({});
    if (LayoutElement* element = m_layoutElement.Get()) {
        // Both heights go to 0, since either one could make a layout group reserve room.
        element->SetPreferredHeight(0.0f);
        element->SetMinHeight(0.0f);
    }
}
