/*
 * Keeps one progress holder alive across scenes and moves its state between memory, a progress
 * file and the stored preferences. Awake claims `control`, sizes the arrays and loads; after that
 * the game changes the public fields, and SaveProgressData writes them out. The hint pot methods
 * are the exception, storing their own values as soon as they change. The hint time and count pass
 * through Scramble on the way out and Unscramble on the way in.
 */
#include "src/daily/LevelProgressControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "src/core/DateText.h"
#include "src/core/PrefsStore.h"
#include "src/core/StoredCounter.h"
#include "src/daily/GetNameScript.h"
#include "src/daily/PlayerData.h"
#include "src/data/Serializer.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace {
constexpr std::int64_t TicksPerSecond = 10'000'000;
constexpr std::int64_t TicksPerHour = 3600 * TicksPerSecond;
constexpr std::int64_t HintPeriodHours = 6;
constexpr int FirstHintCount = 3;
// Ticks of the last second of year 9999, the latest moment a stored hint time can name.
constexpr std::int64_t LastTicks = 315'537'897'599LL * TicksPerSecond;

// Reverses Scramble: XOR with the same key a second time gives the value back. The whole text must
// be one number, so an empty text, trailing characters or a number beyond 64 bits gives nullopt,
// and the caller then keeps the value it had.
std::optional<std::int64_t> Unscramble(const std::string& text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(value) ^ LevelProgressControl::ScramblingKey);
}

// Copies only as many entries as both sides have and never resizes the target. A file with 360
// entries read into 720 fills the first 360 and leaves the rest as they were, so the arrays keep
// the lengths AllocateArrays gave them.
template <typename T>
void CopyInto(std::vector<T>& target, const std::vector<T>& source)
{
    std::copy_n(source.begin(), std::min(source.size(), target.size()), target.begin());
}

std::string PathOf(const char* file) { return Folders::PersistentDataPath() + file; }
}  // namespace

void LevelProgressControl::Awake()
{
    // A later holder stops before it allocates or loads anything, so it cannot disturb the state
    // of the first one.
    if (control.IsAlive() && control.Get() != this) {
        Object::Destroy(&GetGameObject());
        return;
    }
    control = this;
    GameObject::DontDestroyOnLoad(&GetGameObject());
    // Allocation must come before loading: CopyInto fills no more than the target's length, so
    // into empty arrays it would copy nothing.
    AllocateArrays();
    LoadProgressData();
}

void LevelProgressControl::OnDestroy()
{
    // A duplicate being destroyed also gets here, and the test keeps it from clearing the handle
    // to the surviving holder.
    if (control.Get() == this) control.Reset();
}

void LevelProgressControl::AllocateArrays()
{
    // 12 levels x 60 packs = 720 entries per level array, against one entry per pack for the
    // postcard states.
    constexpr std::size_t Levels = LevelsPerPack * NumberOfPacks;
    for (auto* array : {&levelOffsetArray, &completeArray, &movesPerfectArray, &movesTakenArray, &starsArray,
                        &timeTakenArray, &attemptsTakenArray, &hintsRemainingArray})
        array->assign(Levels, 0);
    hintsLastTimeArray.assign(Levels, 0);
    postcardCompleteStateArray.assign(NumberOfPacks, 0);
}

std::int64_t LevelProgressControl::NowTicks()
{
    // The span's count is scaled as seconds, so the ticks advance in steps of 10,000,000, not of
    // one tick.
    return (DateTime::LocalNow() - DateTime::MinValue()).count() * TicksPerSecond;
}

std::string LevelProgressControl::Scramble(std::int64_t value)
{
    // The XOR is done on unsigned values and the result is stored as signed decimal text, the form
    // Unscramble parses.
    return std::to_string(static_cast<std::int64_t>(static_cast<std::uint64_t>(value) ^ ScramblingKey));
}

// Reads the preferences first, then at most one progress file. A missing hint value gets its
// starting value and is stored at once, while an unreadable one is only logged and its stored text
// is left alone until the next write.
void LevelProgressControl::LoadProgressData()
{
    if (PrefsStore::Exists(PuzzleColorIdKey)) {
        const std::optional<std::int64_t> ticks = Unscramble(PrefsStore::GetString(PuzzleColorIdKey));
        // A time before year 1 or after 9999 is no time the game wrote, and would overflow the hour count.
        if (ticks && *ticks >= 0 && *ticks <= LastTicks)
            hintPotLastPeriod = *ticks;
        else
            Log::Warning("daily: the stored hint time is not a time; it stays as it was");
    } else {
        hintPotLastPeriod = NowTicks();
        PrefsStore::SetString(PuzzleColorIdKey, Scramble(hintPotLastPeriod));
    }
    if (PrefsStore::Exists(PuzzleColorKeyKey)) {
        if (const std::optional<std::int64_t> count = Unscramble(PrefsStore::GetString(PuzzleColorKeyKey)))
            hintPotCount = static_cast<int>(std::clamp<std::int64_t>(*count, 0, HintPotMax));
        else
            Log::Warning("daily: the stored hint count is not a number; it stays as it was");
    } else {
        hintPotCount = FirstHintCount;
        PrefsStore::SetString(PuzzleColorKeyKey, Scramble(hintPotCount));
    }
    const int best = PrefsStore::GetInt(GetNameScript::PersonalBestKey);
    // A stored best of 0 or below means there is none, and is replaced by the "no best" time.
    dailyTodayPersonalBest = best <= 0 ? GetNameScript::NoPersonalBestSeconds : static_cast<float>(best);

    if (Files::Exists(PathOf(ProgressFile))) {
        Log::Info("10-CHAPTER FILE EXISTS");
        LoadFromFile(PathOf(ProgressFile));
    } else if (Files::Exists(PathOf(LegacyProgressFile))) {
        // The old file is used only while the new one does not exist. SaveProgressData writes to
        // the new name, so after a successful save the next load takes the branch above.
        Log::Info("LEGACY DATA EXISTS");
        PrefsStore::SetInt(SuggestHintKey, 0);
        LoadFromFile(PathOf(LegacyProgressFile));
    } else {
        Log::Info("LEGACY DATA DOES NOT EXIST");
    }
}

// Returns false and leaves the arrays untouched when there is no usable record. They are copied
// only after the whole record has been read, so a damaged file cannot leave them half filled.
bool LevelProgressControl::LoadFromFile(const std::string& path)
{
    // A damaged file is logged by the reader and counts as a fresh start.
    const std::optional<PlayerData> data = Serialization::Serializer::LoadFromFile<PlayerData>(path);
    if (!data) return false;
    CopyInto(levelOffsetArray, data->levelOffsetArray);
    CopyInto(completeArray, data->completeArray);
    CopyInto(movesPerfectArray, data->movesPerfectArray);
    CopyInto(movesTakenArray, data->movesTakenArray);
    CopyInto(starsArray, data->starsArray);
    CopyInto(timeTakenArray, data->timeTakenArray);
    CopyInto(attemptsTakenArray, data->attemptsTakenArray);
    CopyInto(hintsRemainingArray, data->hintsRemainingArray);
    CopyInto(hintsLastTimeArray, data->hintsLastTimeArray);
    CopyInto(postcardCompleteStateArray, data->postcardCompleteStateArray);
    return true;
}

void LevelProgressControl::SaveProgressData()
{
    // The record is sized from the same constants as the arrays in memory, so CopyInto carries
    // over every entry.
    PlayerData data(LevelsPerPack, NumberOfPacks);
    CopyInto(data.levelOffsetArray, levelOffsetArray);
    CopyInto(data.completeArray, completeArray);
    CopyInto(data.movesPerfectArray, movesPerfectArray);
    CopyInto(data.movesTakenArray, movesTakenArray);
    CopyInto(data.starsArray, starsArray);
    CopyInto(data.timeTakenArray, timeTakenArray);
    CopyInto(data.attemptsTakenArray, attemptsTakenArray);
    CopyInto(data.hintsRemainingArray, hintsRemainingArray);
    CopyInto(data.hintsLastTimeArray, hintsLastTimeArray);
    CopyInto(data.postcardCompleteStateArray, postcardCompleteStateArray);
    Serialization::Serializer::SaveToFile(PathOf(ProgressFile), data);
    PrefsStore::SetString(PuzzleColorIdKey, Scramble(hintPotLastPeriod));
    PrefsStore::SetString(PuzzleColorKeyKey, Scramble(hintPotCount));
    PrefsStore::SetInt(GetNameScript::PersonalBestKey, StoredCounter::FromSeconds(dailyTodayPersonalBest));
}

void LevelProgressControl::ResetProgressData()
{
    for (auto* array : {&levelOffsetArray, &completeArray, &movesPerfectArray, &movesTakenArray, &starsArray,
                        &timeTakenArray, &hintsRemainingArray, &postcardCompleteStateArray})
        std::fill(array->begin(), array->end(), 0);
    std::fill(hintsLastTimeArray.begin(), hintsLastTimeArray.end(), 0);
    SaveProgressData();
}

bool LevelProgressControl::CheckHintPot()
{
    const std::int64_t now = NowTicks();
    if (hintPotLastPeriod < now) Log::Info("CheckHintPot : earlier");
    else if (hintPotLastPeriod > now) Log::Info("CheckHintPot : later");
    else Log::Info("CheckHintPot : same");
    // Whole hours, as days x 24 + hours of the span.
    return (now - hintPotLastPeriod) / TicksPerHour > HintPeriodHours;
}

// Adds one hint and restarts the waiting period from now. At the maximum neither the count nor the
// time changes. The caller has to ask CheckHintPot first, as the elapsed time is not tested here.
void LevelProgressControl::IncrementHintPot()
{
    if (hintPotCount >= HintPotMax) return;
    ++hintPotCount;
    hintPotLastPeriod = NowTicks();
    PrefsStore::SetString(PuzzleColorKeyKey, Scramble(hintPotCount));
    PrefsStore::SetString(PuzzleColorIdKey, Scramble(hintPotLastPeriod));
}

void LevelProgressControl::RewardHintPot(int rewards)
{
    if (hintPotCount >= HintPotMax) return;
    // The sum is made in 64 bits so a large reward cannot overflow: 990 + 20 = 1010 is cut to 999.
    // The waiting period goes on unchanged.
    hintPotCount = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{hintPotCount} + rewards, 0, HintPotMax));
    PrefsStore::SetString(PuzzleColorKeyKey, Scramble(hintPotCount));
}

int LevelProgressControl::NumberOfPostcardsUnlocked() const
{
    return static_cast<int>(
        std::count_if(postcardCompleteStateArray.begin(), postcardCompleteStateArray.end(), [](int v) { return v > 0; }));
}
