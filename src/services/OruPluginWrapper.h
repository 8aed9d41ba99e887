#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "src/services/AdvertisingTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The advertising plug-in's wrapper. No advertising network is behind it: it
// shows nothing and gives fixed answers, on which its callers' branches depend
// (test group 3, banner strategy Undefined, banner at the top, no interstitial
// or rewarded video ever shown). It lives on a persistent object for the run.
class OruPluginWrapper : public Component {
public:
    // The wrapper; the first use without one makes the persistent "AdsManager" object.
    static OruPluginWrapper* Instance();
    static bool HasInstance() { return s_instance.IsAlive(); }

    static bool IsAdShown() { return false; }
    static ABTestGroup GetAbTestGroup();
    static std::string GetAbTestGroupStr() { return {}; }
    static BannerStrategy GetBannerStrategy();
    static std::string GetBannerStrategyStr() { return "bottom"; }
    static BannerPosition GetBannerPosition() { return BannerPosition::Top; }
    static int GetInterTimeout() { return 10; }
    static int CheckPlacement(const std::string& /*placement*/, const std::string& /*filter*/) { return -1; }
    static bool ShowInter(const std::string& /*placement*/, const std::string& /*filter*/) { return true; }
    // Keeps the callback; no video plays, so it is never called.
    static void ShowRewardedVideo(const std::string& place, std::function<void(bool)> callback);

    static void ShowInterOrRate(const std::string& /*placement*/) {}
    static void ShowRate(const std::string& /*placement*/) {}
    static void ShowBanner(const std::string& /*place*/) {}
    static void HideBanner(const std::string& /*place*/) {}
    static void DisableAds() {}
    static void EnableInterCaching() {}
    static void EnableLogging(bool /*enabled*/) {}
    static void StartRewardedCaching() {}
    static void RequestBanner() {}
    static void RequestInterstitial() {}
    static void RequestNativeExpressAdView() {}
    static void RequestRewardBasedVideo() {}
    static void ShowInterstitial() {}
    static void SetActiveScreen(const std::string& /*screenName*/) {}
    static void SetDefaultAbTestGroup(ABTestGroup /*group*/) {}
    static void SetDefaultBannerStrategy() {}
    static void UpdateSoundState() {}
    static void Log(const std::string& /*text*/) {}
    static void ResetCounters();
    static std::string GroupToString(ABTestGroup group);

    // The plug-in's notifications. No network sends them; they keep the counters.
    void HandleBannerOpened() { ++BannersCount; }
    void HandleBannerClicked() { ++BannerClicksCount; }
    void HandleInterstitialOpened();
    void HandleAdClicked() { ++InterClicksCount; }
    void HandleRewardedVideoAvailability() { OnVideoAvailabilityChanged.Invoke(); }

    // Answers a plug-in would give instead of the fixed ones, so the callers'
    // other branches (a group that comes late, a defined strategy) can be tried.
    struct Answers {
        std::optional<ABTestGroup> group;
        std::optional<BannerStrategy> strategy;
    };
    static void SetAnswersForTesting(Answers answers) { s_answers = answers; }

    Event<> OnVideoAvailabilityChanged;
    std::function<void(bool)> m_rewardedCallback;
    bool m_inited = false;
    std::int32_t BannersCount = 0;
    std::int32_t BannerClicksCount = 0;
    std::int32_t IntersCount = 0;
    std::int32_t InterClicksCount = 0;

protected:
    void Awake() override;

private:
    static inline Handle<OruPluginWrapper> s_instance;
    static inline Answers s_answers;
};
