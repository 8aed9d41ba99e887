/*
 * Feeds recipe text to ModelRecipe::Build and checks the voxel grid and palette it returns, or the
 * error it logs. No files are involved; the name passed along serves as the prefix of logged
 * messages. Most cases add lines to one valid block, so that only the added lines can change the
 * outcome.
 */
#include "tools/content/ModelRecipe.h"

#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// An 8 x 8 x 8 model with a solid 6 x 6 x 6 block of four colours: 216 voxels,
// just above the game's minimum.
const std::string Block =
    "name Block\n"
    "size 8 8 8\n"
    "colour r ff0000\n"
    "colour g 00ff00\n"
    "colour b 0000ff\n"
    "colour k 000000\n"
    "box r 1 1 1 6 6 6\n"
    "paint box g 1 1 1 1 1 1\n"
    "paint box b 6 6 6 6 6 6\n"
    "paint box k 1 6 1 1 6 1\n";
}  // namespace

TEST(ModelRecipe, ColoursTakeIndicesInTheOrderTheyAreNamed)
{
    const auto model = ModelRecipe::Build(Block, "block.txt");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->name, "Block");
    // Cells hold palette indices that start at 1, with 0 for empty, so index 1 belongs to
    // palette[0]. Box corners are inclusive: the block spans 1 to 6, which leaves 0 and 7 empty on
    // each side.
    EXPECT_EQ(model->At(3, 3, 3), 1);
    EXPECT_EQ(model->At(1, 1, 1), 2);
    EXPECT_EQ(model->At(6, 6, 6), 3);
    EXPECT_EQ(model->At(1, 6, 1), 4);
    EXPECT_EQ(model->At(0, 0, 0), 0);
    EXPECT_EQ(model->At(7, 7, 7), 0);
    EXPECT_EQ(model->palette[0], (RecipeColour{255, 0, 0, 255}));
    EXPECT_EQ(model->palette[3], (RecipeColour{0, 0, 0, 255}));
    // Unused entries are transparent black, which the game's colour map drops.
    EXPECT_EQ(model->palette[4], (RecipeColour{0, 0, 0, 0}));
}

TEST(ModelRecipe, PaintRecoloursOnlyFilledCellsAndDotEmpties)
{
    // A layer is a slice at one y, here 7, in which characters run along x and rows along z. "-b"
    // therefore puts b at 1, 7, 0. A box of '.' carves cells out.
    const auto model = ModelRecipe::Build(Block +
                                              "paint sphere g 0.5 0.5 0.5 1\n"   // reaches only the empty corner
                                              "box . 3 3 3 3 3 3\n"
                                              "layer 7\n"
                                              "-b\n"
                                              "k\n"
                                              "end\n",
                                          "block.txt");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->At(0, 0, 0), 0);
    EXPECT_EQ(model->At(3, 3, 3), 0);
    EXPECT_EQ(model->At(0, 7, 0), 0);   // '-' keeps the empty cell
    EXPECT_EQ(model->At(1, 7, 0), 3);
    EXPECT_EQ(model->At(0, 7, 1), 4);   // the second row is z = 1
}

TEST(ModelRecipe, MistakesAndModelsOutsideTheLimitsGiveNoModel)
{
    // Voxels are judged before colours: the first case has 2 * 2 * 2 = 8 voxels and a single
    // colour, yet logs only the voxel count. The second fills all 512 cells so that the colour
    // count is reached.
    const struct { const char* what; std::string text; std::string logged; } cases[] = {
        {"too few voxels", "name a\nsize 8 8 8\ncolour r ff0000\nbox r 0 0 0 1 1 1\n", "8 voxels, outside 200 to 8000"},
        {"too few colours", "name a\nsize 8 8 8\ncolour r ff0000\nbox r 0 0 0 7 7 7\n", "1 colours in use, outside 4 to 20"},
        {"side too long", "name a\nsize 8 65 8\n", "a side of 65 cells is outside 4 to 64"},
        {"solid before size", "name a\ncolour r ff0000\nbox r 0 0 0 1 1 1\n", "block.txt:3: \"box\" before the \"size\""},
        {"unknown colour", Block + "box q 0 0 0 1 1 1\n", "needs a colour name from the palette"},
        {"paint without a solid", Block + "paint r 0 0 0\n", "\"paint\" takes a solid"},
        {"layer past the model", Block + "layer 0\nrrrrrrrrr\nend\n", "the layer reaches past the model"},
        {"layer without end", Block + "layer 0\nrr\n", "the layer has no \"end\" line"},
        {"wrong number count", Block + "sphere r 1 2 3\n", "\"sphere\" takes a colour and 4 numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QuietLog log;
        EXPECT_FALSE(ModelRecipe::Build(c.text, "block.txt"));
        // Exactly one error means that building stops at the first mistake.
        EXPECT_EQ(log.ErrorCount(), 1);
        // On a mismatch the last logged line is printed; the check for an empty log is needed
        // because back() on an empty list is undefined.
        EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines().back().second);
    }
}
