#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "src/core/DateText.h"
#include "src/core/ImageOpenType.h"

#include <cstdint>
#include <string>
#include <vector>

class AnalyticsPlatform;
class ImageInfo;

// The one place screens report their users' actions to. Every operation is a
// hook that records nothing, so a back end can be attached later without
// touching the callers; no event leaves the app.
class AnalyticsManager : public Component {
public:
    // The registered manager; nullptr before one is created.
    static AnalyticsManager* Instance() { return s_instance.Get(); }

    void LibraryOpened() {}
    void MyWorksOpened() {}
    void PhotosOpened() {}
    void DeleteButtonClick() {}
    void DeleteSuccess() {}
    void SettingsWindowOpened() {}
    void RateUsClicked() {}
    void MoreAppsClicked() {}
    void HelpWindowOpened() {}
    void ShareWindowOpened() {}
    void TutorOpened(const std::string& /*placement*/, const std::string& /*type*/) {}
    void TutorClosed(const std::string& /*placement*/, const std::string& /*type*/, std::int32_t /*step*/) {}
    void FilterWindowOpened() {}
    void FilterWindowClosed(const std::string& /*filterName*/) {}
    void LongTapActivated() {}
    void ZoomDone() {}
    void SaveSuccess() {}
    void ShareButtonClicked() {}
    void ShareViaFbButtonClicked() {}
    void ShareViaInstagramButtonClicked() {}
    // Any brush type enumeration of the colouring screens.
    template <typename BrushType>
    void ElementColored(BrushType /*brushType*/, bool /*isRightColor*/) {}
    void BombUsed(std::int32_t /*count*/) {}
    void LassoUsed(std::int32_t /*count*/) {}
    void LassoClicked(std::int32_t /*count*/) {}
    void StartColoringSession() {}
    void ColoringSession(double /*seconds*/) {}
    void BackButtonClicked() {}
    void ImageSelected(const ImageInfo& /*info*/) {}
    void ImageOpened(const ImageInfo& /*info*/, std::int32_t /*count*/, std::int32_t /*colorsCount*/,
                     ImageOpenType /*openType*/) {}
    void ImageDone(const ImageInfo& /*info*/, std::int32_t /*count*/, std::int32_t /*colorsCount*/) {}
    void TrackFirstWeekSecondsLimit() {}
    void TrackFirstWeekIntersLimit() {}

    void Test() {}
    void InterstitialShowed() {}
    void SupportWindowOpened() {}
    void SaveButtonClicked() {}
    void BombClicked(std::int32_t /*count*/) {}
    void BombAddClick(std::int32_t /*count*/) {}
    void LassoAddClick(std::int32_t /*count*/) {}
    void SendSessionTime(std::int32_t /*seconds*/) {}
    void SendOldUser() {}
    void LaunchNextDay() {}
    void LaunchNext2Days() {}
    void TrackFirstSessionOfTheDay() {}
    void ShareEvent(const std::string& /*artType*/, const std::string& /*via*/, bool /*flag*/) {}
    Routine SendOldUserCoroutine();

    const std::vector<Handle<AnalyticsPlatform>>& Platforms() const { return m_platforms; }

protected:
    void Awake() override;

private:
    static inline Handle<AnalyticsManager> s_instance;
    DateTime m_startTime = DateTime::UtcNow();
    std::vector<Handle<AnalyticsPlatform>> m_platforms;
};
