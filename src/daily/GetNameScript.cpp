/*
 * Decides which picture belongs to a day, keeps the records of the last three days and runs the
 * daily window. A day is named by an identity of day number and year on a shifted clock; hashing
 * it gives an index into the catalogue. Init brings the stored records up to date before it reads
 * stars and fills the rows. A button press either downloads the day's picture or opens it as a
 * puzzle. Catalogue and picture replies arrive later, so the callbacks hold handles and check
 * them. The record methods are also used by DailyGame when a round ends.
 */
#include "src/daily/GetNameScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/core/PrefsStore.h"
#include "src/core/navigation/AppRoot.h"
#include "src/daily/LeaderboardScript.h"
#include "src/daily/LevelProgressControl.h"
#include "src/data/DataManager.h"
#include "src/data/ISavedWorkData.h"
#include "src/data/ImagesInfo.h"
#include "src/data/SavedWorksList.h"
#include "src/services/AudioManager.h"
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

// The puzzle day is UTC minus eight hours all year, so it changes at 08:00 UTC with no
// daylight-saving shift.
constexpr hours PuzzleClockOffset{8};
// Both numbers decide which picture a day gets. Changing either would give days, including ones
// already downloaded, a different picture.
constexpr std::uint32_t IdentityHashFactor = 31;
constexpr std::uint64_t IdentityIndexShift = 200;
constexpr std::array<const char*, 12> MonthAbbreviations{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Rounds down to the start of the day, also for moments before 1970, where a plain truncation
// would round up.
sys_days DayOf(Clock::TimePoint moment) { return floor<days>(moment); }

// "045-2024-3" gives three fields and an empty text gives one empty field. The views point into
// the caller's text, which has to outlive them.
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

// The whole text must be a number: "045" gives 45, while "3x", an empty field or a value too large
// for an int gives none.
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
    // Only the first two fields count, so a full record with its stars is accepted as well as a
    // bare identity.
    if (fields.size() < 2) return std::nullopt;
    const std::optional<int> dayOfYear = ParseInt(fields[0]);
    const std::optional<int> yearNumber = ParseInt(fields[1]);
    if (!dayOfYear || !yearNumber || *yearNumber < 1 || *yearNumber > 9999) return std::nullopt;
    const year y{*yearNumber};
    const int daysInYear = y.is_leap() ? 366 : 365;
    if (*dayOfYear < 1 || *dayOfYear > daysInYear) return std::nullopt;
    // Day 1 is 1 January, hence the minus one: "060-2024" is 29 February, while "060-2023" is 1
    // March.
    return sys_days{y / January / 1} + days{*dayOfYear - 1};
}

// The text as UTF-16 code units, the units the day's hash runs over.
std::vector<char16_t> Utf16Units(std::string_view text)
{
    std::vector<char16_t> units;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // A byte that starts no sequence, or a sequence cut off by the end of the text, becomes
        // the replacement character and uses up one byte, so the loop always moves forward.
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
            // Code points above 0xFFFF take two units. For 0x1F600 the remainder is 0xF600, which
            // gives 0xD83D and 0xDE00.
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

// The stored form of a day's result, for example "045-2024-2".
std::string RecordOf(const std::string& identity, int stars) { return identity + "-" + std::to_string(stars); }

// The NoData marker counts the same as an absent key, so either one is replaced with a fresh
// record.
bool IsMissing(const char* key) { return !PrefsStore::Exists(key) || PrefsStore::GetString(key) == GetNameScript::NoData; }

// "{0:D2}:{1:D2}" of two parts of a span: minutes and seconds, or hours and minutes.
std::string TwoParts(long long first, long long second)
{
    char text[24];
    std::snprintf(text, sizeof text, "%02lld:%02lld", first, second);
    return text;
}

std::string FormatMoment(Clock::TimePoint moment)
{
    const CivilTime t = Clock::ToCivil(moment);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

void Click()
{
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
}

// Looks the child up by name and quietly does nothing when the parent or child is absent, so the
// names have to match those given in DailyArtTemplate.
void SetShown(GameObject* parent, const char* child, bool shown)
{
    if (!parent) return;
    if (Transform* found = parent->GetTransform().Find(child)) found->GetGameObject().SetActive(shown);
}

// The icon keeps its picture's proportions inside the square, so what the row
// shows until the picture comes (its "Placeholder" beside the icon) would
// show around it: it goes when the icon comes.
void ShowIcon(Image* image)
{
    if (!image) return;
    GameObject& icon = image->GetGameObject();
    icon.SetActive(true);
    if (Transform* back = icon.GetTransform().GetParent()) SetShown(&back->GetGameObject(), "Placeholder", false);
}

void ShowWholeTexture(Image* image, std::shared_ptr<Texture2D> texture)
{
    if (!image || !texture) return;
    ShowIcon(image);
    // The size is read before the next line moves the texture away.
    const Rect whole{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    image->SetSprite(Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}));
}

// Answers one catalogue reply only: the owner may answer again when a fresher copy arrives.
DataManager::CatalogueHandler Once(DataManager::CatalogueHandler handler)
{
    // The flag is shared, so copies of the handler count as one and just the first reply gets
    // through.
    auto answered = std::make_shared<bool>(false);
    return [answered, handler = std::move(handler)](const ImagesInfo& catalogue) {
        if (*answered) return;
        *answered = true;
        handler(catalogue);
    };
}

std::optional<ImageInfo> PictureOfDay(const ImagesInfo& catalogue, const std::string& identity)
{
    // The index depends on the catalogue's size and order, so a day's picture can change when the
    // catalogue does.
    const int index = GetNameScript::GetIdentifyIndex(identity, static_cast<int>(catalogue.Images().size()));
    if (index < 0) return std::nullopt;
    return catalogue.Images()[static_cast<std::size_t>(index)];
}
}  // namespace

// Lets DailyGame reach the window's leaderboard component through Instance().
void GetNameScript::Awake() { s_instance = this; }

// The rows keep the three days named here until the next call, so a window left open over midnight
// still acts on the days it shows.
void GetNameScript::SetIdentities()
{
    todayFilename = GetDailyIdentity(0);
    yesterdayFilename = GetDailyIdentity(-1);
    ereyesterdayFilename = GetDailyIdentity(-2);
}

// Applies the stored identities; the overload with arguments can work without a window.
void GetNameScript::CheckDailyPrefDataExists()
{
    CheckDailyPrefDataExists(todayFilename, yesterdayFilename, ereyesterdayFilename);
}

void GetNameScript::CalcDailyPrefDateDiff()
{
    CalcDailyPrefDateDiff(todayFilename, yesterdayFilename, ereyesterdayFilename);
}

Clock::TimePoint GetNameScript::PuzzleNow() { return Clock::UtcNow() - PuzzleClockOffset; }

// The day number is padded to three digits, so 14 February 2024 gives "045-2024". The text is both
// hashed and stored, so its form must not change.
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
    // Whole days are added before the identity is formed, which handles the turn of the year: -1
    // on 1 January 2024 gives "365-2023".
    const std::string identity = IdentityOf(PuzzleNow() + days{todayOffset});
    Log::Info("Today's identity string: DayOfYear : Year -> " + identity);
    return identity;
}

// Positive when the first day is the earlier one: from "365-2023" to "001-2024" is 1. There is no
// answer when either text names no real day.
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
    // The stars are the third field. A record that is too short or unreadable counts as not
    // completed, so a damaged preference cannot stop the window from filling.
    const std::optional<int> stars = fields.size() >= 3 ? ParseInt(fields[2]) : std::nullopt;
    if (!stars) {
        Log::Warning("daily: the record \"" + record + "\" under \"" + prefname +
                     "\" has no stars; the day counts as not completed");
        return NotCompletedStars;
    }
    return *stars;
}

// The mark is kept per identity, so a new day starts as not downloaded without anything being
// cleared.
bool GetNameScript::DailyDataExists(const std::string& identify) { return PrefsStore::GetBool(FetchedPrefix + identify); }

void GetNameScript::SetDailyDataExists(const std::string& identify) { PrefsStore::SetBool(FetchedPrefix + identify, true); }

int GetNameScript::GetIdentifyIndex(const std::string& str, int maxSize)
{
    // The remainder below would divide by zero for an empty catalogue; callers treat -1 as no
    // picture.
    if (maxSize <= 0) {
        Log::Warning("daily: no picture can be chosen for \"" + str + "\" from an empty catalogue");
        return -1;
    }
    std::uint32_t hash = 0;
    // The 32-bit hash wraps on overflow by design of unsigned arithmetic, so a text gives the same
    // value on every platform.
    for (const char16_t unit : Utf16Units(str)) hash = IdentityHashFactor * hash + static_cast<std::uint32_t>(unit);
    const auto size = static_cast<std::uint64_t>(maxSize);
    // Adding in 64 bits cannot overflow, and the remainder keeps the index within 0 to maxSize -
    // 1. For the text "12" the hash is 31 * 49 + 50 = 1569; with 100 pictures the index is (1569 +
    // 100 + 200) % 100 = 69.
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
    // Months count from 1 and the table from 0. The result looks like "Feb 14".
    return std::string(MonthAbbreviations[month - 1]) + " " + GetDailyDateDayString(todayOffset);
}

void GetNameScript::CheckDailyPrefDataExists(const std::string& today, const std::string& yesterday,
                                             const std::string& ereyesterday)
{
    // Fills in records that are not there yet and leaves existing ones alone, even outdated ones;
    // moving those along is the job of CalcDailyPrefDateDiff. A new today record also clears the
    // best time held in memory.
    if (IsMissing(TodayDataKey)) {
        PrefsStore::SetString(TodayDataKey, RecordOf(today, NotCompletedStars));
        if (LevelProgressControl* control = LevelProgressControl::control.Get())
            control->dailyTodayPersonalBest = NoPersonalBestSeconds;
    }
    if (IsMissing(YesterdayDataKey)) PrefsStore::SetString(YesterdayDataKey, RecordOf(yesterday, NotCompletedStars));
    if (IsMissing(EreyesterdayDataKey))
        PrefsStore::SetString(EreyesterdayDataKey, RecordOf(ereyesterday, NotCompletedStars));
}

// Shifts the three records to match the current puzzle day, going by the day stored under the
// today key. Returns true when they were rewritten, false when they already belong to today.
bool GetNameScript::CalcDailyPrefDateDiff(const std::string& today, const std::string& yesterday,
                                          const std::string& ereyesterday)
{
    const std::string storedToday = PrefsStore::GetString(TodayDataKey);
    const std::optional<int> difference = DaysBetween(storedToday, today);
    if (!difference)
        Log::Warning("daily: the stored today record \"" + storedToday + "\" names no day; all three records start over");
    // An unreadable record is treated like a clock that went back, which leads to the branch that
    // starts all three over.
    const int d = difference.value_or(-1);
    if (d == 0) return false;
    if (d == 1) {
        // Yesterday's record has to move down before it is overwritten. If "045-2024-3" was today
        // and it is now day 046, that record becomes yesterday's with its three stars, and today
        // starts as not completed.
        PrefsStore::SetString(EreyesterdayDataKey, PrefsStore::GetString(YesterdayDataKey));
        PrefsStore::SetString(YesterdayDataKey, storedToday);
        PrefsStore::SetString(TodayDataKey, RecordOf(today, NotCompletedStars));
    } else if (d == 2) {
        // Two days on, the old today record is now the day before yesterday. Nothing was stored
        // for the day between, so yesterday starts as not completed.
        PrefsStore::SetString(EreyesterdayDataKey, storedToday);
        PrefsStore::SetString(YesterdayDataKey, RecordOf(yesterday, NotCompletedStars));
        PrefsStore::SetString(TodayDataKey, RecordOf(today, NotCompletedStars));
    } else {
        // More than two days, or the clock went back.
        PrefsStore::SetString(EreyesterdayDataKey, RecordOf(ereyesterday, NotCompletedStars));
        PrefsStore::SetString(YesterdayDataKey, RecordOf(yesterday, NotCompletedStars));
        PrefsStore::SetString(TodayDataKey, RecordOf(today, NotCompletedStars));
    }
    // The best time belongs to a single day, so it goes whenever today changes.
    ResetTodayPersonalBest();
    return true;
}

void GetNameScript::UpdateDailyRecords()
{
    const std::string today = GetDailyIdentity(0);
    const std::string yesterday = GetDailyIdentity(-1);
    const std::string ereyesterday = GetDailyIdentity(-2);
    // Missing records are filled in first, because the date comparison reads the today record.
    CheckDailyPrefDataExists(today, yesterday, ereyesterday);
    CalcDailyPrefDateDiff(today, yesterday, ereyesterday);
}

float GetNameScript::TodayPersonalBest()
{
    // The value in memory wins while a progress holder exists. Otherwise the stored number is
    // used, and zero or less, which includes a preference never written, means there is no best
    // time.
    if (const LevelProgressControl* control = LevelProgressControl::control.Get()) return control->dailyTodayPersonalBest;
    const int stored = PrefsStore::GetInt(PersonalBestKey);
    return stored <= 0 ? NoPersonalBestSeconds : static_cast<float>(stored);
}

// Clears both the value in memory and the stored one, because TodayPersonalBest may read either.
void GetNameScript::ResetTodayPersonalBest()
{
    if (LevelProgressControl* control = LevelProgressControl::control.Get())
        control->dailyTodayPersonalBest = NoPersonalBestSeconds;
    PrefsStore::SetInt(PersonalBestKey, static_cast<int>(NoPersonalBestSeconds));
}

void GetNameScript::GetTodayArt(ImagePreview* image, std::shared_ptr<Material> /*grayMaterial*/)
{
    // Listeners first hear that the tile is not bound, and get true only after the picture has
    // been set. Every early return below therefore leaves it reported as unbound.
    OnTodayTileBind.Invoke(false);
    if (!image) return;
    const std::string identity = GetDailyIdentity(0);
    // The menu tile does not start a download; it shows the picture only after the day has been
    // fetched once.
    if (!DailyDataExists(identity)) return;
    // The answer may come after the menu has gone: the tile is read again then.
    Handle<ImagePreview> tile = image;
    DataManager::Instance()->GetImages(false, [tile, identity](const ImagesInfo& catalogue) {
        ImagePreview* preview = tile.Get();
        if (!preview) return;
        const int index = GetIdentifyIndex(identity, static_cast<int>(catalogue.Images().size()));
        if (index < 0) return;
        preview->SetDailyIdentity(identity);
        // There is no Once here, so a later, fresher catalogue sets up the tile again.
        preview->Init(catalogue.Images()[static_cast<std::size_t>(index)]);
        preview->LoadIcon();
        OnTodayTileBind.Invoke(true);
    });
}

// --- The daily window ---------------------------------------------------------

Button* GetNameScript::ButtonOf(int dailyOffset) const
{
    // As in the lookups below, any offset other than 0 and -1 falls to the day before yesterday,
    // so callers must keep to 0, -1 and -2.
    return dailyOffset == 0 ? todayButton.Get() : dailyOffset == -1 ? yesterdayButton.Get() : ereyesterdayButton.Get();
}

Image* GetNameScript::IconOf(int dailyOffset) const
{
    return dailyOffset == 0    ? puzzleReadyTodayImg.Get()
           : dailyOffset == -1 ? puzzleReadyYesterdayImg.Get()
                               : puzzleReadyEreyesterdayImg.Get();
}

GameObject* GetNameScript::StarsOf(int dailyOffset) const
{
    return dailyOffset == 0    ? starsParentToday.Get()
           : dailyOffset == -1 ? starsParentYesterday.Get()
                               : starsParentEreyesterday.Get();
}

Text* GetNameScript::DateNumOf(int dailyOffset) const
{
    return dailyOffset == 0    ? dateNumTodayText.Get()
           : dailyOffset == -1 ? dateNumYesterdayText.Get()
                               : dateNumEreyesterdayText.Get();
}

const std::string& GetNameScript::FilenameOf(int dailyOffset) const
{
    return dailyOffset == 0 ? todayFilename : dailyOffset == -1 ? yesterdayFilename : ereyesterdayFilename;
}

int GetNameScript::StarsOfRow(int dailyOffset) const
{
    // These values are as fresh as the last Init; a record written since then does not show until
    // Init runs again.
    return dailyOffset == 0 ? todayStars : dailyOffset == -1 ? yesterdayStars : ereyesterdayStars;
}

void GetNameScript::ShowStars(int dailyOffset)
{
    const int stars = StarsOfRow(dailyOffset);
    GameObject* group = StarsOf(dailyOffset);
    // The not-completed value is ruled out by name as well as by the lower bound, so the row does
    // not depend on which number stands for it.
    const bool won = stars != NotCompletedStars && stars >= 1;
    const struct { const char* star; const char* marker; int needs; } places[] = {
        {"StarL", "StarMarkerL", 1}, {"StarM", "StarMarkerM", 2}, {"StarR", "StarMarkerR", 3}};
    for (const auto& place : places) {
        // Stars fill from the left: with two won, L and M are gold and R keeps its outline.
        const bool shown = won && stars >= place.needs;
        SetShown(group, place.star, shown);
        SetShown(group, place.marker, !shown);
    }
}

void GetNameScript::Init()
{
    // The order matters. Identities come first because the records are compared with them, and the
    // records must be shifted before the stars are read, or a row could show another day's result.
    SetIdentities();
    CheckDailyPrefDataExists();
    CalcDailyPrefDateDiff();

    todayStars = GetDailyStars(TodayDataKey);
    yesterdayStars = GetDailyStars(YesterdayDataKey);
    ereyesterdayStars = GetDailyStars(EreyesterdayDataKey);
    for (const int offset : {0, -1, -2}) {
        ShowStars(offset);
        if (DailyDataExists(FilenameOf(offset))) {
            SetDailyButtonVerb(PlayVerb, offset);
            // A downloaded day that is not completed gets the gray material; a completed one shows
            // in colour.
            LoadDailyPuzzleIcon(offset, StarsOfRow(offset) == NotCompletedStars);
        } else {
            SetDailyButtonVerb(DownloadVerb, offset);
        }
        if (Text* day = DateNumOf(offset)) day->SetText(GetDailyDateDayString(offset));
    }

    if (Text* result = resultText.Get()) result->GetGameObject().SetActive(false);
    if (GameObject* spinner = dlSpinner.Get()) spinner->SetActive(false);
    if (GameObject* badge = bestTimeNewImage.Get()) badge->SetActive(false);

    // Fractions of a second are cut, so a best time of 75.9 seconds reads 01:15.
    const auto best = static_cast<long long>(TodayPersonalBest());
    if (Text* text = bestTimeText.Get()) text->SetText(BestTimePrefix + TwoParts((best / 60) % 60, best % 60));

    // Init may run more than once; without this each run would add another countdown.
    if (m_countdown.IsRunning()) StopRoutine(m_countdown);
    m_countdown = StartRoutine(CountdownCoroutine());
}

Routine GetNameScript::CountdownCoroutine()
{
    for (;;) {
        // The text is written before the first wait, so the countdown does not stay empty for a
        // whole period.
        DailyRolloverCountdown();
        co_await WaitSeconds(CountdownPeriodSeconds);
    }
}

void GetNameScript::DailyRolloverCountdown()
{
    // All three moments are on the shifted clock, so the difference is the real time left. At
    // 21:15:30 there are 9870 seconds to go, shown as 02:44.
    const Clock::TimePoint now = PuzzleNow();
    const Clock::TimePoint midnight = floor<days>(now);
    const Clock::TimePoint rollover = midnight + days{1};
    const long long left = duration_cast<seconds>(rollover - now).count();
    Log::Info("UTC Now today (PST) : " + FormatMoment(now));
    Log::Info("UTC Rollover midnight 24 hrs early (PST) : " + FormatMoment(midnight));
    Log::Info("UTC Rollover midnight (PST) : " + FormatMoment(rollover));
    // substr(3) drops the "00:" in front of the seconds, which leaves them as two digits.
    Log::Info("Time until roll over " + TwoParts(left / 3600, (left / 60) % 60) + ":" + TwoParts(0, left % 60).substr(3));
    if (Text* text = rolloverTimeText.Get()) text->SetText(CountdownPrefix + TwoParts((left / 3600) % 24, (left / 60) % 60));
}

void GetNameScript::SetDailyButtonVerb(const std::string& verb, int dailyOffset)
{
    Button* button = ButtonOf(dailyOffset);
    if (!button) return;
    // Relies on the button having one Text below it, the caption built by DailyArtTemplate.
    if (Text* label = button->GetGameObject().GetComponentInChildren<Text>())
        label->SetText(verb + " " + GetDailyDateString(dailyOffset));
}

void GetNameScript::PressDownloadorPlay(int dailyOffset)
{
    Log::Info("PressDownloadorPlay()");
    Click();
    // Takes the identity from the last Init, not from the clock, so the button opens the day its
    // row shows even if midnight has just passed.
    const std::string identity = FilenameOf(dailyOffset);
    if (DailyDataExists(identity)) {
        Log::Info("PLAY");
        if (LevelProgressControl* control = LevelProgressControl::control.Get()) control->dailyDayOffset = dailyOffset;
        ExecutePuzzle(identity);
        return;
    }
    Log::Info("DOWNLOAD");
    if (GameObject* spinner = dlSpinner.Get()) spinner->SetActive(true);
    // On success FinishIcon changes the caption to the play verb, and the next press opens the
    // puzzle. The download does not open it by itself.
    StartRoutine(DownloadCoroutine(dailyOffset));
}

Routine GetNameScript::DownloadCoroutine(int dailyOffset)
{
    // The catalogue owner may not be up yet right after start-up.
    while (!DataManager::HasInstance()) co_await WaitFrame();
    // The picture arrives in gray, as a day being downloaded has not been coloured yet.
    LoadDailyPuzzleIcon(dailyOffset, true);
}

void GetNameScript::PressShowLeaderboardButton()
{
    Click();
    if (LeaderboardScript* leaderboard = leaderBoardScript.Get()) leaderboard->ShowLeaderboards();
}

void GetNameScript::ExecutePuzzle(const std::string& identify)
{
    // The source, the scene to return to and the day are noted before the picture is asked for,
    // because the reply may open the game at once. DailyGame::StartGame reads the day from the
    // holder, or from the preference below when there is none.
    if (LevelProgressControl* control = LevelProgressControl::control.Get()) {
        control->puzzleSrcType = LevelProgressControl::PuzzleSourceType::PUZZLE_DAILY;
        control->postcardOrigin = SceneManager::ActiveSceneName();
        control->puzzleBasename = identify;
    }
    PrefsStore::SetString(DataFileKey, identify);
    // Once is needed here: a second catalogue reply would open the puzzle again.
    DataManager::Instance()->GetImages(false, Once([identify](const ImagesInfo& catalogue) {
        if (const std::optional<ImageInfo> picture = PictureOfDay(catalogue, identify)) OnExecutePuzzle.Invoke(*picture);
    }));
}

void GetNameScript::LoadDailyPuzzleIcon(int todayOffset, bool isSilhouette)
{
    LoadDailyPuzzleIcon(IconOf(todayOffset), FilenameOf(todayOffset), todayOffset, isSilhouette);
}

void GetNameScript::LoadDailyPuzzleIcon(Image* image, const std::string& identify, int dailyOffset, bool isSilhouette)
{
    // Passing null removes the gray left by an earlier call on the same icon.
    if (image) image->SetMaterial(isSilhouette ? grayMaterial : nullptr);
    Handle<GetNameScript> self = this;
    Handle<Image> icon = image;
    // The window may be closed before the catalogue comes, so both it and the icon are looked up
    // again in the reply.
    DataManager::Instance()->GetImages(false, Once([self, icon, identify, dailyOffset](const ImagesInfo& catalogue) {
        if (GetNameScript* window = self.Get()) window->OnIconCatalogue(catalogue, icon, identify, dailyOffset);
    }));
}

// Ends in one of three ways: no picture, a saved 3D work whose preview is enough, or a fetched
// picture. The spinner is switched off in each, since otherwise it would keep covering the rows.
// The text is taken by value because later callbacks still need it.
void GetNameScript::OnIconCatalogue(const ImagesInfo& catalogue, Handle<Image> image, std::string identify, int dailyOffset)
{
    const std::optional<ImageInfo> picture = PictureOfDay(catalogue, identify);
    if (!picture) {
        if (GameObject* spinner = dlSpinner.Get()) spinner->SetActive(false);
        return;
    }
    SavedWorksList* saves = AppRoot::SavedWorks();
    const std::optional<std::string> saveId = saves ? saves->LastSaveOfImageId(picture->IdText()) : std::nullopt;
    // A saved 3D work already has a preview, so no flat picture is fetched and the day counts as
    // ready at once.
    if (picture->GetIs3D() && saveId) {
        ShowIcon(image.Get());
        StartRoutine(SavedPreviewCoroutine(image, *saveId, true));
        FinishIcon(dailyOffset, identify);
        return;
    }
    if (picture->GetIs3D()) DataManager::Instance()->GetImageAsset3D(*picture);   // cached for the opening
    Handle<GetNameScript> self = this;
    DataManager::Instance()->GetImageAsset(
        *picture, [self, image, identify, dailyOffset, saveId](bool success, std::shared_ptr<Texture2D> texture) {
            GetNameScript* window = self.Get();
            if (!window) return;
            if (!success || !texture) {
                // The row keeps its caption; a second tap tries again.
                Log::Warning("daily: the picture of \"" + identify + "\" could not be fetched; the day stays to download");
                if (GameObject* spinner = window->dlSpinner.Get()) spinner->SetActive(false);
                return;
            }
            ShowWholeTexture(image.Get(), std::move(texture));
            // The fetched picture goes up first and the saved preview replaces it a little later;
            // if the save cannot be read, the plain picture stays.
            if (saveId) window->StartRoutine(window->SavedPreviewCoroutine(image, *saveId, false));
            window->FinishIcon(dailyOffset, identify);
        });
}

// Called when the day can be played. Marking it as fetched any earlier would offer a picture that
// never arrived, as Init and PressDownloadorPlay both trust the mark.
void GetNameScript::FinishIcon(int dailyOffset, const std::string& identify)
{
    SetDailyButtonVerb(PlayVerb, dailyOffset);
    if (GameObject* spinner = dlSpinner.Get()) spinner->SetActive(false);
    SetDailyDataExists(identify);
    if (dailyOffset == 0) OnTodayIconLoaded.Invoke();
}

// The handle and the text are taken by value, since the routine goes on after its caller has
// returned and a reference could dangle.
Routine GetNameScript::SavedPreviewCoroutine(Handle<Image> image, std::string saveId, bool is3D)
{
    auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32);
    // Point filtering keeps the cells of a 2D work sharp when enlarged; a 3D preview is smoothed
    // instead.
    texture->SetFilterMode(is3D ? FilterMode::Bilinear : FilterMode::Point);
    SavedWorksList* saves = AppRoot::SavedWorks();
    const std::shared_ptr<ISavedWorkData> work = saves ? saves->LoadById(saveId) : nullptr;
    // Loading the work and decoding its preview fall in different frames, which spreads the cost
    // when several rows load together.
    co_await WaitFrame();
    if (!work) co_return;   // the icon stays as it was
    if (!texture->LoadImage(work->GetPreview())) co_return;
    // The icon may have gone during the wait; ShowWholeTexture ignores a null image.
    ShowWholeTexture(image.Get(), std::move(texture));
}

void GetNameScript::PressSignoutButton()
{
    Click();
    if (LeaderboardScript* leaderboard = leaderBoardScript.Get()) leaderboard->LeaderboardLogout();
    PressCloseButton();
}

void GetNameScript::PressCloseButton()
{
    SetButtonsInteractable(true);
    Click();
}

// Switches the three day buttons and the leaderboard button together, skipping any that are gone.
// The day captions also drop to a quarter of their opacity while disabled; the leaderboard caption
// is left as it is.
void GetNameScript::SetButtonsInteractable(bool interactable)
{
    for (Button* button : {todayButton.Get(), yesterdayButton.Get(), ereyesterdayButton.Get()}) {
        if (!button) continue;
        button->SetInteractable(interactable);
        if (Text* label = button->GetGameObject().GetComponentInChildren<Text>())
            label->SetColor({1.0f, 1.0f, 1.0f, interactable ? 1.0f : 0.25f});
    }
    if (Button* button = leaderboardButton.Get()) button->SetInteractable(interactable);
}
