/*
 * Runs the leaderboard script against a recording service that counts sign-ins, reports and
 * showings and can refuse or hold its answers. Enabling the script asks for a sign-in; reports are
 * dropped while signed out, and the button signs in first and shows the board once that succeeds.
 * The chapter checks read the arrays of the progress holder instead of the service.
 */
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/RecordingLeaderboard.h"
#include "src/daily/LeaderboardScript.h"
#include "src/daily/LevelProgressControl.h"
#include "tests/src/core/CoreFixture.h"

#include <gtest/gtest.h>

namespace {
class LeaderboardAccess : public CoreFixture {
protected:
    RecordingLeaderboard& Board() { return Devices().leaderboard; }
    LeaderboardScript& Make() { return *GameObject::Create("Leaderboard")->AddComponent<LeaderboardScript>(); }
};
}  // namespace

TEST_F(LeaderboardAccess, EnablingSignsInOnceAndASignedInPlayerIsNotAskedAgain)
{
    LogCapture log;
    Make();
    EXPECT_EQ(Board().SignInCalls(), 1);
    EXPECT_TRUE(log.Contains("ProcessAuthentication - success"));
    // A fresh component still finds the player signed in.
    Make();
    EXPECT_EQ(Board().SignInCalls(), 1);
    EXPECT_TRUE(log.Contains("InitLeaderboards :  Already Authenticated"));
}

TEST_F(LeaderboardAccess, ReportingWhileSignedOutIsDroppedAndContactsNothing)
{
    // Must be set before Make(), because enabling the script already asks for the sign-in.
    Board().SetSignInAnswer(false);
    LogCapture log;
    LeaderboardScript& script = Make();
    EXPECT_TRUE(log.Contains("ProcessAuthentication - failed"));
    script.ReportLeaderboardScore(95, "daily_best_time");
    EXPECT_TRUE(log.Contains("ReportLeaderboardScore NOT authenticated"));
    EXPECT_TRUE(Board().Reports().empty());
}

TEST_F(LeaderboardAccess, AReportSaysWhetherTheServiceTookIt)
{
    LeaderboardScript& script = Make();
    LogCapture log;
    script.ReportLeaderboardScore(95, "daily_best_time");
    EXPECT_EQ(Board().Reports(), (std::vector<ScoreReport>{{95, "daily_best_time"}}));
    EXPECT_TRUE(log.Contains("Reported time successfully"));
    Board().SetReportAnswer(false);
    script.ReportLeaderboardScore(80, "daily_best_time");
    EXPECT_TRUE(log.Contains("Failed to report time daily_best_time"));
}

TEST_F(LeaderboardAccess, TheButtonWhileSignedOutShowsTheBoardOnlyAfterASuccessfulSignIn)
{
    Board().SetSignInAnswer(false);
    LeaderboardScript& script = Make();
    script.ShowLeaderboards();
    EXPECT_EQ(Board().SignInCalls(), 2);
    EXPECT_EQ(Board().ShownCount(), 0);
    Board().SetSignInAnswer(true);
    // Holding the answer separates the press from its result, which proves that the board waits
    // for the sign-in.
    Board().HoldAnswers(true);
    script.ShowLeaderboards();
    EXPECT_EQ(Board().ShownCount(), 0);   // not before the answer
    Board().ReleaseAnswers();
    EXPECT_EQ(Board().ShownCount(), 1);
    script.ShowLeaderboards();   // signed in now: at once
    // One call came from Make() and one from each signed-out press; the last press added none.
    EXPECT_EQ(Board().SignInCalls(), 3);
    EXPECT_EQ(Board().ShownCount(), 2);
}

TEST_F(LeaderboardAccess, AChapterCountsOnlyItsOwnEntries)
{
    LevelProgressControl* holder = GameObject::Create("LevelProgressControl")->AddComponent<LevelProgressControl>();
    Platform().Step();
    LeaderboardScript& script = Make();
    // Six postcards make a chapter, so chapter 2 is indexes 6 to 11. An entry counts at state 2,
    // and a single 1 undoes the chapter.
    for (std::size_t i = 6; i < 12; ++i) holder->postcardCompleteStateArray[i] = 2;
    EXPECT_FALSE(script.TestChapterComplete(1));
    EXPECT_TRUE(script.TestChapterComplete(2));
    holder->postcardCompleteStateArray[11] = 1;
    EXPECT_FALSE(script.TestChapterComplete(2));
    // 72 levels make a chapter, so chapter 3 is 144 to 215. The argument is the chapter; the 3 in
    // the method name is the star count. Chapter 11 would start at 720, the array's size.
    for (std::size_t i = 144; i < 216; ++i) holder->starsArray[i] = 3;
    EXPECT_TRUE(script.TestChapter3Starred(3));
    EXPECT_FALSE(script.TestChapter3Starred(2));
    EXPECT_FALSE(script.TestChapter3Starred(11));   // past the array
    // Chapters count from 1, so 0 would lead to a negative index if it were not refused.
    EXPECT_FALSE(script.TestChapterComplete(0));
}
