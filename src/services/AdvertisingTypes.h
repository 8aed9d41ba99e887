#pragma once
#include <cstdint>
#include <string>

// The advertising plug-in's A/B test groups; the facade always answers 3.
enum class ABTestGroup : std::int32_t {
    Undefined = 0,
    None = 1,
    RewardedNo_ContentMedium = 2,
    RewardedYes_ContentMedium_New = 3,
    RewardedYes_ContentHard = 4,
    RewardedNo_ContentHard = 5,
    RewardedNo_ContentEasy = 6,
    RewardedNo_ContentMedium_Old = 7,
    Rewarded_yes_content_medium_no1screen = 8,
    Rewarded_yes_content_hard_no1screen = 9,
    RewardedNo_ContentMedium_Revealed = 10,
};

// Where a banner may show.
enum class BannerStrategy { OnlyGame = 0, AllScreens = 1, Undefined = 2 };
enum class BannerPosition { Top = 0, Bottom = 1, Undefined = 2 };

// The enumerator names, as log lines print them; a value outside the
// enumeration prints as its number.
std::string ToString(ABTestGroup group);
std::string ToString(BannerStrategy strategy);
std::string ToString(BannerPosition position);
