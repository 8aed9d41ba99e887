#include "engine/io/TextAppender.h"

#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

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
    EXPECT_FALSE(first.IsOpen());
    EXPECT_FALSE(first.WriteLine("lost"));
    second.WriteLine("b");
    TextAppender third;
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
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("io: cannot open"));
}
