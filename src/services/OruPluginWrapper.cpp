/*
 * Finds or makes the one wrapper, answers the test group and banner strategy, and counts
 * interstitials. The answers come from s_answers when a value is set there and from fixed defaults
 * otherwise. Interstitials are counted twice: in a member that lasts as long as the component, and
 * in AppData, whose total decides the first-week event. The class has a Log method of its own, so
 * the engine's logger must be written ::Log here.
 */
#include "src/services/OruPluginWrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/AppData.h"
#include "src/core/DateText.h"
#include "src/core/StoredCounter.h"
#include "src/services/AnalyticsManager.h"

namespace {
constexpr int FirstWeekIntersLimit = 16;
constexpr double FirstWeekDays = 7.0;
}  // namespace

OruPluginWrapper* OruPluginWrapper::Instance()
{
    if (OruPluginWrapper* live = s_instance.Get()) return live;
    GameObject* host = GameObject::Create("AdsManager");
    GameObject::DontDestroyOnLoad(host);
    OruPluginWrapper* wrapper = host->AddComponent<OruPluginWrapper>();
    s_instance = wrapper;   // also set by Awake; set here for an object that wakes later
    return wrapper;
}

void OruPluginWrapper::Awake()
{
    // A wrapper that wakes while another is registered does not take over the handle, though its
    // object is made persistent as well.
    if (!s_instance.IsAlive()) s_instance = this;
    GameObject::DontDestroyOnLoad(&GetGameObject());
}

ABTestGroup OruPluginWrapper::GetAbTestGroup()
{
    // The default stands in only for an unset group; a group set through SetAnswersForTesting
    // wins.
    return s_answers.group.value_or(ABTestGroup::RewardedYes_ContentMedium_New);
}

BannerStrategy OruPluginWrapper::GetBannerStrategy() { return s_answers.strategy.value_or(BannerStrategy::Undefined); }

void OruPluginWrapper::ShowRewardedVideo(const std::string& /*place*/, std::function<void(bool)> callback)
{
    ::Log::Info("ShowRewardedVideo");
    Instance()->m_rewardedCallback = std::move(callback);
}

void OruPluginWrapper::ResetCounters()
{
    // Creates the wrapper if there is none yet. Only the members return to 0; the interstitial
    // total in AppData is kept.
    OruPluginWrapper* wrapper = Instance();
    wrapper->BannersCount = 0;
    wrapper->BannerClicksCount = 0;
    wrapper->IntersCount = 0;
    wrapper->InterClicksCount = 0;
}

std::string OruPluginWrapper::GroupToString(ABTestGroup group)
{
    switch (group) {
    case ABTestGroup::RewardedNo_ContentMedium: return "rewarded_no_content_medium";
    case ABTestGroup::RewardedYes_ContentMedium_New: return "rewarded_yes_content_medium_new";
    case ABTestGroup::RewardedYes_ContentHard: return "rewarded_yes_content_hard";
    case ABTestGroup::RewardedNo_ContentHard: return "rewarded_no_content_hard";
    case ABTestGroup::RewardedNo_ContentEasy: return "rewarded_no_content_easy";
    case ABTestGroup::RewardedNo_ContentMedium_Old: return "rewarded_no_content_medium_old";
    case ABTestGroup::Rewarded_yes_content_medium_no1screen: return "rewarded_yes_content_medium_no1screen";
    case ABTestGroup::Rewarded_yes_content_hard_no1screen: return "rewarded_yes_content_hard_no1screen";
    default: return "iap_ab_testing_out";
    }
}

void OruPluginWrapper::HandleInterstitialOpened()
{
    ++IntersCount;
    // Plug-in notifications would arrive off the main thread; everything here
    // already runs on it, so the stored count is raised at once.
    const int stored = StoredCounter::Add(AppData::GetIntersCount(), 1);
    AppData::SetIntersCount(stored);
    ::Log::Info("AppData.IntersCount: " + std::to_string(stored));
    // The cast to double keeps part days: 302400 seconds give 3.5, where integer division would
    // give 3.
    const double daysSinceFirstLaunch =
        static_cast<double>((DateTime::UtcNow() - AppData::GetFirstLaunch()).count()) / 86400.0;
    // Equality rather than "at least" keeps the event from repeating: a stored count of 16 on day
    // 7.0 or earlier reports it, while 17 does not. Without an analytics manager nothing is
    // tracked.
    if (stored == FirstWeekIntersLimit && daysSinceFirstLaunch <= FirstWeekDays)
        if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->TrackFirstWeekIntersLimit();
}
