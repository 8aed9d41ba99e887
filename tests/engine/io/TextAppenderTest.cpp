/*
 * Checks that TextAppender adds text to the end of a file, hands it over on flush, close or
 * destruction, and can trim an unfinished last line when it opens. Tests write through the
 * appender and compare the whole file through separate reads, sometimes while it is still open, to
 * pin down when the text arrives. Failed opens must leave an appender that refuses writes and logs
 * the reason.
 */
#include "engine/io/TextAppender.h"

#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>

TEST(TextAppender, KeepsContentAcrossFlushAndReopening)
{
    TempDir dir;
    const std::string path = (dir / "work.dat.his").string();
    WriteTextFile(path, "0:0;\n");

    TextAppender history;
    ASSERT_TRUE(history.Open(path));
    EXPECT_TRUE(history.WriteLine("1:2;3:4;"));
    EXPECT_TRUE(history.Write("5:6;"));
    EXPECT_TRUE(history.Flush());
    EXPECT_EQ(ReadTextFile(path), "0:0;\n1:2;3:4;\n5:6;") << "a flush hands the lines to the system while the file stays open";

    history.Close();
    EXPECT_FALSE(history.IsOpen());
    ASSERT_TRUE(history.Open(path));
    // "5:6;" was written without a line end, so this empty line supplies only the missing "\n".
    // "7:8;" then starts on a line of its own.
    EXPECT_TRUE(history.WriteLine(""));
    EXPECT_TRUE(history.WriteLine("7:8;"));
    history.Close();
    EXPECT_EQ(ReadTextFile(path), "0:0;\n1:2;3:4;\n5:6;\n7:8;\n");
}

TEST(TextAppender, CreatesAMissingFileAndWritesAtDestruction)
{
    TempDir dir;
    const std::string path = (dir / "new.his").string();
    {
        TextAppender history;
        ASSERT_TRUE(history.Open(path));
        // Opening alone creates the file; the line itself is only looked for after the destructor
        // has run.
        EXPECT_EQ(ReadTextFile(path), "");
        history.WriteLine("1:1;");
    }
    EXPECT_EQ(ReadTextFile(path), "1:1;\n");
}

TEST(TextAppender, AMovedAppenderKeepsWritingToTheSameFile)
{
    TempDir dir;
    const std::string path = (dir / "moved.his").string();
    TextAppender first;
    ASSERT_TRUE(first.Open(path));
    first.WriteLine("a");
    TextAppender second(std::move(first));
    // A moved-from appender counts as closed and refuses writes. If it still held the file, "lost"
    // could turn up among the lines checked at the end.
    EXPECT_FALSE(first.IsOpen());
    EXPECT_FALSE(first.WriteLine("lost"));
    second.WriteLine("b");
    TextAppender third;
    // Move assignment into an appender that was never opened; the earlier step covers move
    // construction.
    third = std::move(second);
    third.WriteLine("c");
    third.Close();
    EXPECT_EQ(ReadTextFile(path), "a\nb\nc\n");
}

TEST(TextAppender, AFileThatCannotBeOpenedIsLoggedAndWritesNothing)
{
    TempDir dir;
    QuietLog log;
    TextAppender history;
    EXPECT_FALSE(history.Open((dir / "missing" / "h.his").string()));
    EXPECT_FALSE(history.IsOpen());
    EXPECT_FALSE(history.WriteLine("x"));
    EXPECT_FALSE(history.Flush());
    // Only the failed open is logged. The refused WriteLine and Flush add no errors, so a caller
    // that keeps writing doesn't flood the log.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("io: cannot open"));
}

TEST(TextAppender, ALongLineReachesTheFileWithItsEndBeforeAnyFlush)
{
    TempDir dir;
    const std::string path = (dir / "lasso.his").string();
    // A lasso step of 1 000 cells is some 9 000 bytes, more than any write buffer holds.
    std::string step;
    for (int i = 0; i < 1000; ++i) step += std::to_string(100 + i % 60) + ":" + std::to_string(200 + i / 60) + ";";
    TextAppender history;
    ASSERT_TRUE(history.Open(path));
    ASSERT_TRUE(history.WriteLine(step));
    // No flush, no close: what a kill at this moment leaves on disk.
    EXPECT_EQ(ReadTextFile(path), step + "\n");
    ASSERT_TRUE(history.WriteLine("1:1;"));
    EXPECT_EQ(ReadTextFile(path), step + "\n1:1;\n");
}

TEST(TextAppender, OpeningCutsAnUnendedLastLineBackToTheLastWholeLine)
{
    const std::string longLine(9000, '7');
    // A line counts as whole only when "\n" follows it: "1:1;\n2:2;3:" goes back to "1:1;\n", and
    // "3:4", with no line end at all, leaves an empty file. The 9000-character lines force the
    // backward search for a line end beyond one block.
    const struct { const char* name; std::string before; std::string after; bool cut; } cases[] = {
        {"cut mid-line", "1:1;\n2:2;3:", "1:1;\n", true},
        {"only a cut line", "3:4", "", true},
        {"a cut line longer than a read chunk", "1:1;\n" + longLine, "1:1;\n", true},
        {"a long whole line, then a cut one", longLine + "\n5:", longLine + "\n", true},
        {"whole lines", "1:1;\n2:2;\n", "1:1;\n2:2;\n", false},
        {"empty", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = (dir / "work.dat.his").string();
        WriteTextFile(path, c.before);
        QuietLog log;
        TextAppender history;
        ASSERT_TRUE(history.Open(path, TextAppender::PartialLine::Cut));
        EXPECT_EQ(ReadTextFile(path), c.after);
        EXPECT_EQ(log.Count("ended in a cut line"), c.cut ? 1 : 0);
        history.WriteLine("9:9;");
        history.Close();
        EXPECT_EQ(ReadTextFile(path), c.after + "9:9;\n") << "the next line starts a line of its own";
        // Opened a second time with the same option: the file now ends in "\n", so nothing more
        // may be cut and the message count stays the same.
        ASSERT_TRUE(history.Open(path, TextAppender::PartialLine::Cut));
        EXPECT_EQ(log.Count("ended in a cut line"), c.cut ? 1 : 0) << "a whole file is not cut again";
    }
}

TEST(TextAppender, APipeOrADeviceIsRefusedInsteadOfWrittenTo)
{
    TempDir dir;
    // Nobody reads from this pipe, so a plain blocking open for writing would wait forever; the
    // refusal has to come without such a wait.
    ASSERT_EQ(::mkfifo((dir / "pipe.his").c_str(), 0600), 0);
    // The link's target is what counts: judged by its own name, "null.his" would look like an
    // ordinary file.
    std::filesystem::create_symlink("/dev/null", dir / "null.his");
    for (const std::string name : {"pipe.his", "null.his"}) {
        SCOPED_TRACE(name);
        QuietLog log;
        TextAppender history;
        EXPECT_FALSE(history.Open((dir / name).string(), TextAppender::PartialLine::Cut));
        EXPECT_FALSE(history.WriteLine("1:1;"));
        EXPECT_TRUE(log.Contains("(it is not a regular file)"));
    }
}
