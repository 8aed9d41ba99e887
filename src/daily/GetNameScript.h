#pragma once
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include "engine/routine/Routine.h"

#include <memory>
#include <optional>
#include <string>

class Button;
class GameObject;
class Image;
class ImageInfo;
class ImagePreview;
class ImagesInfo;
class ISavedWorkData;
class LeaderboardScript;
class Material;
class Text;
class Texture2D;

// The daily puzzle's clock, day records and picture choice, and the logic of
// the daily window. The puzzle clock is UTC minus 8 hours with no daylight
// saving, so a puzzle day runs from 08:00 UTC to 08:00 UTC. A day is named by
// its identity "DDD-YYYY" (day of the year, year); its record "DDD-YYYY-S"
// holds the stars won (0 to 3, 99 when not completed). The three records of
// today, yesterday and the day before live in the stored settings and roll
// over by the number of days between the stored today and the real one.
//
// As the daily window's logic it lists the three days with their pictures,
// stars and dates, one button per day that fetches the day's picture first and
// plays it from then on, today's best time, the time left to the next puzzle
// and the leaderboard button.
class GetNameScript : public Component {
public:
    static constexpr const char* TodayDataKey = "dailytodaydata";
    static constexpr const char* YesterdayDataKey = "dailyyesterdaydata";
    static constexpr const char* EreyesterdayDataKey = "dailyereyesterdaydata";
    static constexpr const char* PersonalBestKey = "DailyPersonalBest";
    static constexpr const char* DataFileKey = "datafile";
    static constexpr const char* FetchedPrefix = "Daily-";
    static constexpr const char* NoData = "nodata";
    static constexpr int NotCompletedStars = 99;
    static constexpr float NoPersonalBestSeconds = 600.0f;

    // The window's logic of the daily window last created; null when there is none.
    static GetNameScript* Instance() { return s_instance.Get(); }

    static constexpr const char* PlayVerb = "Play";
    static constexpr const char* DownloadVerb = "Download";
    static constexpr const char* BestTimePrefix = "Today's Personal Best Time is ";
    static constexpr const char* CountdownPrefix = "New Daily Puzzle in ";
    static constexpr float CountdownPeriodSeconds = 60.0f;

    // The window's parts, set by its template. Each row's button has its
    // label as a child; each star group holds "StarL", "StarM", "StarR" (won)
    // and "StarMarkerL", "StarMarkerM", "StarMarkerR" (empty places).
    Handle<Button> todayButton;
    Handle<Button> yesterdayButton;
    Handle<Button> ereyesterdayButton;
    Handle<Image> puzzleReadyTodayImg;
    Handle<Image> puzzleReadyYesterdayImg;
    Handle<Image> puzzleReadyEreyesterdayImg;
    Handle<GameObject> starsParentToday;
    Handle<GameObject> starsParentYesterday;
    Handle<GameObject> starsParentEreyesterday;
    Handle<Text> dateNumTodayText;
    Handle<Text> dateNumYesterdayText;
    Handle<Text> dateNumEreyesterdayText;
    Handle<Button> leaderboardButton;
    Handle<LeaderboardScript> leaderBoardScript;
    std::shared_ptr<Material> grayMaterial;
    Handle<GameObject> dlSpinner;
    Handle<Text> rolloverTimeText;
    Handle<Text> bestTimeText;
    Handle<GameObject> bestTimeNewImage;
    Handle<Text> resultText;

    // The identities of offsets 0, -1 and -2, and the stars of their records.
    std::string todayFilename;
    std::string yesterdayFilename;
    std::string ereyesterdayFilename;
    int todayStars = NotCompletedStars;
    int yesterdayStars = NotCompletedStars;
    int ereyesterdayStars = NotCompletedStars;

    // Fills the window: records made and rolled over, stars, buttons, icons,
    // today's best time, and the countdown, now and every minute after.
    void Init();
    // A day button: plays the day once its picture has been fetched, else fetches it.
    void PressDownloadorPlay(int dailyOffset);
    void PressShowLeaderboardButton();
    // Opens the day's picture through the library as the daily puzzle.
    void ExecutePuzzle(const std::string& identify);
    // The row's icon, as a silhouette or not; once shown the row plays.
    void LoadDailyPuzzleIcon(int todayOffset, bool isSilhouette);
    void LoadDailyPuzzleIcon(Image* image, const std::string& identify, int dailyOffset, bool isSilhouette);
    // The row's caption: the verb and the day's date ("Play Jan 05").
    void SetDailyButtonVerb(const std::string& verb, int dailyOffset);
    void DailyRolloverCountdown();
    void PressSignoutButton();
    void PressCloseButton();
    void SetButtonsInteractable(bool interactable);

    // Works out the three identities from the puzzle clock as it reads now.
    void SetIdentities();
    // Stores "<identity>-99" for every record that is missing; a missing
    // today also forgets today's best time.
    void CheckDailyPrefDataExists();
    // Shifts the records by the days passed since the stored today.
    void CalcDailyPrefDateDiff();

    // The puzzle clock: the current UTC time minus 8 hours.
    static Clock::TimePoint PuzzleNow();
    // "DDD-YYYY" of the puzzle date moved by todayOffset days; logs it.
    static std::string GetDailyIdentity(int todayOffset);
    // The identity of a puzzle-clock moment, without logging.
    static std::string IdentityOf(Clock::TimePoint puzzleMoment);
    // Days from the day of the first identity to the second; none when either
    // is not an identity of a real day.
    static std::optional<int> DaysBetween(const std::string& fromIdentity, const std::string& toIdentity);
    // The stars of the record under the key; 99 when the record cannot be read.
    static int GetDailyStars(const std::string& prefname);
    // Whether the day's picture and icon have been fetched once.
    static bool DailyDataExists(const std::string& identify);
    static void SetDailyDataExists(const std::string& identify);
    // The position of the day's picture in a catalogue of maxSize pictures;
    // -1 (logged) for an empty catalogue.
    static int GetIdentifyIndex(const std::string& str, int maxSize);
    // The day of the month of that day, two digits: "05".
    static std::string GetDailyDateDayString(int todayOffset);
    // The abbreviated month and the two-digit day: "Jan 05".
    static std::string GetDailyDateString(int todayOffset);

    // The same two steps on explicit identities, for whoever keeps the records
    // in step with the day (the daily window, the main menu after midnight).
    static void CheckDailyPrefDataExists(const std::string& today, const std::string& yesterday,
                                         const std::string& ereyesterday);
    // True when the records moved (any day difference but 0).
    static bool CalcDailyPrefDateDiff(const std::string& today, const std::string& yesterday,
                                      const std::string& ereyesterday);
    // Both steps for the day the puzzle clock reads now.
    static void UpdateDailyRecords();

    // Today's best time in seconds: the progress holder's when it exists,
    // else the stored whole seconds; 600 when there is none.
    static float TodayPersonalBest();
    // Forgets today's best time, in the holder and in the store.
    static void ResetTodayPersonalBest();

    // Fills the main menu's today tile with today's picture once it has been
    // fetched, and binds the tile's tap to the library; until then the tile
    // stays unbound. grayMaterial is not used by the tile.
    static void GetTodayArt(ImagePreview* image, std::shared_ptr<Material> grayMaterial);
    // GetTodayArt's word to the library on the tile's tap: false to unbind it
    // before the tile is filled, true to bind it once the tile shows today's
    // picture. Raised inside the call; with no library listening nothing binds.
    static inline Event<bool> OnTodayTileBind;
    // The day's picture to open as the daily puzzle; the library listens and
    // opens it (with nothing listening, nothing opens).
    static inline Event<const ImageInfo&> OnExecutePuzzle;
    // Today's picture has been fetched: the main menu refreshes its today tile.
    static inline Event<> OnTodayIconLoaded;

protected:
    void Awake() override;

private:
    Button* ButtonOf(int dailyOffset) const;
    Image* IconOf(int dailyOffset) const;
    GameObject* StarsOf(int dailyOffset) const;
    Text* DateNumOf(int dailyOffset) const;
    const std::string& FilenameOf(int dailyOffset) const;
    int StarsOfRow(int dailyOffset) const;
    void ShowStars(int dailyOffset);
    void FinishIcon(int dailyOffset, const std::string& identify);
    void OnIconCatalogue(const ImagesInfo& catalogue, Handle<Image> image, std::string identify, int dailyOffset);
    Routine DownloadCoroutine(int dailyOffset);
    Routine CountdownCoroutine();
    Routine SavedPreviewCoroutine(Handle<Image> image, std::string saveId, bool is3D);

    RoutineHandle m_countdown;
    static inline Handle<GetNameScript> s_instance;
};
