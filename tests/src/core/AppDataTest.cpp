/*
 * Checks what the start-up and settings code leaves in the settings store, by seeding or reading
 * raw values on one side and calling AppData or PrefsStore on the other. AppData::Init works from
 * what it finds, so a test that plays an older installation fills the store first and then calls
 * Init. The store, the fixed clock and the plugin answers are shared static state, which the
 * fixture sets up afresh around each test. RestartProcess drops the store held in memory, so what
 * is read afterwards has been through the file.
 */
#include "src/core/AppData.h"
#include "src/core/PrefsStore.h"

#include "src/services/AppDataServiceFacts.h"
#include "src/services/OruPluginWrapper.h"
#include "tests/src/core/CoreFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <regex>

namespace {
class StoredAppState : public CoreFixture {
protected:
    // The day bookkeeping reads the services' answers as it does in the game.
    void SetUp() override
    {
        // The base goes first: the data folder, the store and the fixed clock have to be in place
        // before anything that may consult them is installed.
        CoreFixture::SetUp();
        AppDataServiceFacts::Install();
    }
    void TearDown() override
    {
        // The answers are static and would otherwise carry over from a test that set them into the
        // next one.
        OruPluginWrapper::SetAnswersForTesting({});
        CoreFixture::TearDown();
    }
    // Reads the raw stored text past AppData's getters, so a test pins the format on disk and not
    // just a round trip.
    std::string Text(const char* key) { return Store().GetString(key); }
};
}  // namespace

TEST_F(StoredAppState, FirstLaunchWritesTheDefaults)
{
    LogCapture log;
    AppData::Init();
    EXPECT_TRUE(AppData::Inited);
    EXPECT_EQ(Text("is_old_user"), "0");
    EXPECT_EQ(Store().GetInt("session_id"), 1);
    EXPECT_EQ(Text("vibro_right"), "0");
    EXPECT_EQ(Text("vibro_wrong"), "1");
    EXPECT_EQ(Text("sounds"), "1");
    EXPECT_EQ(Text("bulb_mode"), "1");
    EXPECT_EQ(Text("loupe"), "0");
    EXPECT_EQ(Text("first_launch"), "03/05/2024 10:00:00");
    // PrefsStore reads a missing integer as 0 as well, so the key itself is checked: the zero has
    // to be written.
    EXPECT_TRUE(Store().HasKey("seconds_count"));
    EXPECT_EQ(Store().GetInt("seconds_count"), 0);
    // The id differs from run to run, so its shape is all that can be checked: lower-case
    // hexadecimal digits in groups of 8, 4, 4, 4 and 12.
    EXPECT_TRUE(std::regex_match(Text("uid"), std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    EXPECT_TRUE(log.Contains("IsOldUser: False"));
    // The install date is now, so no day has passed and the day flags stay unwritten;
    // the facade's strategy is Undefined, so no day is tracked either.
    EXPECT_FALSE(Store().HasKey("launch_next_day"));
    EXPECT_FALSE(Store().HasKey("session_tracked"));
}

TEST_F(StoredAppState, UpgradeFromAVersionThatCountedLaunches)
{
    // A launch count with no is_old_user beside it is what makes Init decide for an old user. It
    // then counts on from 7 to 8, moves the single vibro switch to right taps and turns wrong taps
    // off. The date and the id are already there and stay as they are.
    Store().SetInt("session_id", 7);
    Store().SetString("vibro", "1");
    Store().SetString("first_launch", "01/02/2020 03:04:05");
    Store().SetString("uid", "kept-uid");
    LogCapture log;
    AppData::Init();
    EXPECT_EQ(Text("is_old_user"), "1");
    EXPECT_EQ(Store().GetInt("session_id"), 8);
    EXPECT_EQ(Text("vibro_right"), "1");
    EXPECT_EQ(Text("vibro_wrong"), "0");
    EXPECT_EQ(Text("first_launch"), "01/02/2020 03:04:05");
    EXPECT_EQ(Text("uid"), "kept-uid");
    EXPECT_TRUE(log.Contains("IsOldUser: True"));
}

TEST_F(StoredAppState, OldUserAlreadyDecidedMovesTheSwitchToWrongTaps)
{
    // With is_old_user already stored nothing is decided or logged, and the same vibro value now
    // goes to wrong taps, the opposite of the upgrade above.
    Store().SetString("is_old_user", "1");
    Store().SetInt("session_id", 3);
    Store().SetString("vibro", "1");
    LogCapture log;
    AppData::Init();
    EXPECT_EQ(Text("vibro_right"), "0");
    EXPECT_EQ(Text("vibro_wrong"), "1");
    EXPECT_FALSE(log.Contains("IsOldUser"));
}

TEST_F(StoredAppState, SecondLaunchRewritesNoDefault)
{
    AppData::Init();
    const std::string uid = AppData::GetUid();
    // Each switch is set to the opposite of its first-launch default, so a default written again
    // by the second Init would show.
    AppData::SetSoundsEnabled(false);
    AppData::SetBulbMode(false);
    AppData::SetVibroWrongEnabled(false);
    AppData::SetLoupeEnabled(true);
    AppData::SetSecondsInGame(321);
    RestartProcess();
    // Thirty hours on it is 16:00 on 6 March, so a first_launch written anew would differ from the
    // stored one.
    Clock::SetFixed(StartTime() + std::chrono::hours(30));
    AppData::Init();
    EXPECT_EQ(Store().GetInt("session_id"), 2);
    EXPECT_FALSE(AppData::GetSoundsEnabled());
    EXPECT_FALSE(AppData::GetBulbMode());
    EXPECT_FALSE(AppData::GetVibroWrongEnabled());
    EXPECT_TRUE(AppData::GetLoupeEnabled());
    EXPECT_EQ(AppData::GetSecondsInGame(), 321);
    EXPECT_EQ(AppData::GetUid(), uid);
    EXPECT_EQ(Text("first_launch"), "03/05/2024 10:00:00");
}

TEST_F(StoredAppState, BooleansReadTrueOnlyForOne)
{
    // The comparison is with the exact text "1": words for true, an empty string and even a
    // leading space all read as false.
    const struct { const char* stored; bool value; } cases[] = {{"1", true}, {"0", false}, {"true", false},
                                                                {"True", false}, {"", false}, {" 1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Store().SetString("loupe", c.stored);
        EXPECT_EQ(AppData::GetLoupeEnabled(), c.value);
    }
    Store().DeleteKey("loupe");
    EXPECT_FALSE(PrefsStore::GetBool("loupe"));
    EXPECT_EQ(PrefsStore::GetInt("missing"), 0);
    EXPECT_EQ(PrefsStore::GetString("missing"), "");
}

TEST_F(StoredAppState, StringListsEndEveryItemWithANewline)
{
    // The empty item is written as a line of its own but skipped on reading, so a list with empty
    // items comes back shorter: three go in, two come out.
    PrefsStore::SetStringList("list", std::vector<std::string>{"a", "", "b"});
    EXPECT_EQ(Text("list"), "a\n\nb\n");
    EXPECT_EQ(PrefsStore::GetStringList("list"), (std::vector<std::string>{"a", "b"}));
    // A null list writes nothing and leaves the stored one in place; it does not clear it.
    PrefsStore::SetStringList("list", nullptr);
    EXPECT_EQ(Text("list"), "a\n\nb\n");
    EXPECT_TRUE(PrefsStore::GetStringList("missing").empty());
    RestartProcess();
    EXPECT_EQ(PrefsStore::GetStringList("list"), (std::vector<std::string>{"a", "b"}));
}

TEST_F(StoredAppState, ListItemsThatCannotBeReadAreDropped)
{
    // Bad lines are skipped one by one and the rest keep their order. "x" is no number, and
    // 99999999999 is beyond the largest 32-bit int, 2147483647.
    Store().SetString("local_notifs", "12\nx\n-4\n99999999999\n7\n");
    EXPECT_EQ(AppData::GetLocalNotifications(), (std::vector<int>{12, -4, 7}));
    AppData::SetLocalNotifications({5, 6});
    EXPECT_EQ(Text("local_notifs"), "5\n6\n");
    Store().SetString("last_rateus_shows", "03/01/2024 09:00:00\n2024-03-02\n");
    EXPECT_EQ(AppData::GetLastRateUsShows(), (std::vector<DateTime>{DateTime::FromCivil(2024, 3, 1, 9, 0, 0)}));
}

TEST_F(StoredAppState, DatesReadBackTheSameAndUnreadableOnesAsTheMinimum)
{
    const DateTime leaving = DateTime::FromCivil(2024, 12, 31, 23, 59, 58);
    AppData::SetEndSessionTime(leaving);
    RestartProcess();
    EXPECT_EQ(AppData::GetEndSessionTime(), leaving);
    // An empty value, a day-first date with dots and plain nonsense all give the minimum date, the
    // same answer as a missing key, so callers have one case to test for.
    for (const char* stored : {"", "31.12.2024 23:59:58", "garbage"}) {
        Store().SetString("end_session_time", stored);
        EXPECT_TRUE(AppData::GetEndSessionTime().IsMinValue());
    }
    Store().DeleteKey("end_session_time");
    EXPECT_TRUE(AppData::GetEndSessionTime().IsMinValue());
}

TEST_F(StoredAppState, RateUsKeepsTheLastTwoPrompts)
{
    // The prompts fall at 10:00, 10:01 and 10:02; the third pushes out the oldest, and the two
    // left are stored oldest first.
    for (int i = 0; i < 3; ++i) {
        AppData::AddNewRateUsView();
        Clock::Advance(std::chrono::minutes(1));
    }
    EXPECT_EQ(Text("last_rateus_shows"), "03/05/2024 10:01:00\n03/05/2024 10:02:00\n");
}

TEST_F(StoredAppState, DayBookkeepingTracksTheDayOnlyWithADefinedStrategy)
{
    AppData::CheckSessionEvents();
    EXPECT_FALSE(Store().HasKey("session_tracked"));

    // The first answer, the test group, is left open here, and a defined strategy is enough to get
    // the day tracked. It is stored as midnight of the current day, without the 10:00.
    OruPluginWrapper::SetAnswersForTesting({std::nullopt, BannerStrategy::AllScreens});
    AppData::CheckSessionEvents();
    EXPECT_EQ(Text("session_tracked"), "03/05/2024 00:00:00");
    // Once today is tracked, a later day of an earlier record is written again.
    Store().SetString("session_tracked", "03/04/2024 00:00:00");
    AppData::CheckSessionEvents();
    EXPECT_EQ(Text("session_tracked"), "03/05/2024 00:00:00");

    // A group that is answered as Undefined stops the tracking even though the strategy is
    // defined. The key is deleted first, so its absence shows that nothing was written.
    OruPluginWrapper::SetAnswersForTesting({ABTestGroup::Undefined, BannerStrategy::AllScreens});
    Store().DeleteKey("session_tracked");
    AppData::CheckSessionEvents();
    EXPECT_FALSE(Store().HasKey("session_tracked"));
}

TEST_F(StoredAppState, TheLaunchCounterStopsAtItsLimit)
{
    // One below the limit still counts up, while at the limit the value stays, since adding one to
    // INT_MAX would overflow a signed int. A negative count is simply raised by one, from -3 to
    // -2.
    const struct { int stored; int counted; } cases[] = {
        {INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX}, {-3, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        RestartProcess();
        Store().SetInt("session_id", c.stored);
        Store().SetString("first_launch", "01/02/2020 03:04:05");
        AppData::Init();
        EXPECT_EQ(Store().GetInt("session_id"), c.counted);
        EXPECT_EQ(Text("first_launch"), "01/02/2020 03:04:05") << "a counter at its limit is no first launch";
    }
}
