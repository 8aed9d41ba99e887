#pragma once
#include <string>
#include <vector>

#include "src/core/AppData.h"
#include "src/daily/GetNameScript.h"
#include "src/daily/LevelProgressControl.h"

namespace Fuzz {

// Every stored-setting key the game reads back, in one order for the harness
// and the seed writer: an input names a key by its position here.
inline const std::vector<std::string>& SettingKeys()
{
    static const std::vector<std::string> keys = {
        AppData::UidKey, AppData::AppRatedKey, AppData::SessionIdKey, AppData::LastRateUsShowsKey,
        AppData::LocalNotificationsKey, AppData::VibroKey, AppData::VibroRightKey, AppData::VibroWrongKey,
        AppData::SoundsKey, AppData::TutorialKey, AppData::Tutorial3DKey, AppData::IsOldUserKey,
        AppData::BulbModeKey, AppData::LoupeKey, AppData::SpecPageKey, AppData::LaunchNextDayKey,
        AppData::LaunchNext2DaysKey, AppData::EndSessionTimeKey, AppData::SessionTrackedKey, AppData::FirstLaunchKey,
        AppData::IntersCountKey, AppData::SecondsCountKey, AppData::WeekSecondsTrackedKey, AppData::PrevHostKey,
        AppData::PictureDoneKey, AppData::PictureDoneCountKey, GetNameScript::TodayDataKey,
        GetNameScript::YesterdayDataKey, GetNameScript::EreyesterdayDataKey, GetNameScript::PersonalBestKey,
        GetNameScript::DataFileKey, std::string(GetNameScript::FetchedPrefix) + "065-2024",
        LevelProgressControl::PuzzleColorIdKey, LevelProgressControl::PuzzleColorKeyKey,
        LevelProgressControl::SuggestHintKey};
    return keys;
}

// How an input stores one value: the key's position, then 0 and a 4-byte
// integer, 1 and a text of a length byte and its bytes, or 2 and an 8-byte
// number stored scrambled as the daily progress holder stores its values.
enum class SettingKind : unsigned char { Integer = 0, Text = 1, Scrambled = 2 };

}  // namespace Fuzz
