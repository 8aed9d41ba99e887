/*
 * Turns the advertising enumerations into text by a switch over the enumerators, with the number
 * as the fallback. The strings are written out by hand, so renaming an enumerator does not change
 * what is printed.
 */
#include "src/services/AdvertisingTypes.h"

std::string ToString(ABTestGroup group)
{
    switch (group) {
    case ABTestGroup::Undefined: return "Undefined";
    case ABTestGroup::None: return "None";
    case ABTestGroup::RewardedNo_ContentMedium: return "RewardedNo_ContentMedium";
    case ABTestGroup::RewardedYes_ContentMedium_New: return "RewardedYes_ContentMedium_New";
    case ABTestGroup::RewardedYes_ContentHard: return "RewardedYes_ContentHard";
    case ABTestGroup::RewardedNo_ContentHard: return "RewardedNo_ContentHard";
    case ABTestGroup::RewardedNo_ContentEasy: return "RewardedNo_ContentEasy";
    case ABTestGroup::RewardedNo_ContentMedium_Old: return "RewardedNo_ContentMedium_Old";
    case ABTestGroup::Rewarded_yes_content_medium_no1screen: return "Rewarded_yes_content_medium_no1screen";
    case ABTestGroup::Rewarded_yes_content_hard_no1screen: return "Rewarded_yes_content_hard_no1screen";
    case ABTestGroup::RewardedNo_ContentMedium_Revealed: return "RewardedNo_ContentMedium_Revealed";
    }
    // Reached only when no case matched: a group of 11 prints "11", while 10 still prints its
    // name. Leaving out a default lets compilers warn about an enumerator that has no case.
    return std::to_string(static_cast<std::int32_t>(group));
}

std::string ToString(BannerStrategy strategy)
{
    switch (strategy) {
    case BannerStrategy::OnlyGame: return "OnlyGame";
    case BannerStrategy::AllScreens: return "AllScreens";
    case BannerStrategy::Undefined: return "Undefined";
    }
    // The same fallback: strategy 2 prints "Undefined", strategy 3 prints "3".
    return std::to_string(static_cast<int>(strategy));
}

std::string ToString(BannerPosition position)
{
    switch (position) {
    case BannerPosition::Top: return "Top";
    case BannerPosition::Bottom: return "Bottom";
    case BannerPosition::Undefined: return "Undefined";
    }
    return std::to_string(static_cast<int>(position));
}
