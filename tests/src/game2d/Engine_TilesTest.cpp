/*
 * Checks the number tiles laid over a picture, in which a cell takes a block of 50 x 50 pixels
 * with a border and its number's digits. NumberBlocks draws the blocks from the package's digit
 * images, and the engine joins them into textures of at most 3600 pixels a side, baked over
 * several frames. The tests read single pixels of those textures at places worked out from the
 * cell's position. Tests that remove digit images do so before the blocks are loaded. Others cover
 * the memory limit, the grey picture's fading and the digit images themselves.
 */
#include "tests/src/game2d/Engine2DFixture.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

using namespace Fixture2D;

namespace {
// Needs a tile that has a renderer and a material with a texture, since nothing is checked on the
// way.
std::shared_ptr<Texture2D> TileTexture(const GameObject* tile)
{
    return tile->GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture().texture;
}

// n distinct colours in a row, each once.
std::vector<Color32> Rainbow(int n)
{
    std::vector<Color32> texels;
    // The index is split over red and green, so colours stay distinct up to 65536 of them: index
    // 1199 gives {175, 4, 7}. The fixed blue of 7 keeps each one from being white and going
    // without a number.
    for (int i = 0; i < n; ++i) texels.push_back({static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 256), 7, 255});
    return texels;
}

constexpr Color32 Border{128, 128, 128, 255};
// What a tile pixel reads where neither border nor digit was drawn.
constexpr Color32 Transparent{0, 0, 0, 0};
}  // namespace

using EngineTiles = Engine2DFixture;

// 3600 pixels hold 72 cells of 50. A 73rd column therefore starts a second tile 50 pixels wide,
// and 75 rows leave 3750 - 3600 = 150 pixels for the second.
TEST_F(EngineTiles, TilesAreCutAt3600PixelsWithQuadsOverTheirPartOfThePicture)
{
    const struct {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    } cases[] = {{72, 72, {{3600, 3600}}}, {73, 10, {{3600, 500}, {50, 500}}}, {2, 75, {{100, 3600}, {100, 150}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Open(c.w, c.h, std::vector<Color32>(static_cast<std::size_t>(c.w * c.h), Red));
        const std::vector<GameObject*> tiles = engine->GetNumberTiles();
        ASSERT_EQ(tiles.size(), c.sizes.size());
        // The edge where the next quad has to begin. It moves to each quad's far edge in turn and
        // must end at 1, so gaps and overlaps both fail.
        float start = -1.0f;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const std::shared_ptr<Texture2D> texture = TileTexture(tiles[i]);
            EXPECT_EQ(texture->width(), c.sizes[i].first);
            EXPECT_EQ(texture->height(), c.sizes[i].second);
            EXPECT_FALSE(texture->HasMipmaps());
            EXPECT_EQ(tiles[i]->GetComponent<MeshRenderer>()->sharedMaterial()->shader()->name(), "Custom/AlphaBaseShader");
            EXPECT_EQ(tiles[i]->GetTransform().GetLocalPosition().z, -0.5f);
            // Each quad covers its share of the -1..1 square, the tiles side by side.
            const std::vector<Vector3>& corners = tiles[i]->GetComponent<MeshRenderer>()->mesh()->vertices();
            ASSERT_EQ(corners.size(), 4u);
            // Measures along the axis on which the picture was cut; with a single tile x serves as
            // well as y.
            const bool alongX = c.sizes.size() == 1 || c.w > c.h;
            const float low = alongX ? corners[0].x : corners[0].y;
            const float high = alongX ? corners[3].x : corners[3].y;
            const float canvas = static_cast<float>(alongX ? c.w : c.h) * 50.0f;
            EXPECT_NEAR(low, start, 1e-5f);
            // The square is 2 units wide, so a tile covers twice its share of the canvas: the
            // narrow tile of 73 x 10 takes 2 * 50 / 3650, about 0.027.
            EXPECT_NEAR(high - low, 2.0f * static_cast<float>(alongX ? c.sizes[i].first : c.sizes[i].second) / canvas, 1e-5f);
            start = high;
        }
        EXPECT_NEAR(start, 1.0f, 1e-5f);
    }
}

TEST_F(EngineTiles, DigitsLandInTheirBoxesForOneTwoAndThreeDigitNumbers)
{
    // 1200 colours in a row: cell k has number k + 1.
    Open(1200, 1, Rainbow(1200));
    const std::vector<GameObject*> tiles = engine->GetNumberTiles();
    ASSERT_EQ(tiles.size(), 17u);   // 60000 pixels in tiles of 3600
    // Finds a cell's tile and the left edge of its block there. Cell 104 starts at pixel 5200,
    // which is tile 1 at x = 1600. As 3600 is a multiple of 50, no block is split between tiles.
    // This holds for pictures of one row only.
    auto block = [&](int cell) {
        const int x = cell * 50;
        return std::pair{TileTexture(tiles[static_cast<std::size_t>(x / 3600)]), x % 3600};
    };
    // Tests two opposite corners of the box for the digit's colour, and one pixel beyond each of
    // them for anything else, so a digit that is shifted or too large fails.
    auto expectBox = [&](int cell, const NumberBlocks::DigitBox& box, Color32 colour) {
        const auto [tile, x0] = block(cell);
        SCOPED_TRACE("cell " + std::to_string(cell) + ", digit " + std::to_string(box.digit));
        EXPECT_EQ(tile->GetPixel32(x0 + box.x, box.y), colour);
        EXPECT_EQ(tile->GetPixel32(x0 + box.x + box.width - 1, box.y + box.height - 1), colour);
        EXPECT_NE(tile->GetPixel32(x0 + box.x - 1, box.y), colour);
        EXPECT_NE(tile->GetPixel32(x0 + box.x + box.width, box.y + box.height), colour);
    };
    // A single digit of 14 x 20 is centred in the block: (50 - 14) / 2 = 18 and (50 - 20) / 2 =
    // 15.
    expectBox(6, {7, 18, 15, 14, 20}, DigitColour(7, false));
    expectBox(41, {4, 9, 15, 14, 20}, DigitColour(4, false));
    expectBox(41, {2, 26, 15, 14, 20}, DigitColour(2, false));
    // Three digits use the small images, 8 pixels wide, set edge to edge at x = 3, 11 and 19.
    expectBox(104, {1, 3, 9, 8, 12}, DigitColour(1, true));
    expectBox(104, {0, 11, 9, 8, 12}, DigitColour(0, true));
    expectBox(104, {5, 19, 9, 8, 12}, DigitColour(5, true));

    // 1200: the border alone.
    const auto [tile, x0] = block(1199);
    // The assertion stops at the first wrong pixel instead of reporting up to 2304 of them.
    for (int y = 1; y < 49; ++y)
        for (int x = 1; x < 49; ++x) ASSERT_EQ(tile->GetPixel32(x0 + x, y), Transparent) << x << ", " << y;
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(tile->GetPixel32(x0 + i, 0), Border);
        EXPECT_EQ(tile->GetPixel32(x0 + i, 49), Border);
        EXPECT_EQ(tile->GetPixel32(x0, i), Border);
        EXPECT_EQ(tile->GetPixel32(x0 + 49, i), Border);
    }
}

// A box holds the digit, its x and y in the block, then its width and height. Numbers that are not
// drawn, here 1200 and 0, give no boxes instead of an error.
TEST_F(EngineTiles, DigitBoxesFollowTheNumberOfDigits)
{
    using Box = NumberBlocks::DigitBox;
    EXPECT_EQ(NumberBlocks::DigitBoxes(7), (std::vector<Box>{{7, 18, 15, 14, 20}}));
    EXPECT_EQ(NumberBlocks::DigitBoxes(42), (std::vector<Box>{{4, 9, 15, 14, 20}, {2, 26, 15, 14, 20}}));
    EXPECT_EQ(NumberBlocks::DigitBoxes(105), (std::vector<Box>{{1, 3, 9, 8, 12}, {0, 11, 9, 8, 12}, {5, 19, 9, 8, 12}}));
    EXPECT_TRUE(NumberBlocks::DigitBoxes(1200).empty());
    EXPECT_TRUE(NumberBlocks::DigitBoxes(0).empty());
}

TEST_F(EngineTiles, WhiteAndTransparentCellsLeaveTheirBlocksClear)
{
    Open(3, 1, {White, Red, Clear});
    const std::shared_ptr<Texture2D> tile = TileTexture(engine->GetNumberTiles().front());
    // Steps of 7 run from 0 to 49, so the samples include the block's outer edges and would catch
    // a border drawn around an unnumbered cell.
    for (int y = 0; y < 50; y += 7) {
        for (int x = 0; x < 50; x += 7) {
            EXPECT_EQ(tile->GetPixel32(x, y), Transparent);
            EXPECT_EQ(tile->GetPixel32(100 + x, y), Transparent);
        }
    }
    EXPECT_EQ(tile->GetPixel32(50, 0), Border);
    // Red is the second cell but the first colour with a number, so it shows 1.
    EXPECT_EQ(tile->GetPixel32(50 + 18, 15), DigitColour(1, false));
}

TEST_F(EngineTiles, ThreeDigitNumbersUseReducedDigitsWhenNoSmallFormShips)
{
    for (int d = 0; d < 10; ++d)
        Files::Delete((DataDir() / "package" / "textures" / (std::string(NumberBlocks::DigitNames[static_cast<std::size_t>(d)]) + "_small.png")).string());
    // Loaded after the small images are deleted, so the blocks have only the large ones to draw
    // from.
    NumberBlocks blocks = NumberBlocks::Load(Border, 1);
    const std::vector<Color32> block(blocks.Block(105).begin(), blocks.Block(105).end());
    // A solid large digit reduces to the same solid colour.
    EXPECT_EQ(block[static_cast<std::size_t>(3 + 50 * 9)], DigitColour(1, false));
    // The block is a flat array indexed x + 50 * y. This is the last pixel of the 5's box, 8 x 12
    // at (19, 9), and its colour is that of the large digit.
    EXPECT_EQ(block[static_cast<std::size_t>(19 + 7 + 50 * (9 + 11))], DigitColour(5, false));
}

// Blue is the third colour, so only its block, from x = 100, needs the missing image. The problem
// is logged, that block keeps its border, and the other numbers are drawn as usual.
TEST_F(EngineTiles, MissingDigitImagesLeaveTheBorderAndTheGameGoesOn)
{
    Files::Delete((DataDir() / "package" / "textures" / "number_three.png").string());
    LogCapture log;
    Open(3, 1, {Red, Green, Blue});
    EXPECT_TRUE(log.Contains("number_three.png\" is not in the package"));
    const std::shared_ptr<Texture2D> tile = TileTexture(engine->GetNumberTiles().front());
    EXPECT_EQ(tile->GetPixel32(100 + 18, 15), Transparent);   // no 3
    EXPECT_EQ(tile->GetPixel32(100, 0), Border);
    EXPECT_EQ(tile->GetPixel32(50 + 18, 15), DigitColour(2, false));
}

// 128 cells make 6400 pixels, cut into 3600 and 2800 both ways, hence four tiles with the smallest
// last. At 4 bytes a pixel they take 163.84 MB, just within the limit of 164 MB.
TEST_F(EngineTiles, PictureOf128By128CellsOpensWithItsTiles)
{
    Open(128, 128, Rainbow(128 * 128));
    const std::vector<GameObject*> tiles = engine->GetNumberTiles();
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(TileTexture(tiles[3])->width(), 2800);
    EXPECT_EQ(TileTexture(tiles[3])->height(), 2800);
    // The last cell's number, 16384, is too long to draw: its border is there.
    EXPECT_EQ(TileTexture(tiles[3])->GetPixel32(2799, 2799), Border);
}

// 20000 cells of 2500 pixels at 4 bytes each come to 200 MB. Only the numbers are given up: the
// picture still gets its aspect and takes taps up to its last cell.
TEST_F(EngineTiles, PictureBeyondTheTileBudgetOpensWithoutNumbers)
{
    LogCapture log;
    Open(200, 100, std::vector<Color32>(200 * 100, Red));
    EXPECT_TRUE(engine->GetNumberTiles().empty());
    EXPECT_TRUE(log.Contains("colouring: \"picture-1\" has 200 x 100 cells, whose number tiles would take 200 MB (at most 164 MB); "
                             "it opens without numbers"));
    EXPECT_FLOAT_EQ(engine->GetTransform().GetLocalScale().y, 0.5f);   // shaped all the same
    Tap(199, 99, Red);
    EXPECT_EQ(Result(199, 99), Red);
}

// Columns are counted afresh in each tile. A full tile of 72 waits before columns 0, 20, 40 and 60
// and once for itself, 5 frames. For 1200 columns there are 16 such tiles, and the last, with 48
// columns, takes 3 + 1.
TEST_F(EngineTiles, BakingWaitsOneFramePerTileAndOneBeforeEveryTwentiethColumn)
{
    const struct {
        int w, h, frames;
    } cases[] = {{72, 72, 5}, {73, 10, 5 + 2}, {20, 1, 2}, {21, 1, 3}, {1200, 1, 16 * 5 + 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        // Init is called directly so that no frame passes before the count begins.
        engine->Init(info, ImageOpenType::New, Fixture2D::Picture(c.w, c.h, std::vector<Color32>(static_cast<std::size_t>(c.w * c.h), Red)));
        int frames = 0;
        // The limit turns baking that never ends into a failed comparison instead of a hang.
        while (engine->IsBakingNumbers() && frames < 1000) {
            Platform().Step();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(EngineTiles, TilesGiveUpTheirTexelsAndStillShowTheDigitsBeforeAnyUpload)
{
    Open(2, 1, {Red, Green});
    const std::shared_ptr<Texture2D> tile = TileTexture(engine->GetNumberTiles().front());
    EXPECT_FALSE(tile->IsReadable());
    // Code that needs a tile's pixels after baking cannot take them from Texels, which is empty by
    // then.
    EXPECT_TRUE(tile->Texels().empty());
    // No GPU here: the strip is still held, so the tile reads as baked.
    EXPECT_EQ(tile->GetPixel32(50 + 18, 15), DigitColour(2, false));
    EXPECT_EQ(tile->GetPixel32(0, 0), Border);
}

// With a largest zoom of 4 the picture is opaque up to 1.3 and gone from 2.9 on; 2.1 is halfway
// between, hence 0.5. Outside that range the alpha stays at 1 or 0.
TEST_F(EngineTiles, GreyPictureFadesOutAsTheCameraZoomsIn)
{
    const struct { float zoom; float alpha; } cases[] = {{1.0f, 1.0f}, {1.3f, 1.0f}, {2.1f, 0.5f}, {2.9f, 0.0f}, {4.0f, 0.0f}};
    for (const auto& c : cases) EXPECT_NEAR(NumberColoring::GrayAlpha(c.zoom, 4.0f), c.alpha, 1e-5f) << c.zoom;

    Open(40, 40, std::vector<Color32>(1600, Red));
    const std::shared_ptr<Material> gray = engine->GetGrayRenderer()->sharedMaterial();
    EXPECT_FLOAT_EQ(gray->GetFloat("_Alpha"), 1.0f);
    scene.cameraManager->ChangeZoom(1000.0f);   // up to the largest zoom
    // The material's alpha is read after a frame has followed the zoom change.
    Platform().Step();
    EXPECT_GT(scene.cameraManager->GetMaxZoom(), 2.0f);
    EXPECT_FLOAT_EQ(gray->GetFloat("_Alpha"),
                    NumberColoring::GrayAlpha(scene.cameraManager->GetZoom(), scene.cameraManager->GetMaxZoom()));
    // Makes sure the fade had really begun, as two alphas of 1 would also pass the comparison
    // above.
    EXPECT_LT(gray->GetFloat("_Alpha"), 1.0f);
}

// The images the build draws for the package.
TEST(DigitImages, GeneratedDigitsAreTheirSizeWithInkAndClearCorners)
{
    const std::string folder = std::string(MONDRAKE_PACKAGE_BUILD_DIR) + "/textures/";
    // The images come from the package build, so without them the test is skipped rather than
    // failed.
    if (!Files::Exists(folder + "number_zero.png")) GTEST_SKIP() << "the digit images are not built";
    std::vector<std::vector<Color32>> seen;
    for (const bool small : {false, true}) {
        for (int d = 0; d < 10; ++d) {
            const std::string name = std::string(NumberBlocks::DigitNames[static_cast<std::size_t>(d)]) + (small ? "_small" : "");
            SCOPED_TRACE(name);
            const std::optional<std::vector<std::uint8_t>> bytes = Files::ReadAllBytes(folder + name + ".png");
            ASSERT_TRUE(bytes);
            Texture2D image(1, 1);
            ASSERT_TRUE(image.LoadImage(*bytes));
            EXPECT_EQ(image.width(), small ? NumberBlocks::SmallDigitWidth : NumberBlocks::DigitWidth);
            EXPECT_EQ(image.height(), small ? NumberBlocks::SmallDigitHeight : NumberBlocks::DigitHeight);
            const std::vector<Color32> texels = image.GetPixels32();
            // Solid ink in the strokes, little or none in the corners.
            EXPECT_GE(std::count_if(texels.begin(), texels.end(), [](Color32 t) { return t.a >= 200; }), small ? 6 : 20);
            EXPECT_LT(texels.front().a, 40);
            EXPECT_LT(texels.back().a, 40);
            // Each image is compared with all those before it, which catches one digit drawn under
            // two names. Large and small images differ in size and so never compare equal.
            for (const std::vector<Color32>& other : seen) EXPECT_NE(texels, other);
            seen.push_back(texels);
        }
    }
    EXPECT_TRUE(Files::Exists(folder + "grid_cell.png"));
}

TEST_F(EngineTiles, AStripInAReusedBufferStillLeavesWhiteCellsClear)
{
    // A buffer an earlier upload gave back, still full of another picture's texels.
    Texture2D::KeepSpareTexels(std::vector<Color32>(std::size_t{1000} * 300, Red));
    // 20 x 6 cells bake to 1000 x 300 pixels, exactly the size of the red buffer, so any pixel
    // that baking does not overwrite would show up red.
    std::vector<Color32> cells(20 * 6, White);
    cells[0] = Green;
    Open(20, 6, cells);
    const std::shared_ptr<Texture2D> tile = TileTexture(engine->GetNumberTiles().front());
    EXPECT_EQ(tile->GetPixel32(18, 15), DigitColour(1, false));
    for (int y = 0; y < 300; y += 11)
        for (int x = 50; x < 1000; x += 13) ASSERT_EQ(tile->GetPixel32(x, y), Transparent) << x << ", " << y;
    // The loop above covers the columns right of the first cell; this one covers the white cells
    // over it.
    for (int y = 50; y < 300; y += 11) ASSERT_EQ(tile->GetPixel32(25, y), Transparent) << y;
}
