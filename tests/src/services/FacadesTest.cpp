/*
 * Drives the wrappers that stand between the game and its device, advertising and analytics
 * layers, with recording devices in place of real hardware. A test sets a device value or a stored
 * AppData setting, calls a wrapper, then reads the effect back from the device, the store or the
 * captured log. Deferred work needs frames, so the Platform() steps between a call and its check
 * are part of what is tested. AdsWrapper and AnalyticsManager are added to an object before their
 * Instance() is used, while OruPluginWrapper::Instance() is called without such a setup.
 */
#include "src/services/AdsWrapper.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/AnalyticsPlatform.h"
#include "src/services/BannerSpace.h"
#include "src/services/OruPluginWrapper.h"
#include "src/services/PlatformElement.h"
#include "src/services/RateUsTool.h"
#include "src/services/ScreenToolWrapper.h"
#include "src/services/SystemToolsWrapper.h"
#include "src/services/VibroWrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/device/RecordingScreenInfo.h"
#include "engine/device/RecordingSystemLanguage.h"
#include "engine/device/RecordingUrlOpener.h"
#include "engine/device/RecordingVibration.h"
#include "src/core/AppData.h"
#include "src/data/ImageInfo.h"
#include "tests/src/core/CoreFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {
class Facades : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // The builders are empty because the tests need the scenes for their names alone: the
        // banner place that the ads facade reports depends on which of them is active.
        SceneManager::Register("LibraryScene", [] {});
        SceneManager::Register("2DScene", [] {});
        SceneManager::Register("3DScene", [] {});
        // GoogleTest skips the test body after a fatal failure in SetUp, so a test that runs can
        // rely on LibraryScene being active.
        ASSERT_TRUE(SceneManager::LoadScene("LibraryScene"));
    }
};

// Overrides both forms of SendEventInternal, so one counter sees an event whether it travels with
// parameters or without. An event that SendEvent holds back never gets here and leaves the count
// as it was.
class CountingPlatform : public AnalyticsPlatform {
public:
    int sent = 0;
protected:
    void SendEventInternal(AnalyticsEvents) override { ++sent; }
    void SendEventInternal(AnalyticsEvents, const AnalyticsParameters&) override { ++sent; }
};
}  // namespace

TEST_F(Facades, VibrationFollowsItsTwoSettings)
{
    // The last column is the "or" of the two settings: PlayVibro pulses once when at least one is
    // on. With right off and wrong on, the three calls give 0, 1 and 1 pulses.
    const struct { bool right, wrong; int rightPulses, wrongPulses, filterPulses; } cases[] = {
        {false, false, 0, 0, 0}, {false, true, 0, 1, 1}, {true, false, 1, 0, 1}, {true, true, 1, 1, 1}};
    for (const auto& c : cases) {
        // A bool prints as 0 or 1 here, so a failure marked "01" belongs to the case with right
        // off and wrong on.
        SCOPED_TRACE(std::to_string(c.right) + std::to_string(c.wrong));
        AppData::SetVibroRightEnabled(c.right);
        AppData::SetVibroWrongEnabled(c.wrong);
        auto& vibration = Devices().vibration;
        // Pulses() is a running total that carries over from call to call and case to case, so
        // only the difference around a single call can be compared.
        int before = vibration.Pulses();
        VibroWrapper::PlayVibroRight();
        EXPECT_EQ(vibration.Pulses() - before, c.rightPulses);
        before = vibration.Pulses();
        VibroWrapper::PlayVibroWrong();
        EXPECT_EQ(vibration.Pulses() - before, c.wrongPulses);
        before = vibration.Pulses();
        VibroWrapper::PlayVibro();
        EXPECT_EQ(vibration.Pulses() - before, c.filterPulses);
    }
    EXPECT_TRUE(VibroWrapper::IsVibroAvailable());
}

TEST_F(Facades, DensityIsAScaleFactorAndInsetsComeFromTheScreen)
{
    // A screen that reports 0 dpi gives a density of 1, so sizes multiplied by the density do not
    // collapse to nothing.
    Devices().screen.SetDpi(0.0f);
    EXPECT_FLOAT_EQ(ScreenToolWrapper::Density(), 1.0f);
    // 420 / 160 = 2.625, where 160 dpi is Android's baseline with a scale of 1.
    Devices().screen.SetDpi(420.0f);
    EXPECT_FLOAT_EQ(ScreenToolWrapper::Density(), 2.625f);
    Devices().screen.SetInsets(SafeAreaInsets{44.0f, 34.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(ScreenToolWrapper::IphoneXExtraPixels(), 44.0f);
    EXPECT_FLOAT_EQ(ScreenToolWrapper::IphoneXExtraBottomPixels(), 34.0f);
    // The insets alone do not make the device count as an iPhone X, even though the two calls
    // above return them.
    EXPECT_FALSE(ScreenToolWrapper::IsIphoneX());
}

TEST_F(Facades, SystemToolsAnswerFromTheDevice)
{
    EXPECT_EQ(SystemToolsWrapper::GetInstallDate(), DateTime::FromCivil(2024, 3, 5, 10, 0, 0));
    Devices().systemLanguage.SetLanguage("de-DE");
    EXPECT_EQ(SystemToolsWrapper::GetLocale(), "de-DE");
    EXPECT_EQ(SystemToolsWrapper::GetUid(), AppData::GetUid());
    RateUsTool::OpenRateUs();
    // Has to be fatal, because the next line reads element 0 of the list.
    ASSERT_EQ(Devices().urlOpener.Opened().size(), 1u);
    EXPECT_EQ(Devices().urlOpener.Opened()[0], RateUsTool::StoreDetailsPrefix + RateUsTool::PackageIdentifier);
}

TEST_F(Facades, AdvertisingPluginGivesItsFixedAnswers)
{
    EXPECT_FALSE(OruPluginWrapper::IsAdShown());
    EXPECT_EQ(OruPluginWrapper::GetAbTestGroup(), ABTestGroup::RewardedYes_ContentMedium_New);
    // Fixes the number behind the enumerator as well as its name; the label table below relies on
    // 3 being this group.
    EXPECT_EQ(static_cast<int>(OruPluginWrapper::GetAbTestGroup()), 3);
    EXPECT_EQ(OruPluginWrapper::GetAbTestGroupStr(), "");
    EXPECT_EQ(OruPluginWrapper::GetBannerStrategy(), BannerStrategy::Undefined);
    EXPECT_EQ(OruPluginWrapper::GetBannerStrategyStr(), "bottom");
    EXPECT_EQ(OruPluginWrapper::GetBannerPosition(), BannerPosition::Top);
    EXPECT_EQ(OruPluginWrapper::GetInterTimeout(), 10);
    EXPECT_EQ(OruPluginWrapper::CheckPlacement("tab_change", ""), -1);
    // The plugin answers true for this placement, whereas AdsWrapper::ShowInter answers false for
    // the same one in a later test.
    EXPECT_TRUE(OruPluginWrapper::ShowInter("tab_change", ""));
    // Setting a default does not change the group: the next line expects the same answer as before
    // the call.
    OruPluginWrapper::SetDefaultAbTestGroup(ABTestGroup::None);
    EXPECT_EQ(OruPluginWrapper::GetAbTestGroup(), ABTestGroup::RewardedYes_ContentMedium_New);

    // Groups 2, 3 and 9 have labels of their own, while 0, 1, 10 and 42 share
    // "iap_ab_testing_out". The numbers are cast to the enum, so renumbering its members would
    // break these rows.
    const struct { int group; const char* label; } labels[] = {
        {0, "iap_ab_testing_out"}, {1, "iap_ab_testing_out"}, {2, "rewarded_no_content_medium"},
        {3, "rewarded_yes_content_medium_new"}, {9, "rewarded_yes_content_hard_no1screen"},
        {10, "iap_ab_testing_out"}, {42, "iap_ab_testing_out"}};
    for (const auto& l : labels)
        EXPECT_EQ(OruPluginWrapper::GroupToString(static_cast<ABTestGroup>(l.group)), l.label);
}

TEST_F(Facades, PluginWrapperIsOnePersistentObject)
{
    OruPluginWrapper* first = OruPluginWrapper::Instance();
    EXPECT_EQ(first->GetGameObject().GetName(), "AdsManager");
    EXPECT_EQ(OruPluginWrapper::Instance(), first);
    // The asynchronous load is finished by the frames stepped next, and the active scene is
    // asserted so that the later checks really run after the change.
    SceneManager::LoadSceneAsync("2DScene");
    Platform().StepFrames(2);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "2DScene");
    EXPECT_EQ(OruPluginWrapper::Instance(), first);
    // Comparing pointers would miss a second object made beside the first, so the objects with
    // this name are counted as well.
    int adsManagers = 0;
    for (OruPluginWrapper* wrapper : FindObjectsOfType<OruPluginWrapper>())
        if (wrapper->GetGameObject().GetName() == "AdsManager") ++adsManagers;
    EXPECT_EQ(adsManagers, 1);
}

TEST_F(Facades, RewardedVideoKeepsItsCallbackAndNeverCallsIt)
{
    LogCapture log;
    bool called = false;
    OruPluginWrapper::ShowRewardedVideo("image", [&](bool) { called = true; });
    // Gives a deferred answer five frames to arrive, so the check covers more than the moment of
    // the call.
    Platform().StepFrames(5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(static_cast<bool>(OruPluginWrapper::Instance()->m_rewardedCallback));
    EXPECT_TRUE(log.Contains("ShowRewardedVideo"));
}

TEST_F(Facades, InterstitialNoticeCountsInTheStore)
{
    AppData::SetFirstLaunch(DateTime::UtcNow());
    // Starting the store at 14 tells the two counters apart: after two notices the wrapper's own
    // count is 2, while the stored one is 14 + 2 = 16.
    AppData::SetIntersCount(14);
    OruPluginWrapper* wrapper = OruPluginWrapper::Instance();
    LogCapture log;
    wrapper->HandleInterstitialOpened();
    wrapper->HandleInterstitialOpened();
    EXPECT_EQ(wrapper->IntersCount, 2);
    EXPECT_EQ(AppData::GetIntersCount(), 16);
    EXPECT_TRUE(log.Contains("AppData.IntersCount: 16"));
    // Raises the other two counters as well, so that the zero sum after ResetCounters covers
    // banners and clicks along with interstitials.
    wrapper->HandleBannerOpened();
    wrapper->HandleAdClicked();
    OruPluginWrapper::ResetCounters();
    EXPECT_EQ(wrapper->BannersCount + wrapper->InterClicksCount + wrapper->IntersCount, 0);
}

TEST_F(Facades, TheStoredInterstitialCountStopsAtItsLimit)
{
    // One below the limit, so the first notice reaches INT_MAX and the second has to stay there. A
    // plain increment would overflow, which is undefined for a signed int.
    AppData::SetIntersCount(INT_MAX - 1);
    OruPluginWrapper* wrapper = OruPluginWrapper::Instance();
    LogCapture log;
    wrapper->HandleInterstitialOpened();
    wrapper->HandleInterstitialOpened();
    EXPECT_EQ(AppData::GetIntersCount(), INT_MAX);
    // Two lines with the same number show that the second notice is still logged although the
    // stored count no longer moves.
    EXPECT_EQ(log.Count("AppData.IntersCount: 2147483647"), 2);
}

TEST_F(Facades, AdsFacadeShowsNothingAndHidesTheBannerOfTheOpenScreen)
{
    GameObject* root = GameObject::Create("Root");
    // The scene loads further down would otherwise take the root with them, and ads is used after
    // each of them.
    GameObject::DontDestroyOnLoad(root);
    AdsWrapper* ads = root->AddComponent<AdsWrapper>();
    ASSERT_EQ(AdsWrapper::Instance(), ads);
    ads->Init();
    // The facade refuses known placements and an empty one alike.
    for (const char* placement : {"tab_change", "gamescreen_exit", ""}) EXPECT_FALSE(ads->ShowInter(placement));
    EXPECT_EQ(ads->GetBannerStrategy(), BannerStrategy::Undefined);
    EXPECT_EQ(ads->GetBannerPosition(), BannerPosition::Top);
    EXPECT_FALSE(ads->GetBannerEnabled());
    EXPECT_EQ(ads->GetIntersCount(), 0);

    int relayed = 0;
    // Shows that an availability notice raised on the plugin reaches subscribers of the facade,
    // and that one notice is passed on exactly once.
    ads->OnVideoAvailabilityChanged.Subscribe([&] { ++relayed; });
    OruPluginWrapper::Instance()->HandleRewardedVideoAvailability();
    EXPECT_EQ(relayed, 1);

    // Both drawing scenes map to "gameScreen"; only the library maps to "menuScreen".
    const struct { const char* scene; const char* place; } cases[] = {
        {"LibraryScene", "menuScreen"}, {"3DScene", "gameScreen"}, {"2DScene", "gameScreen"}};
    for (const auto& c : cases) {
        SceneManager::LoadSceneAsync(c.scene);
        Platform().StepFrames(2);
        ASSERT_EQ(SceneManager::ActiveSceneName(), c.scene);
        // The place is taken from the scene that is open at this moment, which is why the load has
        // to be finished first.
        ads->OnWorkbookUnload();
        EXPECT_EQ(ads->LastHiddenBannerPlace(), c.place);
    }

    LogCapture log;
    ads->ShowVideo("photo", [](bool) {});
    // The same 10 that OruPluginWrapper::GetInterTimeout returns.
    EXPECT_FLOAT_EQ(ads->m_interstitialDelay, 10.0f);
    EXPECT_TRUE(log.Contains("m_interstitialDelay: 10"));
}

TEST_F(Facades, AfterASceneLoadTheAdsFacadeLooksAtTheBannerAgainAfterOneAndFiveMoreSeconds)
{
    GameObject* root = GameObject::Create("Root");
    GameObject::DontDestroyOnLoad(root);
    AdsWrapper* ads = root->AddComponent<AdsWrapper>();
    SceneManager::LoadSceneAsync("2DScene");
    Platform().StepFrames(2);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "2DScene");
    // Checks made up to the end of the load are not of interest, so later counts are taken
    // relative to this one.
    const int atLoad = ads->BannerStateChecks();
    constexpr double Tenth = 0.1;
    // The steps stop on either side of the two marks instead of on them, so rounding in the summed
    // tenths does not matter. The totals are 0.9 s with no check, 1.1 s with one, 5.8 s still with
    // one, and 6.1 s with two.
    Platform().StepFrames(9, Tenth);
    EXPECT_EQ(ads->BannerStateChecks(), atLoad);
    Platform().StepFrames(2, Tenth);   // 1 s after the load
    EXPECT_EQ(ads->BannerStateChecks(), atLoad + 1);
    Platform().StepFrames(47, Tenth);
    EXPECT_EQ(ads->BannerStateChecks(), atLoad + 1);
    Platform().StepFrames(3, Tenth);   // 5 s after that
    EXPECT_EQ(ads->BannerStateChecks(), atLoad + 2);
    // Ten more seconds bring no further check, so the looks after a load end with the second one.
    Platform().StepFrames(100, Tenth);
    EXPECT_EQ(ads->BannerStateChecks(), atLoad + 2);
    // A resume looks once, at once (only a paused game resumes).
    Platform().Pause();
    Platform().Resume();
    EXPECT_EQ(ads->BannerStateChecks(), atLoad + 3);
}

TEST_F(Facades, ABannerSpacerNeverTakesRoom)
{
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<AdsWrapper>();
    // AdsWrapper reports the strategy Undefined, so the list with OnlyGame and AllScreens has no
    // match and the spacer hides itself. The list that names Undefined matches, and the spacer
    // stays shown but with no height.
    const struct {
        const char* name;
        std::vector<BannerStrategy> strategies;
        float dpi;   // of the 1080 x 1920 screen: 420 a phone, 160 a tablet
        float bannerPixels;
        bool staysShown;
    } cases[] = {{"only game and all screens: hides itself", {BannerStrategy::OnlyGame, BannerStrategy::AllScreens}, 420, 52, false},
                 {"undefined listed: shown, 0 high", {BannerStrategy::Undefined}, 160, 92, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Devices().screen.SetDpi(c.dpi);
        // Placed after SetDpi and before the spacer is built, so that the tablet case is not
        // measured with the 420 dpi of the phone case before it.
        MySystemInfo::ResetForNewScreen();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>()->SetSizeDelta({1080, 1920});
        GameObject* object = GameObject::Create("BannerSpace");
        object->GetTransform().SetParent(&canvas->GetTransform(), false);
        RectTransform* rect = object->AddComponent<RectTransform>();
        // The heights of 120 here and on the layout element are deliberately not 0, so the zeros
        // checked at the end can only have been written by the spacer.
        rect->SetSizeDelta({0, 120});
        LayoutElement* element = object->AddComponent<LayoutElement>();
        element->SetPreferredHeight(120);
        element->SetMinHeight(120);
        // Made inactive, the way a template is filled in, then woken.
        object->SetActive(false);
        BannerSpace* spacer = object->AddComponent<BannerSpace>();
        spacer->m_bannerStrategies = c.strategies;
        spacer->m_canvas = canvas->GetComponent<RectTransform>();
        LogCapture log;
        object->SetActive(true);
        EXPECT_TRUE(object->IsActiveSelf());   // not before the next frame
        Platform().Step();
        // Hiding takes effect in the frame just stepped, so code that wakes a spacer still sees it
        // active until then.
        EXPECT_EQ(object->IsActiveSelf(), c.staysShown);
        EXPECT_FLOAT_EQ(spacer->m_pixels, c.bannerPixels);
        // Height keeps the size of a possible banner and is not what the layout uses; the layout
        // gets 0 in the shown case.
        EXPECT_GT(spacer->Height, 0.0f);             // what a banner would take
        EXPECT_TRUE(log.Contains("TryUpdateVisibility"));
        // The logged pair is the strategy and the position that AdsWrapper gives, Undefined and
        // Top.
        EXPECT_TRUE(log.Contains("UpdateVisibility: Undefined;Top"));
        if (c.staysShown) {
            EXPECT_EQ(rect->GetSizeDelta(), (Vector2{0, 0}));
            EXPECT_FLOAT_EQ(element->GetPreferredHeight(), 0.0f);
            EXPECT_FLOAT_EQ(element->GetMinHeight(), 0.0f);
        }
    }
}

TEST_F(Facades, AnalyticsRecordsNothingAndItsBackEndForwardsOnlyAfterInit)
{
    GameObject* holder = GameObject::Create("Analytics");
    AnalyticsManager* analytics = holder->AddComponent<AnalyticsManager>();
    ASSERT_EQ(AnalyticsManager::Instance(), analytics);
    ASSERT_EQ(analytics->Platforms().size(), 1u);
    EXPECT_NE(dynamic_cast<EngineAnalyticsPlatform*>(analytics->Platforms()[0].Get()), nullptr);
    LogCapture log;
    const ImageInfo picture("fox");
    // These calls stand for the different kinds of tracking, and the empty log below shows that
    // they leave no trace there.
    analytics->ImageOpened(picture, 10, 3, ImageOpenType::New);
    analytics->ElementColored(1, true);
    analytics->TutorClosed("settings", "2D", 2);
    analytics->TrackFirstWeekSecondsLimit();
    EXPECT_TRUE(log.Lines().empty());

    CountingPlatform* backEnd = holder->AddComponent<CountingPlatform>();
    // Sent before Init, this event is dropped and not kept for later: after Init the count equals
    // the number of events in the loop, 53 and not 54.
    backEnd->SendEvent(AnalyticsEvents::Image_done);
    EXPECT_EQ(backEnd->sent, 0);
    backEnd->Init();
    // The empty braces choose the form of SendEvent that takes parameters, so the loop covers that
    // path, while the call before Init used the other.
    for (AnalyticsEvents event : AllAnalyticsEvents()) backEnd->SendEvent(event, {});
    EXPECT_EQ(backEnd->sent, static_cast<int>(AllAnalyticsEvents().size()));
    EXPECT_EQ(ToString(AnalyticsEvents::Image_done), "Image_done");
    EXPECT_EQ(ToString(AnalyticsEvents::fire_avg_time_7d), "fire_avg_time_7d");
    EXPECT_EQ(AllAnalyticsEvents().size(), 53u);
}

TEST_F(Facades, PlatformElementShowsTargetOnlyOnListedPlatforms)
{
    // The results show that the test runs as LinuxPlayer: the list containing it shows the target,
    // and the list with Android alone hides the element itself and leaves the target off.
    const struct { std::vector<RuntimePlatform> platforms; bool ownActive, targetActive; } cases[] = {
        {{RuntimePlatform::Android, RuntimePlatform::LinuxPlayer}, true, true},
        {{RuntimePlatform::Android}, false, false}};
    for (const auto& c : cases) {
        // Declared outside the builder because it fills them by reference; they are valid once
        // LoadScene has run it.
        GameObject* target = nullptr;
        GameObject* own = nullptr;
        // Awake runs when the scene's build closes, after the fields are set.
        SceneManager::Register("Probe", [&] {
            target = GameObject::Create("Target");
            // Starts inactive, so finding it active afterwards proves that the element switched it
            // on.
            target->SetActive(false);
            own = GameObject::Create("Element");
            auto* element = own->AddComponent<PlatformElement>();
            element->target = target;
            element->platforms = c.platforms;
        });
        ASSERT_TRUE(SceneManager::LoadScene("Probe"));
        EXPECT_EQ(own->IsActiveSelf(), c.ownActive);
        EXPECT_EQ(target->IsActiveSelf(), c.targetActive);
    }
}
