/*
 * Drives the daily window as a player would and reads back what its widgets show. Each test writes
 * a catalogue, starts the menu and opens the window, then checks one stage of a day's row: stars
 * and dates from stored results, the fetch that turns a button from Download to Play, and the
 * picture that replaces a placeholder. Days are named by offset, 0 for today, -1 for yesterday and
 * -2 for the day before, and that offset links the identities, the buttons and the puzzle that is
 * opened.
 */
#include "tests/src/ui/MenuFixture.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/core/PrefsStore.h"
#include "src/daily/DailyGame.h"
#include "src/daily/GetNameScript.h"

#include <gtest/gtest.h>

namespace {
class DailyWindowScreen : public MenuFixture {
protected:
    void TearDown() override
    {
        // The daily state is reached through static calls and so can outlast one test. It is reset
        // before the fixture is taken down, so that a daily puzzle opened in one test does not
        // mark the next one as daily.
        DailyGame::ResetState(false);
        MenuFixture::TearDown();
    }
    GetNameScript& OpenDaily()
    {
        Menu().OpenDailyArt();
        Step(20);
        GetNameScript* daily = GetNameScript::Instance();
        EXPECT_NE(daily, nullptr);
        return *daily;
    }
    // The won stars shown in a row's group ("StarL", "StarM", "StarR"); their empty places show otherwise.
    static int StarsShown(const GameObject* group)
    {
        // Counts only active children, because a place holds both kinds of object and shows one of
        // them. A result of one star gives one won star and two markers, which still adds up to
        // three places.
        int won = 0;
        int empty = 0;
        const Transform& stars = group->GetTransform();
        for (std::size_t i = 0; stars.GetChild(i); ++i) {
            const GameObject& star = stars.GetChild(i)->GetGameObject();
            if (!star.IsActiveSelf()) continue;
            // Searching backwards from position 0 can match only at the start of the name, so this
            // is a prefix test.
            if (star.GetName().rfind("StarMarker", 0) == 0) ++empty;
            else ++won;
        }
        EXPECT_EQ(won + empty, 3) << "each place shows a star or its empty place";
        return won;
    }
    static std::string Label(const Button* button) { return button->GetGameObject().GetComponentInChildren<Text>(true)->GetText(); }
};
}  // namespace

TEST_F(DailyWindowScreen, TheThreeDaysShowTheirStarsDatesAndFetchButtons)
{
    WriteCatalogue(6);
    Start();
    const std::string today = GetNameScript::GetDailyIdentity(0);
    const std::string yesterday = GetNameScript::GetDailyIdentity(-1);
    const std::string ereyesterday = GetNameScript::GetDailyIdentity(-2);
    // A stored result is the day's identity, a dash and a number. 3 and 1 light that many stars,
    // while 99 must light none rather than fill the row.
    PrefsStore::SetString(GetNameScript::TodayDataKey, today + "-3");
    PrefsStore::SetString(GetNameScript::YesterdayDataKey, yesterday + "-1");
    PrefsStore::SetString(GetNameScript::EreyesterdayDataKey, ereyesterday + "-99");
    GetNameScript& daily = OpenDaily();
    EXPECT_EQ(StarsShown(daily.starsParentToday.Get()), 3);
    EXPECT_EQ(StarsShown(daily.starsParentYesterday.Get()), 1);
    EXPECT_EQ(StarsShown(daily.starsParentEreyesterday.Get()), 0);
    // The clock of the fixture stands at 10:00 UTC on 5 March: the puzzle day is the 5th.
    EXPECT_EQ(daily.dateNumTodayText->GetText(), "05");
    EXPECT_EQ(daily.dateNumYesterdayText->GetText(), "04");
    EXPECT_EQ(daily.dateNumEreyesterdayText->GetText(), "03");
    EXPECT_EQ(Label(daily.todayButton.Get()), "Download Mar 05");
    EXPECT_EQ(daily.bestTimeText->GetText(), "Today's Personal Best Time is 10:00");
}

TEST_F(DailyWindowScreen, FetchingADayTurnsItsButtonToPlayWhichOpensTheDailyPuzzle)
{
    WriteCatalogue(6);
    Start();
    GetNameScript& daily = OpenDaily();
    // The same call has two meanings: the first press fetches the day, and once the label reads
    // Play, the second press opens it.
    daily.PressDownloadorPlay(-1);
    ASSERT_TRUE(Platform().StepUntil([&] { return Label(daily.yesterdayButton.Get()) == "Play Mar 04"; }, 120));
    EXPECT_EQ(Label(daily.todayButton.Get()), "Download Mar 05");
    daily.PressDownloadorPlay(-1);
    ASSERT_TRUE(ReachesScene("2DScene", 60));
    EXPECT_TRUE(DailyGame::IsDailyArt());
    // Reaching the scene is not enough, since the puzzle starts some steps later. The instance is
    // tested first because it may not exist yet.
    ASSERT_TRUE(Platform().StepUntil(
        [] { return DailyGame::Instance() && DailyGame::Instance()->puzzleState == DailyGame::PuzzleState::PUZZLE_PLAYING; },
        120));
    EXPECT_GT(DailyGame::Instance()->numberOfCells, 0);
    // The puzzle must carry yesterday's identity, not today's, or its result would count for the
    // wrong day.
    EXPECT_EQ(DailyGame::Instance()->PlayedIdentity(), GetNameScript::GetDailyIdentity(-1));
}

TEST_F(DailyWindowScreen, AFetchedDayShowsItsPictureWhereItsPlaceholderWas)
{
    WriteCatalogue(6);
    Start();
    GetNameScript& daily = OpenDaily();
    // The icon and the placeholder shown until it comes share the row's icon back.
    const auto placeholderOf = [](const Image* icon) {
        const Transform* found = icon->GetGameObject().GetTransform().GetParent()->Find("Placeholder");
        return found ? &found->GetGameObject() : nullptr;
    };
    // Stops the test here if the placeholder is missing, as the next lines dereference what the
    // lambda returns.
    ASSERT_NE(placeholderOf(daily.puzzleReadyYesterdayImg.Get()), nullptr);
    EXPECT_TRUE(placeholderOf(daily.puzzleReadyYesterdayImg.Get())->IsActiveSelf());
    EXPECT_FALSE(daily.puzzleReadyYesterdayImg->GetGameObject().IsActiveSelf());

    daily.PressDownloadorPlay(-1);
    // The changed label marks the end of the fetch, so the picture is checked only after it.
    ASSERT_TRUE(Platform().StepUntil([&] { return Label(daily.yesterdayButton.Get()) == "Play Mar 04"; }, 120));
    EXPECT_TRUE(daily.puzzleReadyYesterdayImg->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(placeholderOf(daily.puzzleReadyYesterdayImg.Get())->IsActiveSelf())
        << "a picture narrower than its square would show the placeholder beside it";
    // The days not fetched keep their placeholders.
    EXPECT_TRUE(placeholderOf(daily.puzzleReadyTodayImg.Get())->IsActiveSelf());
    EXPECT_FALSE(daily.puzzleReadyTodayImg->GetGameObject().IsActiveSelf());
}
