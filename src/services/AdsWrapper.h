#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "src/services/AdvertisingTypes.h"

#include <cstdint>
#include <functional>
#include <string>

// The advertising facade the screens call. The app shows no advertising:
// every request is answered with no advertisement, and the banner state never
// changes while the plug-in's strategy is Undefined, which it always is.
class AdsWrapper : public Component {
public:
    // The registered facade; nullptr before one is created.
    static AdsWrapper* Instance() { return s_instance.Get(); }

    // Start-up: makes the plug-in wrapper and relays its video notice.
    void Init();
    bool ShowInter(const std::string& placement);   // false: nothing is shown
    void ShowInterOrRate(const std::string& placement);
    void RequestVideo() {}
    // Hides the banner of the game screen or of the menus, whichever is open.
    void OnWorkbookUnload();
    void OpenedWindowsCountChangedHandler() { UpdateBannerState(); }
    void ShowBanner(const std::string& place);
    void HideBanner(const std::string& place);
    // Never called: a rewarded video is asked for and never plays.
    void ShowVideo(const std::string& place, std::function<void(bool)> callback);

    BannerStrategy GetBannerStrategy() const;
    BannerPosition GetBannerPosition() const;
    bool GetBannerEnabled() const { return BannerEnabled; }
    std::int32_t GetBannersCount() const;
    std::int32_t GetBannerClicksCount() const;
    std::int32_t GetIntersCount() const;
    std::int32_t GetInterClicksCount() const;

    // With the strategy Undefined nothing changes, is raised or is logged.
    void UpdateBannerState();
    void UpdateBannerStateT() { UpdateBannerState(); }
    // How often the banner state was looked at (tests read it: it changes nothing else).
    int BannerStateChecks() const { return m_bannerStateChecks; }

    std::string unitBanner, unitInterstitial, unitRewardedVideo, unitNativeAdvanced, appId;
    Event<> OnBannerEnableChanged;
    Event<> OnVideoAvailabilityChanged;
    float m_interstitialDelay = 0.0f;
    bool BannerEnabled = false;
    // The last place the banner was told to hide (the game screen or the menus).
    const std::string& LastHiddenBannerPlace() const { return m_lastHiddenPlace; }

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    // Looks at the banner state again 1 and 6 seconds after a scene has loaded.
    Routine SceneLoadedCoroutine();

    static inline Handle<AdsWrapper> s_instance;
    std::string m_lastHiddenPlace;
    int m_videoRelay = 0;
    int m_sceneLoadedToken = 0;
    int m_bannerStateChecks = 0;
};

// A native-ad placement nobody shows.
class NativeAdsWrapper : public Component {
public:
    static inline Handle<NativeAdsWrapper> Instance;
    static inline std::string placementId = "native-placement";

protected:
    void Awake() override { Instance = this; }
};
