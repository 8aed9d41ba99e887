/*
 * Passes the screens' advertising calls on to OruPluginWrapper and looks at the banner state again
 * after scene loads, on resume and when asked. Awake registers the instance and subscribes to
 * scene loads, while Init adds a second subscription that relays the plug-in's video notice.
 * OnDestroy takes both back.
 */
#include "src/services/AdsWrapper.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "src/services/OruPluginWrapper.h"

namespace {
constexpr float FirstRecheckSeconds = 1.0f;
// Counted from the end of the first wait, so the second look comes 1 + 5 = 6 seconds after the
// load.
constexpr float SecondRecheckSeconds = 5.0f;
}  // namespace

void AdsWrapper::Awake()
{
    s_instance = this;
    // The callback holds a handle instead of the bare pointer, so it can find out that the facade
    // is gone.
    Handle<AdsWrapper> self = this;
    m_sceneLoadedToken = SceneManager::sceneLoaded.Subscribe([self](const std::string&) {
        AdsWrapper* ads = self.Get();
        // An inactive facade skips both looks for this scene; nothing here queues them for later.
        if (ads && ads->GetGameObject().IsActiveInHierarchy()) ads->StartRoutine(ads->SceneLoadedCoroutine());
    });
}

Routine AdsWrapper::SceneLoadedCoroutine()
{
    co_await WaitSeconds(FirstRecheckSeconds);
    UpdateBannerState();
    co_await WaitSeconds(SecondRecheckSeconds);
    UpdateBannerStateT();
}

void AdsWrapper::Init()
{
    OruPluginWrapper* plugin = OruPluginWrapper::Instance();
    // 0 means not subscribed, so calling Init twice does not relay each notice twice. The callback
    // captures this directly, so it relies on OnDestroy to unsubscribe.
    if (m_videoRelay == 0)
        m_videoRelay = plugin->OnVideoAvailabilityChanged.Subscribe([this] { OnVideoAvailabilityChanged.Invoke(); });
}

bool AdsWrapper::ShowInter(const std::string& /*placement*/) { return false; }

void AdsWrapper::ShowInterOrRate(const std::string& placement) { OruPluginWrapper::ShowRate(placement); }

void AdsWrapper::OnWorkbookUnload()
{
    const std::string& scene = SceneManager::ActiveSceneName();
    // The 2D name must match exactly, while the 3D one may be part of a longer name: "3DScene_1"
    // counts as the game, "2DScene_1" as the menus.
    const bool inGame = scene == "2DScene" || scene.find("3DScene") != std::string::npos;
    HideBanner(inGame ? "gameScreen" : "menuScreen");
}

void AdsWrapper::ShowBanner(const std::string& place) { OruPluginWrapper::ShowBanner(place); }

void AdsWrapper::HideBanner(const std::string& place)
{
    m_lastHiddenPlace = place;
    OruPluginWrapper::HideBanner(place);
}

void AdsWrapper::ShowVideo(const std::string& place, std::function<void(bool)> callback)
{
    OruPluginWrapper::ShowRewardedVideo(place, std::move(callback));
    // Only these two places refresh the delay, and only after the request has gone out; other
    // places leave the old value. The log line drops any fraction.
    if (place == "image" || place == "photo") {
        m_interstitialDelay = static_cast<float>(OruPluginWrapper::GetInterTimeout());
        Log::Info("m_interstitialDelay: " + std::to_string(static_cast<int>(m_interstitialDelay)));
    }
}

BannerStrategy AdsWrapper::GetBannerStrategy() const { return OruPluginWrapper::GetBannerStrategy(); }
BannerPosition AdsWrapper::GetBannerPosition() const { return OruPluginWrapper::GetBannerPosition(); }
std::int32_t AdsWrapper::GetBannersCount() const { return OruPluginWrapper::Instance()->BannersCount; }
std::int32_t AdsWrapper::GetBannerClicksCount() const { return OruPluginWrapper::Instance()->BannerClicksCount; }
std::int32_t AdsWrapper::GetIntersCount() const { return OruPluginWrapper::Instance()->IntersCount; }
std::int32_t AdsWrapper::GetInterClicksCount() const { return OruPluginWrapper::Instance()->InterClicksCount; }

void AdsWrapper::UpdateBannerState()
{
    // Counted before the strategy is tested, so a look that changes nothing still counts.
    ++m_bannerStateChecks;
    if (GetBannerStrategy() == BannerStrategy::Undefined) return;
    // A defined strategy would show or hide the banner here; no plug-in gives one.
}

void AdsWrapper::OnApplicationPause(bool paused)
{
    if (!paused) UpdateBannerState();
}

void AdsWrapper::OnDestroy()
{
    SceneManager::sceneLoaded.Unsubscribe(m_sceneLoadedToken);
    // The plug-in wrapper outlives scenes; it must not call back into a facade that is gone.
    if (m_videoRelay != 0 && OruPluginWrapper::HasInstance())
        OruPluginWrapper::Instance()->OnVideoAvailabilityChanged.Unsubscribe(m_videoRelay);
    m_videoRelay = 0;
}
