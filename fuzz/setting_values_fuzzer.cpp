// Stored setting values the game reads back: every key of the app state, the
// daily records and the daily progress holder's values, each stored as an
// integer or a text the input chooses (the holder's scrambled values also as a
// scrambled number, so the range checks behind the parse are reached). Then the
// launch, the day bookkeeping, the rate-us list, the daily records and the
// progress holder run on them as a start of the game would.
#include "fuzz/FuzzSupport.h"
#include "fuzz/SettingKeys.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/io/SettingsStore.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "src/core/AppData.h"
#include "src/daily/GetNameScript.h"
#include "src/daily/LevelProgressControl.h"
#include "src/services/OruPluginWrapper.h"

#include <memory>

namespace {
// Reads little-endian numbers off the front of the input; zeros once it runs out.
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::uint64_t Take(int count)
    {
        std::uint64_t value = 0;
        for (int i = 0; i < count && !bytes.empty(); ++i) {
            value |= static_cast<std::uint64_t>(bytes.front()) << (8 * i);
            bytes = bytes.subspan(1);
        }
        return value;
    }
    std::string TakeText()
    {
        const std::size_t length = std::min<std::size_t>(Take(1), bytes.size());
        std::string text(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        bytes = bytes.subspan(length);
        return text;
    }
};

HeadlessPlatform& Platform()
{
    static std::unique_ptr<HeadlessPlatform> platform = std::make_unique<HeadlessPlatform>();
    return *platform;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::ResetFolders();
    Platform();   // made first: making it resets the engine
    Clock::SetFixed(Clock::FromCivil(CivilTime{2024, 3, 5, 10, 0, 0, 0, 2}));
    SettingsStore& store = SettingsStore::Shared();
    Reader input{{data, size}};
    while (!input.bytes.empty()) {
        const std::vector<std::string>& keys = Fuzz::SettingKeys();
        const std::string& key = keys[input.Take(1) % keys.size()];
        switch (input.Take(1) % 3) {
        case 0: store.SetInt(key, static_cast<int>(static_cast<std::uint32_t>(input.Take(4)))); break;
        case 1: store.SetString(key, input.TakeText()); break;
        default: store.SetString(key, LevelProgressControl::Scramble(static_cast<std::int64_t>(input.Take(8)))); break;
        }
    }

    AppData::Init();
    AppData::AddNewRateUsView();
    AppData::GetLastRateUsShows();
    AppData::GetLocalNotifications();
    AppData::GetEndSessionTime();
    AppData::GetFirstLaunch();
    OruPluginWrapper::Instance()->HandleInterstitialOpened();

    GetNameScript::UpdateDailyRecords();
    for (const char* record : {GetNameScript::TodayDataKey, GetNameScript::YesterdayDataKey, GetNameScript::EreyesterdayDataKey})
        GetNameScript::GetDailyStars(record);
    GetNameScript::TodayPersonalBest();
    GetNameScript::DailyDataExists(GetNameScript::GetDailyIdentity(0));

    GameObject* object = GameObject::Create("LevelProgressControl");
    LevelProgressControl* holder = object->AddComponent<LevelProgressControl>();
    Platform().Step();
    holder->CheckHintPot();
    holder->IncrementHintPot();
    holder->RewardHintPot(5);
    holder->SaveProgressData();
    Object::Destroy(object);
    Platform().Step();
    return 0;
}
