/*
 * Draws pictures from recipe text with PictureRecipe::Draw and checks single pixels of the result,
 * or the one error a bad recipe logs. The tests build their text from a shared header of six lines
 * and, where the picture must be accepted, four single-cell rects that meet the colour minimum.
 * Those line counts matter, because some expected messages contain line numbers.
 */
#include "tools/content/PictureRecipe.h"

#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {
// A 16 x 16 canvas with four colours, the smallest picture the game takes.
const std::string Header =
    "name Test\n"
    "size 16 16\n"
    "colour r ff0000\n"
    "colour g 00ff00\n"
    "colour b 0000ff\n"
    "colour k 000000\n";
// Takes up cells 0 to 3 of the top row, so other shapes in a test should stay clear of them.
const std::string FourColours =
    "rect r 0 0 1 1\n"
    "rect g 1 0 1 1\n"
    "rect b 2 0 1 1\n"
    "rect k 3 0 1 1\n";

// Rows are stored one after another with four bytes a pixel: in a 16-wide image, 5, 5 starts at
// byte (5 + 16 * 5) * 4 = 340. Nothing checks the range, so x and y must lie inside the image. The
// bytes become ints so that a failed comparison prints numbers.
std::array<int, 4> Pixel(const RgbaImage& image, int x, int y)
{
    const std::uint8_t* p = &image.rgba[(std::size_t(x) + std::size_t(image.width) * y) * 4];
    return {p[0], p[1], p[2], p[3]};
}
constexpr std::array<int, 4> White{255, 255, 255, 255};
constexpr std::array<int, 4> Red{255, 0, 0, 255};
constexpr std::array<int, 4> Green{0, 255, 0, 255};
constexpr std::array<int, 4> Blue{0, 0, 255, 255};
}  // namespace

TEST(PictureRecipe, DrawsStatementsInOrderOnAWhiteCanvasWithTheTopRowFirst)
{
    // The line comes after the grid's "end", which shows that drawing goes on once a grid is
    // closed.
    const auto picture = PictureRecipe::Draw(Header + FourColours +
                                                 "rect b 4 4 4 2\n"
                                                 "circle g 12 12 1.5\n"
                                                 "grid 0 10 2\n"
                                                 "r-\n"
                                                 "-b\n"
                                                 "end\n"
                                                 "line r 0 15 5 15\n",
                                             "test.txt");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->name, "Test");
    const RgbaImage& image = picture->image;
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 16);
    // The rect has its corner at 4, 4 and measures 4 x 2, so it covers rows 4 and 5 and leaves row
    // 6 white.
    EXPECT_EQ(Pixel(image, 5, 5), Blue);
    EXPECT_EQ(Pixel(image, 8, 5), White);   // a rect covers x 4..7
    EXPECT_EQ(Pixel(image, 5, 6), White);
    EXPECT_EQ(Pixel(image, 11, 11), Green);   // the four cells around the centre point
    EXPECT_EQ(Pixel(image, 12, 12), Green);
    // Cells are measured from their middles: 13.5, 13.5 lies about 2.1 from the centre at 12, 12,
    // beyond the radius of 1.5, while 11.5, 11.5 lies about 0.7 away.
    EXPECT_EQ(Pixel(image, 13, 13), White);
    // A scale-2 grid: 'r' fills 2 x 2 cells, '-' keeps what was there.
    EXPECT_EQ(Pixel(image, 0, 10), Red);
    EXPECT_EQ(Pixel(image, 1, 11), Red);
    EXPECT_EQ(Pixel(image, 2, 10), White);
    // At scale 2 the second row of the grid covers y 12 and 13 and its second character x 2 and 3,
    // so this is the far corner of the 'b' block.
    EXPECT_EQ(Pixel(image, 3, 13), Blue);
    // A line includes both of its ends, so x = 5 is red and 6 is not.
    EXPECT_EQ(Pixel(image, 5, 15), Red);
    EXPECT_EQ(Pixel(image, 6, 15), White);
}

TEST(PictureRecipe, MirrorCopiesTheLeftHalfOntoTheRight)
{
    const auto picture = PictureRecipe::Draw(Header + FourColours + "rect b 0 8 3 1\nmirror\n", "test.txt");
    ASSERT_TRUE(picture);
    // On a canvas 16 wide, column x is copied to 15 - x. Red moves from 0 to 15, and the blue bar
    // on 0 to 2 lands on 13 to 15, leaving 12 white.
    EXPECT_EQ(Pixel(picture->image, 15, 0), Red);
    EXPECT_EQ(Pixel(picture->image, 14, 0), Green);
    EXPECT_EQ(Pixel(picture->image, 13, 8), Blue);
    EXPECT_EQ(Pixel(picture->image, 12, 8), White);
}

TEST(PictureRecipe, MistakesAreLoggedWithTheirLineAndGiveNoPicture)
{
    const struct { const char* what; std::string text; std::string logged; } cases[] = {
        {"unknown colour in a grid", Header + FourColours + "grid 0 0\nrgz\nend\n", "test.txt:12: 'z' is not in the palette"},
        {"grid without end", Header + "grid 0 0\nrg\n", "test.txt:7: the grid has no \"end\" line"},
        {"grid past the edge", Header + "grid 15 0\nrg\nend\n", "reaches past the canvas at cell 16, 0"},
        {"too small", "name a\nsize 15 16\n", "size 15 x 16 is outside 16 to 96"},
        {"too large", "name a\nsize 16 97\n", "outside 16 to 96"},
        {"drawing before size", "name a\ncolour r ff0000\nrect r 0 0 1 1\n", "test.txt:3: drawing before"},
        {"colour not in the palette", Header + "rect q 0 0 1 1\n", "needs a colour name from the palette"},
        {"bad hex", "name a\nsize 16 16\ncolour r ff00\n", "\"ff00\" is not an opaque rrggbb colour"},
        {"white cannot be renamed", "name a\nsize 16 16\ncolour . ff0000\n", "'.' cannot name a colour"},
        {"a word that is no number", Header + "rect r 0 zero 1 1\n", "\"zero\" is not a number"},
        {"too few colours", Header + "rect r 0 0 1 1\n", "1 colours besides white, outside 4 to 40"},
        {"no name", "size 16 16\n", "no \"name\" statement"},
        {"no size", "name a\n", "no \"size\" statement"},
        {"unknown statement", Header + "triangle r 1 2 3\n", "unknown statement \"triangle\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QuietLog log;
        EXPECT_FALSE(PictureRecipe::Draw(c.text, "test.txt"));
        // The recipes without a name or size also draw no colours, yet one error is expected, so
        // the missing statement is reported alone.
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines().back().second);
    }
}

TEST(PictureRecipe, OffWhiteIsAColourButPureWhiteIsBackground)
{
    // Three colours and pure white named twice do not reach the minimum of four.
    QuietLog log;
    // Naming ffffff does not make it count, which leaves red, green and blue: three colours, one
    // short.
    EXPECT_FALSE(PictureRecipe::Draw("name a\nsize 16 16\ncolour r ff0000\ncolour g 00ff00\ncolour b 0000ff\n"
                                     "colour w ffffff\nrect r 0 0 1 1\nrect g 1 0 1 1\nrect b 2 0 1 1\nrect w 3 0 1 1\n",
                                     "test.txt"));
    // One step away from pure white is enough: fefefe counts as the fourth colour and the picture
    // is accepted.
    EXPECT_TRUE(PictureRecipe::Draw("name a\nsize 16 16\ncolour r ff0000\ncolour g 00ff00\ncolour b 0000ff\n"
                                    "colour w fefefe\nrect r 0 0 1 1\nrect g 1 0 1 1\nrect b 2 0 1 1\nrect w 3 0 1 1\n",
                                    "test.txt"));
}
