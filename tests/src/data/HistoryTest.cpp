/*
 * Checks the log that keeps each painting step as one line of x:y cells. The tests either write
 * such a file by hand or let History append to it, then compare the steps in memory with the text
 * on disk. The usual path is Init on a file path, AddStep, Close, then a second History that opens
 * the same path and has to see the same steps. Damaged, oversized and non-regular files are
 * covered too, with the rule that steps go on in memory when the log cannot be used.
 */
#include "src/data/History.h"

#include "tests/src/data/DataFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
class HistoryTest : public DataFixture {
protected:
    std::string LogPath() const { return (Saves() / "work.dat.his").string(); }
};

HistoryStep Step(std::vector<ShortVector2> cells)
{
    HistoryStep step;
    for (ShortVector2 cell : cells) step.Add(cell);
    return step;
}

std::vector<std::vector<ShortVector2>> CellsOf(const History& history)
{
    std::vector<std::vector<ShortVector2>> cells;
    for (const HistoryStep& step : history.Steps) cells.push_back(step.Vectors);
    return cells;
}
}  // namespace

TEST_F(HistoryTest, LinesParseStrictlyCellByCell)
{
    using Cells = std::vector<ShortVector2>;
    // A cell is good only when it is exactly two decimal numbers of 16 bits with nothing around
    // them. A bad cell costs itself and not its line: "1:1;oops;2:2;" keeps two cells and counts
    // one bad. Empty pieces between separators are dropped without being counted.
    const struct { const char* name; const char* line; Cells cells; int badCells; } cases[] = {
        {"two cells", "12:5;13:5;", {{12, 5}, {13, 5}}, 0},
        {"no final separator", "12:5;13:5", {{12, 5}, {13, 5}}, 0},
        {"empty pieces dropped", ";;12:5;;", {{12, 5}}, 0},
        {"negative and limits", "-32768:32767;0:-1;", {{-32768, 32767}, {0, -1}}, 0},
        {"one part", "12;13;", {}, 2},
        {"letters", "a:b;12:x;", {}, 2},
        {"three parts", "1:2:3;", {}, 1},
        {"out of 16 bits", "32768:0;0:-32769;70000:1;", {}, 3},
        {"plus sign", "+1:2;", {}, 1},
        {"spaces", " 1:2; 3 :4;", {}, 2},
        {"hex and decimals", "0x10:2;1.5:2;", {}, 2},
        {"bad cell among good", "1:1;oops;2:2;", {{1, 1}, {2, 2}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The newline marks the line as whole; a log that ends in a cut line is treated
        // differently, as a later test shows.
        WriteTextFile(LogPath(), std::string(c.line) + "\n");
        LogCapture log;
        History history;
        ASSERT_TRUE(history.Init(LogPath()));
        history.Close();
        ASSERT_EQ(history.Steps.size(), 1u);   // a line always gives a step, with or without cells
        EXPECT_EQ(history.Steps[0].Vectors, c.cells);
        EXPECT_EQ(log.Count("the cell is skipped"), c.badCells);
    }
}

TEST_F(HistoryTest, EmptyLinesGiveNoStepAndAnyLineEndReads)
{
    // The text mixes the line ends: "1:1;" ends in CR LF, "2:2;" in a lone CR, "3:3;" in LF. The
    // blank lines in between and at the end must not become empty steps.
    WriteTextFile(LogPath(), "1:1;\r\n\r\n2:2;\r3:3;\n\n");
    History history;
    ASSERT_TRUE(history.Init(LogPath()));
    history.Close();
    EXPECT_EQ(CellsOf(history), (std::vector<std::vector<ShortVector2>>{{{1, 1}}, {{2, 2}}, {{3, 3}}}));
}

TEST_F(HistoryTest, StepsWrittenReadBackInOrder)
{
    {
        History history;
        ASSERT_TRUE(history.Init(LogPath()));
        EXPECT_TRUE(std::filesystem::exists(LogPath()));   // created empty when missing
        EXPECT_TRUE(history.AddStep(Step({{12, 5}, {13, 5}})));
        EXPECT_TRUE(history.AddStep(Step({{-1, 300}})));
        // An empty step is accepted and written as a bare newline, but blank lines are skipped on
        // reading, so these three adds come back as two steps.
        EXPECT_TRUE(history.AddStep(HistoryStep{}));
        EXPECT_TRUE(history.Save());
        history.Close();
    }
    EXPECT_EQ(ReadTextFile(LogPath()), "12:5;13:5;\n-1:300;\n\n");
    History again;
    ASSERT_TRUE(again.Init(LogPath()));
    EXPECT_EQ(CellsOf(again), (std::vector<std::vector<ShortVector2>>{{{12, 5}, {13, 5}}, {{-1, 300}}}));
    // A later stay appends to what the earlier ones wrote.
    again.AddStep(Step({{7, 7}}));
    again.Close();
    EXPECT_EQ(ReadTextFile(LogPath()), "12:5;13:5;\n-1:300;\n\n7:7;\n");
}

TEST_F(HistoryTest, EveryStepIsOnDiskWithoutSaveOrClose)
{
    History history;
    ASSERT_TRUE(history.Init(LogPath()));
    history.AddStep(Step({{1, 2}}));
    history.AddStep(Step({{3, 4}}));
    // The app may be killed now: another reader sees both lines already.
    EXPECT_EQ(ReadTextFile(LogPath()), "1:2;\n3:4;\n");
    history.Close();
}

TEST_F(HistoryTest, ShuffleChangesMemoryOnly)
{
    History history;
    ASSERT_TRUE(history.Init(LogPath()));
    for (int i = 0; i < 40; ++i) history.AddStep(Step({ShortVector2(i, 0)}));
    // CellsOf copies the cells, so this order survives the shuffle of Steps that follows.
    const auto recorded = CellsOf(history);
    history.Shuffle();
    EXPECT_NE(CellsOf(history), recorded);   // 40! orders: equal only by a broken shuffle
    history.Close();
    History again;
    again.Init(LogPath());
    again.Close();
    EXPECT_EQ(CellsOf(again), recorded);
}

TEST_F(HistoryTest, ALogCutMidLineByAKillLosesOnlyTheCutStep)
{
    // A lasso of 1 000 cells, written whole, then a step cut off in the middle of its line.
    HistoryStep lasso;
    // The cells fill 25 rows of 40: i = 41 gives (1, 1) and i = 999 gives (39, 24).
    for (int i = 0; i < 1000; ++i) lasso.Add(ShortVector2(i % 40, i / 40));
    WriteTextFile(LogPath(), lasso.ToString() + "\n" + "5:6;7:");
    LogCapture log;
    History history;
    ASSERT_TRUE(history.Init(LogPath()));
    ASSERT_EQ(history.Steps.size(), 1u);
    EXPECT_EQ(history.Steps[0], lasso);
    EXPECT_EQ(log.Count("ended in a cut line"), 1);
    history.AddStep(Step({{8, 8}}));
    history.Close();
    // The cut text is gone from the file, so the new step starts on a line of its own. Had
    // "5:6;7:" stayed, the two would have run together into one line.
    EXPECT_EQ(ReadTextFile(LogPath()), lasso.ToString() + "\n8:8;\n");

    History again;
    ASSERT_TRUE(again.Init(LogPath()));
    again.Close();
    EXPECT_EQ(again.Steps.size(), 2u);
    // The capture spans both openings. The count stays at one because the first opening left a log
    // whose last line is whole.
    EXPECT_EQ(log.Count("ended in a cut line"), 1);
}

TEST_F(HistoryTest, ALogThatIsTooLargeOrNoFileIsLeftAloneAndStepsStayInMemory)
{
    const std::string huge = (Saves() / "huge.dat.his").string();
    WriteTextFile(huge, "1:1;\n");
    std::filesystem::resize_file(huge, std::uintmax_t{65} << 20);   // sparse: no time spent writing it
    const std::string device = (Saves() / "device.dat.his").string();
    std::filesystem::create_symlink("/dev/zero", device);
    for (const std::string& path : {huge, device}) {
        SCOPED_TRACE(path);
        LogCapture log;
        History history;
        EXPECT_FALSE(history.Init(path));
        // The large file starts with a readable line, so an empty list shows that a refused log is
        // not read even in part.
        EXPECT_TRUE(history.Steps.empty());
        // The result speaks for the disk alone: it is false because nothing was logged, yet the
        // step is in Steps.
        EXPECT_FALSE(history.AddStep(Step({{2, 2}})));
        EXPECT_EQ(history.Steps.size(), 1u);
        history.Close();
        EXPECT_TRUE(log.Contains("the steps of this work are kept in memory only"));
    }
    // An unchanged size shows that the refused file was neither cut back nor appended to.
    EXPECT_EQ(std::filesystem::file_size(huge), std::uintmax_t{65} << 20);
}

TEST(ShortVector2, WideConstructorKeepsLowBitsAndTextIsColonJoined)
{
    // Only the low 16 bits stay: 70000 - 65536 = 4464, and -70000 + 65536 = -4464.
    EXPECT_EQ(ShortVector2(70000, -70000), ShortVector2(std::int16_t{4464}, std::int16_t{-4464}));
    EXPECT_EQ(ShortVector2(std::int16_t{-3}, std::int16_t{12}).ToString(), "-3:12");
    HistoryStep step;
    EXPECT_EQ(step.ToString(), "");
}
