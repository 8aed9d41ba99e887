/*
 * Tests the desktop leaderboard, which keeps its boards in an XML file and counts a lower score as
 * better. Scores are accepted only after SignIn, are sorted and cut to ten for each board, and are
 * read back by a new object on the same path. The sign-in itself is not stored.
 */
#include "engine/device/DesktopLeaderboard.h"

#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {
std::vector<std::int64_t> ScoresOf(const std::vector<LeaderboardScore>& lines)
{
    std::vector<std::int64_t> scores;
    for (const LeaderboardScore& line : lines) scores.push_back(line.score);
    return scores;
}
}  // namespace

TEST(DesktopLeaderboard, ScoresAreKeptInTheDataFolderLowestFirst)
{
    TempDir dir;
    const std::string path = (dir / "leaderboards.xml").string();
    {
        // This block destroys the first board, so the later one can only know what was written to
        // the file.
        DesktopLeaderboard board(path);
        bool answered = false;
        board.SignIn([&answered](bool ok) { answered = ok; });
        EXPECT_TRUE(answered);
        EXPECT_TRUE(board.IsSignedIn());
        // An empty callback is allowed when the caller does not need the answer.
        for (const std::int64_t score : {250, 190, 400}) board.ReportScore(score, "daily", {});
        board.ReportScore(12, "other", {});
    }
    DesktopLeaderboard later(path);
    EXPECT_FALSE(later.IsSignedIn());   // signing in lasts one run
    EXPECT_EQ(later.LeaderboardIds(), (std::vector<std::string>{"daily", "other"}));
    const std::vector<LeaderboardScore> daily = later.Scores("daily");
    EXPECT_EQ(ScoresOf(daily), (std::vector<std::int64_t>{190, 250, 400}));
    EXPECT_EQ(daily[0].player, DesktopLeaderboard::LocalPlayerName());
    EXPECT_TRUE(later.Scores("unknown").empty());
}

TEST(DesktopLeaderboard, ABoardKeepsItsBestTenAndDropsScoresReportedSignedOut)
{
    QuietLog log;
    TempDir dir;
    DesktopLeaderboard board((dir / "leaderboards.xml").string());
    bool answer = true;
    // 5 would be the best score of the test, so it would stand first below if it had been kept.
    board.ReportScore(5, "daily", [&answer](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    EXPECT_TRUE(board.Scores("daily").empty());
    board.SignIn({});
    // Thirteen scores, each better than the one before, so every one enters the board. From the
    // eleventh on, the worst drops out: 20, 19 and 18 go, and 8 to 17 stay.
    for (int score = 20; score >= 8; --score) board.ReportScore(score, "daily", {});
    EXPECT_EQ(ScoresOf(board.Scores("daily")), (std::vector<std::int64_t>{8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
}

TEST(DesktopLeaderboard, ShowingOpensTheGamesScreenWhenItHasOne)
{
    QuietLog log;
    TempDir dir;
    DesktopLeaderboard board((dir / "leaderboards.xml").string());
    board.ShowLeaderboard();
    // With no screen set, the board falls back to writing its scores to the log.
    EXPECT_TRUE(log.Contains("device: leaderboard: no scores yet"));
    int shown = 0;
    board.SetScreen([&shown] { ++shown; });
    board.ShowLeaderboard();
    EXPECT_EQ(shown, 1);
}

TEST(DesktopLeaderboard, ADamagedFileIsLoggedAndTheBoardsStartEmpty)
{
    QuietLog log;
    TempDir dir;
    // The root and board elements are never closed, so this is not well-formed XML and the file
    // gives no boards at all.
    WriteTextFile(dir / "leaderboards.xml", "<Leaderboards><Leaderboard id=\"daily\"><Score score=\"abc\"/>");
    DesktopLeaderboard board((dir / "leaderboards.xml").string());
    EXPECT_TRUE(board.LeaderboardIds().empty());
    EXPECT_GE(log.ErrorCount(), 1);
    // Well-formed this time, so only the entry whose score is not a number is skipped and 42 is
    // kept.
    WriteTextFile(dir / "leaderboards.xml",
                  "<Leaderboards><Leaderboard id=\"daily\"><Score score=\"abc\"/><Score score=\"42\" player=\"ann\"/>"
                  "</Leaderboard></Leaderboards>");
    DesktopLeaderboard again((dir / "leaderboards.xml").string());
    EXPECT_EQ(ScoresOf(again.Scores("daily")), (std::vector<std::int64_t>{42}));
}
