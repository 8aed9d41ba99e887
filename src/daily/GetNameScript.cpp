#include "src/daily/GetNameScript.h"

#include "engine/core/Log.h"
#include "src/core/PrefsStore.h"
#include "src/daily/LevelProgressControl.h"
#include "src/data/DataManager.h"
#include "src/data/ImagesInfo.h"
#include "src/ui/ImagePreview.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {
using namespace std::chrono;

constexpr hours PuzzleClockOffset{8};
constexpr std::uint32_t IdentityHashFactor = 31;
constexpr std::uint64_t IdentityIndexShift = 200;
constexpr std::array<const char*, 12> MonthAbbreviations{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

sys_days DayOf(Clock::TimePoint moment) { return floor<days>(moment); }

std::vector<std::string_view> SplitOnHyphens(std::string_view text)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t hyphen = text.find('-', start);
        fields.push_back(text.substr(start, hyphen == std::string_view::npos ? std::string_view::npos : hyphen - start));
        if (hyphen == std::string_view::npos) return fields;
        start = hyphen + 1;
    }
}

std::optional<int> ParseInt(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The calendar day an identity's "DDD-YYYY" names; none for text that names no real day.
std::optional<sys_days> DayOfIdentity(std::string_view identity)
{
    const std::vector<std::string_view> fields = SplitOnHyphens(identity);
    if (fields.size() < 2) return std::nullopt;
    const std::optional<int> dayOfYear = ParseInt(fields[0]);
    const std::optional<int> yearNumber = ParseInt(fields[1]);
    if (!dayOfYear || !yearNumber || *yearNumber < 1 || *yearNumber > 9999) return std::nullopt;
    const year y{*yearNumber};
    const int daysInYear = y.is_leap() ? 366 : 365;
    if (*dayOfYear < 1 || *dayOfYear > daysInYear) return std::nullopt;
    return sys_days{y / January / 1} + days{*dayOfYear - 1};
}

// The text as UTF-16 code units, the units the day's hash runs over.
std::vector<char16_t> Utf16Units(std::string_view text)
{
    std::vector<char16_t> units;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t code = 0xFFFD;
        std::size_t length = 1;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead >> 5) == 0x6 && i + 1 < text.size()) {
            code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            length = 2;
        } else if ((lead >> 4) == 0xE && i + 2 < text.size()) {
            code = ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                   (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            length = 3;
        } else if ((lead >> 3) == 0x1E && i + 3 < text.size()) {
            code = ((lead & 0x07u) << 18) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 12) |
                   ((static_cast<unsigned char>(text[i + 2]) & 0x3Fu) << 6) |
                   (static_cast<unsigned char>(text[i + 3]) & 0x3Fu);
            length = 4;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return units;
}

std::string RecordOf(const std::string& identity, int stars) { return identity + "-" + std::to_string(stars); }

bool IsMissing(const char* key) { return !PrefsStore::Exists(key) || PrefsStore::GetString(key) == GetNameScript::NoData; }
}  // namespace

void GetNameScript::Awake() { s_instance = this; }

void GetNameScript::SetIdentities()
{
    todayFilename = GetDailyIdentity(0);
    yesterdayFilename = GetDailyIdentity(-1);
    ereyesterdayFilename = GetDailyIdentity(-2);
}

void GetNameScript::CheckDailyPrefDataExists()
{
    CheckDailyPrefDataExists(todayFilename, yesterdayFilename, ereyesterdayFilename);
}

void GetNameScript::CalcDailyPrefDateDiff()
{
    CalcDailyPrefDateDiff(todayFilename, yesterdayFilename, ereyesterdayFilename);
}

Clock::TimePoint GetNameScript::PuzzleNow() { return Clock::UtcNow() - PuzzleClockOffset; }

std::string GetNameScript::IdentityOf(Clock::TimePoint puzzleMoment)
{
    const sys_days day = DayOf(puzzleMoment);
    const year_month_day date{day};
    const int dayOfYear = (day - sys_days{date.year() / January / 1}).count() + 1;
    char text[24];
    std::snprintf(text, sizeof text, "%03d-%d", dayOfYear, static_cast<int>(date.year()));
    return text;
}

std::string GetNameScript::GetDailyIdentity(int todayOffset)
{
    const std::string identity = IdentityOf(PuzzleNow() + days{todayOffset});
    Log::Info("Today's identity string: DayOfYear : Year -> " + identity);
    return identity;
}

std::optional<int> GetNameScript::DaysBetween(const std::string& fromIdentity, const std::string& toIdentity)
{
    const std::optional<sys_days> from = DayOfIdentity(fromIdentity);
    const std::optional<sys_days> to = DayOfIdentity(toIdentity);
    if (!from || !to) return std::nullopt;
    return (*to - *from).count();
}

int GetNameScript::GetDailyStars(const std::string& prefname)
{
    const std::string record = PrefsStore::GetString(prefname);
    const std::vector<std::string_view> fields = SplitOnHyphens(record);
    const std::optional<int> stars = fields.size() >= 3 ? ParseInt(fields[2]) : std::nullopt;
    if (!stars) {
        Log::Warning("daily: the record \"" + record + "\" under \"" + prefname +
                     "\" has no stars; the day counts as not completed");
        return NotCompletedStars;
    }
    return *stars;
}

bool GetNameScript::DailyDataExists(const std::string& identify) { return PrefsStore::GetBool(FetchedPrefix + identify); }

void GetNameScript::SetDailyDataExists(const std::string& identify) { PrefsStore::SetBool(FetchedPrefix + identify, true); }

int GetNameScript::GetIdentifyIndex(const std::string& str, int maxSize)
{
    if (maxSize <= 0) {
        Log::Warning("daily: no picture can be chosen for \"" + str + "\" from an empty catalogue");
        return -1;
    }
    std::uint32_t hash = 0;
    for (const char16_t unit : Utf16Units(str)) hash = IdentityHashFactor * hash + static_cast<std::uint32_t>(unit);
    const auto size = static_cast<std::uint64_t>(maxSize);
    return static_cast<int>((static_cast<std::uint64_t>(hash) + size + IdentityIndexShift) % size);
}

std::string GetNameScript::GetDailyDateDayString(int todayOffset)
{
    const year_month_day date{DayOf(PuzzleNow() + days{todayOffset})};
    char text[8];
    std::snprintf(text, sizeof text, "%02u", static_cast<unsigned>(date.day()));
    return text;
}

std::string GetNameScript::GetDailyDateString(int todayOffset)
{
    const year_month_day date{DayOf(PuzzleNow() + days{todayOffset})};
    const unsigned month = static_cast<unsigned>(date.month());
    return std::string(MonthAbbreviations[month - 1]) + " " + GetDailyDateDayString(todayOffset);
}

void GetNameScript::CheckDailyPrefDataExists(const std::string& today, const std::string& yesterday,
                                             const std::string& ereyesterday)
{
    if (IsMissing(TodayDataKey)) {
        PrefsStore::SetString(TodayDataKey, RecordOf(today, NotCompletedStars));
        if (LevelProgressControl* control = LevelProgressControl::control.Get())
            control->dailyTodayPersonalBest = NoPersonalBestSeconds;
    }
    if (IsMissing(YesterdayDataKey)) PrefsStore::SetString(YesterdayDataKey, RecordOf(yesterday, NotCompletedStars));
    if (IsMissing(EreyesterdayDataKey))
        PrefsStore::SetString(EreyesterdayDataKey, RecordOf(ereyesterday, NotCompletedStars));
}

bool GetNameScript::CalcDailyPrefDateDiff(const std::string& today, const std::string& yesterday,
                                          const std::string& ereyesterday)
{
    const std::string storedToday = PrefsStore::GetString(TodayDataKey);
    const std::optional<int> difference = DaysBetween(storedToday, today);
    if (!difference)
        Log::Warning("daily: the stored today record \"" + storedToday + "\" names no day; all three records start over");
    const int d = difference.value_or(-1);
    if (d == 0) return false;
    if (d == 1) {
        PrefsStore::SetString(EreyesterdayDataKey, PrefsStore::GetString(YesterdayDataKey));
        PrefsStore::SetString(YesterdayDataKey, storedToday);
        PrefsStore::SetString(TodayDataKey, RecordOf(today, NotCompletedStars));
    } else if (d == 2) {
        PrefsStore::SetString(EreyesterdayDataKey, storedToday);
        PrefsStore::SetString(YesterdayDataKey, RecordOf(yesterday, NotCompletedStars));
        PrefsStore::SetString(TodayDataKey, RecordOf(today, NotCompletedStars));
    } else {
        // More than two days, or the clock went back.
        PrefsStore::SetString(EreyesterdayDataKey, RecordOf(ereyesterday, NotCompletedStars));
        PrefsStore::SetString(YesterdayDataKey, RecordOf(yesterday, NotCompletedStars));
        PrefsStore::SetString(TodayDataKey, RecordOf(today, NotCompletedStars));
    }
    ResetTodayPersonalBest();
    return true;
}

void GetNameScript::UpdateDailyRecords()
{
    const std::string today = GetDailyIdentity(0);
    const std::string yesterday = GetDailyIdentity(-1);
    const std::string ereyesterday = GetDailyIdentity(-2);
    CheckDailyPrefDataExists(today, yesterday, ereyesterday);
    CalcDailyPrefDateDiff(today, yesterday, ereyesterday);
}

float GetNameScript::TodayPersonalBest()
{
    if (const LevelProgressControl* control = LevelProgressControl::control.Get()) return control->dailyTodayPersonalBest;
    const int stored = PrefsStore::GetInt(PersonalBestKey);
    return stored <= 0 ? NoPersonalBestSeconds : static_cast<float>(stored);
}

void GetNameScript::ResetTodayPersonalBest()
{
    if (LevelProgressControl* control = LevelProgressControl::control.Get())
        control->dailyTodayPersonalBest = NoPersonalBestSeconds;
    PrefsStore::SetInt(PersonalBestKey, static_cast<int>(NoPersonalBestSeconds));
}

void GetNameScript::GetTodayArt(ImagePreview* image, std::shared_ptr<Material> /*grayMaterial*/)
{
    OnTodayTileBind.Invoke(false);
    if (!image) return;
    const std::string identity = GetDailyIdentity(0);
    if (!DailyDataExists(identity)) return;
    // The answer may come after the menu has gone: the tile is read again then.
    Handle<ImagePreview> tile = image;
    DataManager::Instance()->GetImages(false, [tile, identity](const ImagesInfo& catalogue) {
        ImagePreview* preview = tile.Get();
        if (!preview) return;
        const int index = GetIdentifyIndex(identity, static_cast<int>(catalogue.Images().size()));
        if (index < 0) return;
        preview->SetDailyIdentity(identity);
        preview->Init(catalogue.Images()[static_cast<std::size_t>(index)]);
        preview->LoadIcon();
        OnTodayTileBind.Invoke(true);
    });
}
