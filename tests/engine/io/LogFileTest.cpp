/*
 * Exercises LogFile, which copies what goes through Log into a file for as long as the object
 * lives. The tests open one in an inner block, log, and read the file back after the block has
 * closed it, mostly through Messages, which removes the time stamps. Size limits are made small so
 * that the move to "game.log.1" happens within a few lines.
 */
#include "engine/io/LogFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;

// The log lines without their time stamps ("2026-12-27 13:49:03.125 ").
std::string Messages(const fs::path& path)
{
    std::string text = ReadTextFile(path), out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Without a final newline, end is npos and the length is larger than what remains, so
        // substr takes the rest and the loop then stops.
        const std::string line = text.substr(start, end - start);
        // The stamp is 10 + 1 + 12 + 1 = 24 characters; a line no longer than that is kept whole.
        out += (line.size() > 24 ? line.substr(24) : line) + "\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
    }
    // Echo is a setting of the whole process, so it is turned on again for the tests that follow.
    void TearDown() override { Log::SetEcho(true); }
    TempDir m_dir;
};
}  // namespace

TEST_F(LogFileTest, EveryLevelIsWrittenWithItsTagBelowTheConsoleLevelToo)
{
    const fs::path path = m_dir / "game.log";
    {
        const LogFile file(path.string());
        ASSERT_TRUE(file.IsOpen());
        Log::SetConsoleLevel(LogLevel::Warning);
        Log::Debug("LoadFromFile a.dat");
        Log::Info("Main menu initialize");
        Log::Warning("net: slow");
        Log::Error("io: broken");
        // Also process-wide, so the level is put back before the block ends.
        Log::SetConsoleLevel(LogLevel::Debug);
    }
    Log::Info("after the file closed");
    EXPECT_EQ(Messages(path), "debug: LoadFromFile a.dat\nMain menu initialize\nwarning: net: slow\nerror: io: broken\n");
    EXPECT_EQ(ReadTextFile(path).substr(4, 1), "-") << "lines start with the date";
}

TEST_F(LogFileTest, AFullFileMovesAsideSoTheLogNeverGrowsPastTwiceItsCap)
{
    const fs::path path = m_dir / "game.log";
    constexpr std::uintmax_t Cap = 2000;
    {
        const LogFile file(path.string(), Cap);
        // Each line takes about 50 bytes, so 200 lines make about 10000, five times the cap: the
        // file has to move aside repeatedly, each time over the older one.
        for (int i = 0; i < 200; ++i) Log::Info("line " + std::to_string(i) + " of a long session");
    }
    ASSERT_TRUE(fs::exists(m_dir / "game.log.1"));
    EXPECT_LE(fs::file_size(path), Cap);
    EXPECT_LE(fs::file_size(m_dir / "game.log.1"), Cap);
    EXPECT_FALSE(fs::exists(m_dir / "game.log.2"));
    // The newest lines are in the current file, the ones before them in the old one.
    EXPECT_NE(ReadTextFile(path).find("line 199 of"), std::string::npos);
    EXPECT_NE(ReadTextFile(m_dir / "game.log.1").find(" of a long session"), std::string::npos);
}

TEST_F(LogFileTest, ARunAfterOneThatFilledTheFileStartsAFreshOne)
{
    const fs::path path = m_dir / "game.log";
    // With 301 bytes the file is already past the cap of 200 when it is opened, so it replaces the
    // oldest run in "game.log.1".
    WriteTextFile(path, std::string(300, 'x') + "\n");
    WriteTextFile(m_dir / "game.log.1", "the oldest run\n");
    {
        const LogFile file(path.string(), 200);
        Log::Info("this run");
    }
    EXPECT_EQ(Messages(path), "this run\n");
    EXPECT_EQ(ReadTextFile(m_dir / "game.log.1"), std::string(300, 'x') + "\n");

    // Below the cap the file goes on.
    {
        const LogFile file(path.string(), 200);
        Log::Info("the next run");
    }
    EXPECT_EQ(Messages(path), "this run\nthe next run\n");
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsSaidOnTheLog)
{
    // The capture has to exist before the LogFile, whose constructor reports the failure.
    LogCapture log;
    const LogFile file((m_dir / "missing" / "game.log").string());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(log.Contains("cannot be opened"));
}
