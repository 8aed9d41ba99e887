#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/RecordingLeaderboard.h"
#include "src/daily/LeaderboardScript.h"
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
    Make();
    EXPECT_EQ(Board().SignInCalls(), 1);
    EXPECT_TRUE(log.Contains("InitLeaderboards :  Already Authenticated"));
}

TEST_F(LeaderboardAccess, ReportingWhileSignedOutIsDroppedAndContactsNothing)
{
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
    Board().HoldAnswers(true);
    script.ShowLeaderboards();
    EXPECT_EQ(Board().ShownCount(), 0);   // not before the answer
    Board().ReleaseAnswers();
    EXPECT_EQ(Board().ShownCount(), 1);
    script.ShowLeaderboards();   // signed in now: at once
    EXPECT_EQ(Board().SignInCalls(), 3);
    EXPECT_EQ(Board().ShownCount(), 2);
}
