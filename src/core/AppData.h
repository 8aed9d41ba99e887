#pragma once
#include "src/core/AppDataFacts.h"
#include "src/core/DateText.h"

#include <string>
#include <utility>
#include <vector>

// The app's small stored state: one typed accessor per key of the settings
// store, first-run defaults and launch counting (Init), the day bookkeeping
// (CheckSessionEvents) and the recent rate-us prompts. Nothing is cached:
// every getter reads the store and every setter writes through. Dates are
// stored as DateText; unreadable ones read as the minimum date, and list
// items that cannot be read are dropped.
class AppData {
public:
    static constexpr const char* UidKey = "uid";
    static constexpr const char* AppRatedKey = "app_rated";
    static constexpr const char* SessionIdKey = "session_id";
    static constexpr const char* LastRateUsShowsKey = "last_rateus_shows";
    static constexpr const char* LocalNotificationsKey = "local_notifs";
    static constexpr const char* VibroKey = "vibro";
    static constexpr const char* VibroRightKey = "vibro_right";
    static constexpr const char* VibroWrongKey = "vibro_wrong";
    static constexpr const char* SoundsKey = "sounds";
    static constexpr const char* TutorialKey = "tutorial";
    static constexpr const char* Tutorial3DKey = "tutorial3D";
    static constexpr const char* IsOldUserKey = "is_old_user";
    static constexpr const char* BulbModeKey = "bulb_mode";
    static constexpr const char* LoupeKey = "loupe";
    static constexpr const char* SpecPageKey = "spec_page";
    static constexpr const char* LaunchNextDayKey = "launch_next_day";
    static constexpr const char* LaunchNext2DaysKey = "launch_next2_days";
    static constexpr const char* EndSessionTimeKey = "end_session_time";
    static constexpr const char* SessionTrackedKey = "session_tracked";
    static constexpr const char* FirstLaunchKey = "first_launch";
    static constexpr const char* IntersCountKey = "inters_count";
    static constexpr const char* SecondsCountKey = "seconds_count";
    static constexpr const char* WeekSecondsTrackedKey = "week_sec_tracked";
    static constexpr const char* PrevHostKey = "prev_host";
    static constexpr const char* PictureDoneKey = "picture_done";
    static constexpr const char* PictureDoneCountKey = "picture_done_count";

    // Once per launch, at start-up, before anything reads a default it writes.
    static void Init();
    static void CheckSessionEvents();
    static void AddNewRateUsView();

    static inline bool Inited = false;

    // What the day bookkeeping reads from the platform services.
    static void SetFacts(AppDataFacts facts) { s_facts = std::move(facts); }

    // Install identifier: a new GUID, stored by the first read that finds none.
    static std::string GetUid();

    static bool GetAppRated();
    static void SetAppRated(bool value);
    static int GetSessionId();
    static void SetSessionId(int value);
    static std::vector<DateTime> GetLastRateUsShows();
    static void SetLastRateUsShows(const std::vector<DateTime>& value);
    static std::vector<int> GetLocalNotifications();
    static void SetLocalNotifications(const std::vector<int>& value);
    static bool GetVibroEnabled();   // the single switch of earlier versions
    static void SetVibroEnabled(bool value);
    static bool GetVibroRightEnabled();
    static void SetVibroRightEnabled(bool value);
    static bool GetVibroWrongEnabled();
    static void SetVibroWrongEnabled(bool value);
    static bool GetSoundsEnabled();
    static void SetSoundsEnabled(bool value);
    static bool GetTutorialCompleted();
    static void SetTutorialCompleted(bool value);
    static bool GetIsOldUser();
    static void SetIsOldUser(bool value);
    static bool GetBulbMode();
    static void SetBulbMode(bool value);
    static bool GetLoupeEnabled();
    static void SetLoupeEnabled(bool value);
    static bool GetSpecPageOpened();
    static void SetSpecPageOpened(bool value);
    static bool GetLaunchNextDay();
    static void SetLaunchNextDay(bool value);
    static bool GetLaunchNext2Days();
    static void SetLaunchNext2Days(bool value);
    static DateTime GetEndSessionTime();   // local time
    static void SetEndSessionTime(DateTime value);
    static DateTime GetLastDayTracked();
    static void SetLastDayTracked(DateTime value);
    static DateTime GetFirstLaunch();   // UTC
    static void SetFirstLaunch(DateTime value);
    static int GetIntersCount();
    static void SetIntersCount(int value);
    static int GetSecondsInGame();
    static void SetSecondsInGame(int value);
    static bool GetWeekSecondsTracked();
    static void SetWeekSecondsTracked(bool value);
    static bool GetPictureCompleted();
    static void SetPictureCompleted(bool value);
    static int GetPictureCompletedCount();
    static void SetPictureCompletedCount(int value);

private:
    static void TrackLaunchDays();

    static inline AppDataFacts s_facts;
};
