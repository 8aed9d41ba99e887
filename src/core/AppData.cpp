/*
 * Keeps the app's state between launches as values in PrefsStore, read and written through static
 * getters and setters that hold no copy of their own. Init runs the launch: it makes sure there is
 * a uid, sorts old users from new, counts the session, fills in settings not yet stored and ends
 * with the day bookkeeping. Whether a key exists often matters as much as its value, since an
 * absent key marks a step still to be done. Dates and lists are stored as text and parsed on each
 * read.
 */
#include "src/core/AppData.h"

#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "src/core/PrefsStore.h"
#include "src/core/StoredCounter.h"

#include <charconv>
#include <exception>

namespace {
constexpr int MaxRateUsShows = 2;

// Used for single dates; the rate-us list goes through TryParse instead, so that one unreadable
// entry can be dropped.
DateTime GetDate(const char* key) { return DateText::Parse(PrefsStore::GetString(key)); }

void SetDate(const char* key, DateTime value) { PrefsStore::SetString(key, DateText::Format(value)); }
}  // namespace

void AppData::Init()
{
    Inited = true;
    // Called for its side effect: the first launch creates and stores the uid here.
    GetUid();

    // Taken before SetIsOldUser below writes the key, because the vibration choice further down
    // needs to know whether an earlier launch had stored it.
    const bool oldUserWasStored = PrefsStore::Exists(IsOldUserKey);
    if (!oldUserWasStored) {
        // Decided from the launches counted before this one.
        SetIsOldUser(GetSessionId() > 0);
        Log::Info(std::string("IsOldUser: ") + (GetIsOldUser() ? "True" : "False"));
    }
    // Must follow the old-user decision. On a first launch the count is 0, so the user is new, and
    // it then becomes 1; counted earlier, every new user would look old.
    SetSessionId(StoredCounter::Add(GetSessionId(), 1));

    // Splits the single vibration switch into one for right and one for wrong, once: each branch
    // writes VibroRightKey, so later launches keep what is stored. If the old-user flag was
    // already there, the old switch carries over to wrong; if launches were counted but no flag
    // was stored, it carries over to right; a new user starts with wrong only.
    if (!PrefsStore::Exists(VibroRightKey)) {
        if (oldUserWasStored) {
            SetVibroRightEnabled(false);
            SetVibroWrongEnabled(GetVibroEnabled());
        } else if (GetIsOldUser()) {
            SetVibroRightEnabled(GetVibroEnabled());
            SetVibroWrongEnabled(false);
        } else {
            SetVibroRightEnabled(false);
            SetVibroWrongEnabled(true);
        }
    }

    // Defaults are written only where the key is absent, so a setting the player has turned off
    // stays off.
    if (!PrefsStore::Exists(SoundsKey)) SetSoundsEnabled(true);
    if (!PrefsStore::Exists(BulbModeKey)) SetBulbMode(true);
    if (!PrefsStore::Exists(LoupeKey)) SetLoupeEnabled(false);

    // True only on the launch that raised the count from 0 to 1, so the first-launch time and the
    // play time are not reset later.
    if (GetSessionId() == 1) {
        SetFirstLaunch(DateTime::UtcNow());
        SetSecondsInGame(0);
    }
    CheckSessionEvents();
}

// Writes nothing until a full day has passed since the install date, which leaves LaunchNextDayKey
// absent and lets the next launch check again.
void AppData::TrackLaunchDays()
{
    using namespace std::chrono;
    // Without an installDate hook the current time stands in, so the difference stays below one
    // day and no flag is set.
    const DateTime installDate = s_facts.installDate ? s_facts.installDate() : DateTime::LocalNow();
    const seconds sinceInstall = DateTime::LocalNow().Date() - installDate;
    const seconds oneDay = hours(24);
    if (sinceInstall == oneDay || sinceInstall == 2 * oneDay) {
        SetLaunchNextDay(true);
        SetLaunchNext2Days(true);
    }
    if (sinceInstall > 2 * oneDay) {
        SetLaunchNextDay(true);
        SetLaunchNext2Days(true);
    }
}

void AppData::CheckSessionEvents()
{
    // Once the key exists the launch-day check is over for good, whatever value it holds.
    if (!PrefsStore::Exists(LaunchNextDayKey)) {
        // A failure here, such as one thrown by the installDate hook, must not stop the launch; it
        // is logged and the rest of the checks still run.
        try {
            TrackLaunchDays();
        } catch (const std::exception& failure) {
            Log::Warning(std::string("core: launch-day bookkeeping failed (") + failure.what() + "); it is skipped");
        }
    }
    const DateTime today = DateTime::LocalNow().Date();
    // Existence is tested first, so no date is parsed before one has been stored. A day already
    // tracked ends the check.
    if (PrefsStore::Exists(SessionTrackedKey) && GetLastDayTracked() >= today) return;
    // The day is marked only when the hook is set and answers true; otherwise it stays open and a
    // later call on the same day tries again.
    if (s_facts.advertisingAnswered && s_facts.advertisingAnswered()) SetLastDayTracked(today);
}

// Keeps the newest MaxRateUsShows times, oldest first: with A and B stored, adding C leaves B and
// C. The loop also shortens a longer stored list, and entries the getter could not parse vanish
// with this write.
void AppData::AddNewRateUsView()
{
    std::vector<DateTime> shows = GetLastRateUsShows();
    shows.push_back(DateTime::LocalNow());
    while (static_cast<int>(shows.size()) > MaxRateUsShows) shows.erase(shows.begin());
    SetLastRateUsShows(shows);
}

// Returns the stored uid, or makes one and stores it before returning, so later calls give the
// same text. An empty stored value counts as none.
std::string AppData::GetUid()
{
    std::string uid = PrefsStore::GetString(UidKey);
    if (uid.empty()) {
        uid = Guid::NewGuidText();
        PrefsStore::SetString(UidKey, uid);
    }
    return uid;
}

bool AppData::GetAppRated() { return PrefsStore::GetBool(AppRatedKey); }
void AppData::SetAppRated(bool value) { PrefsStore::SetBool(AppRatedKey, value); }
// Once Init has run, this count includes the current launch.
int AppData::GetSessionId() { return PrefsStore::GetInt(SessionIdKey); }
void AppData::SetSessionId(int value) { PrefsStore::SetInt(SessionIdKey, value); }

std::vector<DateTime> AppData::GetLastRateUsShows()
{
    std::vector<DateTime> dates;
    for (const std::string& item : PrefsStore::GetStringList(LastRateUsShowsKey))
        if (const auto date = DateText::TryParse(item)) dates.push_back(*date);
    return dates;
}

void AppData::SetLastRateUsShows(const std::vector<DateTime>& value)
{
    std::vector<std::string> items;
    for (DateTime date : value) items.push_back(DateText::Format(date));
    PrefsStore::SetStringList(LastRateUsShowsKey, items);
}

// Takes an item only if the whole of it is a number that fits an int: "12" and "-3" are kept,
// while "12a", an empty item or an overflowing number is skipped without failing the rest.
std::vector<int> AppData::GetLocalNotifications()
{
    std::vector<int> ids;
    for (const std::string& item : PrefsStore::GetStringList(LocalNotificationsKey)) {
        int id = 0;
        const auto result = std::from_chars(item.data(), item.data() + item.size(), id);
        if (result.ec == std::errc() && result.ptr == item.data() + item.size()) ids.push_back(id);
    }
    return ids;
}

void AppData::SetLocalNotifications(const std::vector<int>& value)
{
    std::vector<std::string> items;
    for (int id : value) items.push_back(std::to_string(id));
    PrefsStore::SetStringList(LocalNotificationsKey, items);
}

// The older single switch; Init reads it to seed the right and wrong switches below.
bool AppData::GetVibroEnabled() { return PrefsStore::GetBool(VibroKey); }
void AppData::SetVibroEnabled(bool value) { PrefsStore::SetBool(VibroKey, value); }
bool AppData::GetVibroRightEnabled() { return PrefsStore::GetBool(VibroRightKey); }
void AppData::SetVibroRightEnabled(bool value) { PrefsStore::SetBool(VibroRightKey, value); }
bool AppData::GetVibroWrongEnabled() { return PrefsStore::GetBool(VibroWrongKey); }
void AppData::SetVibroWrongEnabled(bool value) { PrefsStore::SetBool(VibroWrongKey, value); }
bool AppData::GetSoundsEnabled() { return PrefsStore::GetBool(SoundsKey); }
void AppData::SetSoundsEnabled(bool value) { PrefsStore::SetBool(SoundsKey, value); }
bool AppData::GetTutorialCompleted() { return PrefsStore::GetBool(TutorialKey); }
void AppData::SetTutorialCompleted(bool value) { PrefsStore::SetBool(TutorialKey, value); }
bool AppData::GetIsOldUser() { return PrefsStore::GetBool(IsOldUserKey); }
void AppData::SetIsOldUser(bool value) { PrefsStore::SetBool(IsOldUserKey, value); }
bool AppData::GetBulbMode() { return PrefsStore::GetBool(BulbModeKey); }
void AppData::SetBulbMode(bool value) { PrefsStore::SetBool(BulbModeKey, value); }
bool AppData::GetLoupeEnabled() { return PrefsStore::GetBool(LoupeKey); }
void AppData::SetLoupeEnabled(bool value) { PrefsStore::SetBool(LoupeKey, value); }
bool AppData::GetSpecPageOpened() { return PrefsStore::GetBool(SpecPageKey); }
void AppData::SetSpecPageOpened(bool value) { PrefsStore::SetBool(SpecPageKey, value); }
bool AppData::GetLaunchNextDay() { return PrefsStore::GetBool(LaunchNextDayKey); }
// Storing false also creates the key, which ends the launch-day check just as true does.
void AppData::SetLaunchNextDay(bool value) { PrefsStore::SetBool(LaunchNextDayKey, value); }
bool AppData::GetLaunchNext2Days() { return PrefsStore::GetBool(LaunchNext2DaysKey); }
void AppData::SetLaunchNext2Days(bool value) { PrefsStore::SetBool(LaunchNext2DaysKey, value); }
DateTime AppData::GetEndSessionTime() { return GetDate(EndSessionTimeKey); }
void AppData::SetEndSessionTime(DateTime value) { SetDate(EndSessionTimeKey, value); }
DateTime AppData::GetLastDayTracked() { return GetDate(SessionTrackedKey); }
// CheckSessionEvents compares this with today's date, so it stores a date without a time of day.
void AppData::SetLastDayTracked(DateTime value) { SetDate(SessionTrackedKey, value); }
DateTime AppData::GetFirstLaunch() { return GetDate(FirstLaunchKey); }
void AppData::SetFirstLaunch(DateTime value) { SetDate(FirstLaunchKey, value); }
int AppData::GetIntersCount() { return PrefsStore::GetInt(IntersCountKey); }
void AppData::SetIntersCount(int value) { PrefsStore::SetInt(IntersCountKey, value); }
int AppData::GetSecondsInGame() { return PrefsStore::GetInt(SecondsCountKey); }
void AppData::SetSecondsInGame(int value) { PrefsStore::SetInt(SecondsCountKey, value); }
bool AppData::GetWeekSecondsTracked() { return PrefsStore::GetBool(WeekSecondsTrackedKey); }
void AppData::SetWeekSecondsTracked(bool value) { PrefsStore::SetBool(WeekSecondsTrackedKey, value); }
bool AppData::GetPictureCompleted() { return PrefsStore::GetBool(PictureDoneKey); }
void AppData::SetPictureCompleted(bool value) { PrefsStore::SetBool(PictureDoneKey, value); }
int AppData::GetPictureCompletedCount() { return PrefsStore::GetInt(PictureDoneCountKey); }
void AppData::SetPictureCompletedCount(int value) { PrefsStore::SetInt(PictureDoneCountKey, value); }
