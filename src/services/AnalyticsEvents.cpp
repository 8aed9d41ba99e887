/*
 * Ties each analytics event to its name through one table, in which an event's numeric value is
 * its index. AllAnalyticsEvents counts through the table to list the events, and ToString looks a
 * single one up.
 */
#include "src/services/AnalyticsEvents.h"

#include <array>

namespace {
// The order must follow the enumeration's values: 4 gives "Image_opened". An entry inserted in the
// middle shifts the names after it, and the array size has to grow with the list.
constexpr std::array<const char*, 53> Names = {
    "Undefined",
    "MainScr_opened",
    "MyWorksScr_opened",
    "PhotosScr_opened",
    "Image_opened",
    "DeleteBtn_tapped",
    "Delete_success",
    "Interstitial_showed",
    "InfoScr_opened",
    "RateUs_tapped",
    "MoreAppsBtn_tapped",
    "HelpScr_opened",
    "SupportScr_opened",
    "tutorial_opened",
    "tutorial_closed",
    "FiltersScr_opened",
    "FiltersScr_closed",
    "LongTap_activated",
    "ShareScr_opened",
    "SaveBtn_tapped",
    "Save_success",
    "ShareBtn_tapped",
    "ShareViaFbBtn_tapped",
    "ShareViaInstagramBtn_tapped",
    "Element_colored",
    "coloring_session",
    "Image_continued",
    "Image_Reopened",
    "BackBtn_Tapped",
    "Zoom_done",
    "Image_done",
    "gamescreen_booster_grenade",
    "gamescreen_booster_grenade_used",
    "gamescreen_booster_grenade_add",
    "gamescreen_booster_magicwand",
    "gamescreen_booster_magicwand_used",
    "gamescreen_booster_magicwand_add",
    "session_1day",
    "session_2ndDay",
    "session_nearest2days",
    "picture_completed",
    "picture_completed_1st",
    "picture_completed_2nd",
    "picture_completed_3rd",
    "picture_completed_5th",
    "picture_selected",
    "picture_opened",
    "time_total",
    "time_gamescreen",
    "previous_users",
    "share_art",
    "fire_avg_impression_7d",
    "fire_avg_time_7d",
};
}  // namespace

const std::vector<AnalyticsEvents>& AllAnalyticsEvents()
{
    // Built on the first call and shared from then on, so callers get a reference to one list. It
    // includes value 0, "Undefined".
    static const std::vector<AnalyticsEvents> all = [] {
        std::vector<AnalyticsEvents> events;
        for (std::size_t i = 0; i < Names.size(); ++i) events.push_back(static_cast<AnalyticsEvents>(i));
        return events;
    }();
    return all;
}

std::string ToString(AnalyticsEvents event)
{
    const auto index = static_cast<std::size_t>(event);
    // The last valid index is 52; a value of 53 has no entry and comes back as "53".
    return index < Names.size() ? Names[index] : std::to_string(index);
}
