/*
 * Checks the texture's CPU side: texel order, image files, block writes, scaling, size limits and
 * the bookkeeping that tells an uploader what to send. Writes change texels, Apply and ApplyBlock
 * raise the version, and the Take functions hand over waiting work and clear it. A texture made no
 * longer readable keeps no texels but a list of held blocks, which are read from until they are
 * taken. The upload queue and the spare buffers are static and shared by all textures, so the
 * tests that use them also empty them.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/JpegCodec.h"
#include "engine/io/PngCodec.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include "tests/support/QuietLog.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// Red holds the index and green its complement. The casts keep the low 8 bits, so texels can be
// told apart only for indices 0 to 255; the largest texture numbered here has 64.
Color32 Texel(int value) { return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(255 - value), 7, 200}; }

// A texture whose texel at index i is Texel(i), so any texel says where it came from.
Texture2D& FillNumbered(Texture2D& texture)
{
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x) texture.SetPixel32(x, y, Texel(x + texture.width() * y));
    return texture;
}

// Takes encoded bytes through a real file, so the tests decode what was stored on disk. A failed
// read gives an empty vector, which the caller's decoding then fails on.
std::vector<std::uint8_t> WrittenAndReadBack(const TempDir& dir, const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::string path = (dir / name).string();
    EXPECT_TRUE(Files::ReplaceAtomically(path, std::span<const std::uint8_t>(bytes)));
    return Files::ReadAllBytes(path).value_or(std::vector<std::uint8_t>{});
}

const Color32 Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255}, HalfWhite{255, 255, 255, 128};
}  // namespace

TEST(Texture2D, TexelIndexIsXPlusWidthTimesYFromTheBottomRow)
{
    Texture2D texture(3, 2);
    texture.SetPixel32(0, 0, Red);     // bottom left
    texture.SetPixel32(2, 0, Green);   // bottom right
    texture.SetPixel32(1, 1, Blue);    // top middle
    const std::vector<Color32> texels = texture.GetPixels32();
    ASSERT_EQ(texels.size(), 6u);
    EXPECT_EQ(texels[0], Red);
    EXPECT_EQ(texels[2], Green);
    // The texel at (1, 1) of a texture 3 wide has index 1 + 3 * 1 = 4, the same place the float
    // copy is checked at below.
    EXPECT_EQ(texels[1 + 3 * 1], Blue);
    EXPECT_EQ(texels[3], (Color32{0, 0, 0, 0}));   // untouched texels start clear
    const std::vector<Color> colors = texture.GetPixels();
    EXPECT_EQ(colors[4], Color::blue);
    EXPECT_EQ(texture.GetPixel(2, 0), Color::green);
}

TEST(Texture2D, LoadImagePutsThePicturesTopRowAtTheTop)
{
    // Files store the top row first: red top left, green top right, blue bottom left.
    RgbaImage image{3, 2, {255, 0, 0, 255,  0, 0, 0, 255,  0, 255, 0, 255,
                           0, 0, 255, 255,  0, 0, 0, 255,  255, 255, 255, 128}};
    TempDir dir;
    const std::vector<std::uint8_t> png = WrittenAndReadBack(dir, "picture.png", EncodePng(image));

    // Loading replaces size and format together. Had the texture stayed RGB24, the
    // half-transparent texel checked below would have come back with alpha 255.
    Texture2D texture(1, 1, TextureFormat::RGB24);   // as the catalogue makes them before decoding
    ASSERT_TRUE(texture.LoadImage(png));
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_EQ(texture.format(), TextureFormat::RGBA32);
    EXPECT_EQ(texture.GetPixel32(0, 1), Red);
    EXPECT_EQ(texture.GetPixel32(2, 1), Green);
    EXPECT_EQ(texture.GetPixel32(0, 0), Blue);
    EXPECT_EQ(texture.GetPixel32(2, 0), HalfWhite);
    // The file's first pixel lands in the upper of two rows, at index 0 + 3 * 1 = 3, because rows
    // are counted from the bottom.
    EXPECT_EQ(texture.GetPixels32()[0 + 3 * 1], Red);
    EXPECT_GT(texture.Version(), 0u);   // shown without an Apply
}

TEST(Texture2D, PngRoundTripKeepsEveryTexelAndTheRowOrder)
{
    Texture2D texture(4, 3);
    FillNumbered(texture);
    TempDir dir;
    const std::vector<std::uint8_t> png = WrittenAndReadBack(dir, "work.png", texture.EncodeToPNG());

    const std::optional<RgbaImage> image = DecodePng(png);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->rgba.size(), 4u * 3u * 4u);
    // In a texture 4 wide and 3 high the top-left texel has index 0 + 4 * 2 = 8, so the file's
    // first red byte is 8.
    EXPECT_EQ(image->rgba[0], Texel(0 + 4 * 2).r);   // the file's first pixel is the texture's top-left texel

    // The loaded copy is compared whole. The rows are turned over once when encoding and once when
    // loading, and a flip missing from one side only would show here.
    Texture2D loaded(1, 1);
    ASSERT_TRUE(loaded.LoadImage(png));
    EXPECT_EQ(loaded.GetPixels32(), texture.GetPixels32());
}

TEST(Texture2D, JpegRoundTripKeepsTheQuadrantsInPlace)
{
    // Four flat 16 x 16 quadrants, so the codec's blocks hold one colour each.
    const Color32 quadrants[2][2] = {{Red, Green}, {Blue, Color32{240, 240, 240, 255}}};   // [top][right]
    Texture2D texture(32, 32);
    // The comparisons serve as indices 0 or 1: y from 16 up picks the second pair, which is the
    // upper half as y grows upwards.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) texture.SetPixel32(x, y, quadrants[y >= 16][x >= 16]);
    TempDir dir;
    const std::vector<std::uint8_t> jpeg = WrittenAndReadBack(dir, "export.jpg", texture.EncodeToJPG(95));
    ASSERT_GE(jpeg.size(), 3u);
    // FF D8 is the marker every JPEG file starts with.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);

    Texture2D loaded(1, 1);
    ASSERT_TRUE(loaded.LoadImage(jpeg));
    ASSERT_EQ(loaded.width(), 32);
    ASSERT_EQ(loaded.height(), 32);
    // One point well inside each quadrant, away from the borders where the colours may bleed. JPEG
    // is lossy, so channels may be 16 off; it stores no alpha, so that comes back as 255.
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{27, 4}, std::pair{4, 27}, std::pair{27, 27}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        const Color32 want = quadrants[y >= 16][x >= 16];
        const Color32 got = loaded.GetPixel32(x, y);
        EXPECT_LE(std::abs(got.r - want.r), 16);
        EXPECT_LE(std::abs(got.g - want.g), 16);
        EXPECT_LE(std::abs(got.b - want.b), 16);
        EXPECT_EQ(got.a, 255);
    }
}

TEST(Texture2D, BlockWritesLandInTexelOrderInsideTheBlock)
{
    Texture2D texture(4, 3);
    const std::vector<Color> block = {Color::red, Color::green, Color::blue, Color::white};
    // Four colours fill the block row by row from its lower-left corner: (1, 1), (2, 1), (1, 2),
    // (2, 2).
    ASSERT_TRUE(texture.SetPixels(1, 1, 2, 2, block));
    EXPECT_EQ(texture.GetPixel(1, 1), Color::red);
    EXPECT_EQ(texture.GetPixel(2, 1), Color::green);
    EXPECT_EQ(texture.GetPixel(1, 2), Color::blue);
    EXPECT_EQ(texture.GetPixel(2, 2), Color::white);
    // Direct neighbours to the left and right of the block must stay clear, which a wrong row
    // stride would break.
    EXPECT_EQ(texture.GetPixel32(0, 1), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(texture.GetPixel32(3, 2), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(texture.GetPixels(1, 1, 2, 2), block);

    const std::vector<Color32> row = {Red, Green, Blue, Red};
    ASSERT_TRUE(texture.SetPixels32(0, 0, 4, 1, row));
    EXPECT_EQ(texture.GetPixels32(0, 0, 4, 1), row);
    EXPECT_EQ(texture.GetPixels32()[3], Red);
}

TEST(Texture2D, BigTexturesStartClearAndKeepTheirTexelsWhenRowsAreMappedAhead)
{
    // Over 4 MB of texels: this texture's memory is mapped a page at a time.
    Texture2D texture(1100, 1100);
    EXPECT_EQ(texture.GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(texture.GetPixel32(1099, 1099), (Color32{0, 0, 0, 0}));
    texture.SetPixel32(5, 10, Red);
    texture.SetPixel32(1099, 500, Green);
    // Mapping may only prepare memory, never change a texel, so the ranges cover rows already
    // written, a start below 0, an end beyond the top, a place wholly outside, a negative count
    // and the full height.
    const struct {
        int y, rows;
    } ranges[] = {{0, 20}, {-50, 100}, {490, 30}, {1090, 500}, {2000, 5}, {300, -4}, {0, 1100}};
    for (const auto& range : ranges) texture.MapTexelRows(range.y, range.rows);
    EXPECT_EQ(texture.GetPixel32(5, 10), Red);
    EXPECT_EQ(texture.GetPixel32(1099, 500), Green);
    EXPECT_EQ(texture.GetPixel32(1099, 1099), (Color32{0, 0, 0, 0}));

    // Growing and shrinking move between the two kinds of memory.
    ASSERT_TRUE(texture.Resize(8, 8));
    texture.MapTexelRows(0, 8);
    texture.SetPixel32(7, 7, Blue);
    EXPECT_EQ(texture.GetPixel32(7, 7), Blue);
    ASSERT_TRUE(texture.Resize(1500, 1200));
    texture.MapTexelRows(600, 600);
    texture.SetPixel32(1499, 1199, Blue);
    EXPECT_EQ(texture.GetPixel32(1499, 1199), Blue);
}

TEST(Texture2D, BlocksOfTheWrongSizeOrPlaceChangeNothing)
{
    // A block is taken only when it lies inside the texture and the number of colours is width *
    // height. With x 1 and a width of INT_MAX, adding the two would overflow an int, so a bounds
    // check written as x + width could be fooled.
    const struct { const char* what; int x, y, width, height; std::size_t colors; } cases[] = {
        {"too few colours", 0, 0, 2, 2, 3},          {"too many colours", 0, 0, 2, 2, 5},
        {"past the right edge", 3, 0, 2, 1, 2},       {"past the top", 0, 2, 1, 2, 2},
        {"negative x", -1, 0, 2, 1, 2},               {"negative height", 0, 0, 1, -1, 0},
        {"overflowing width", 1, 0, INT_MAX, 1, 1},   {"far away", INT_MAX, INT_MAX, 1, 1, 1},
        {"whole texture, short", 0, 0, 4, 3, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Texture2D texture(4, 3);
        FillNumbered(texture);
        const std::vector<Color32> before = texture.GetPixels32();
        QuietLog log;
        EXPECT_FALSE(texture.SetPixels(c.x, c.y, c.width, c.height, std::vector<Color>(c.colors, Color::red)));
        EXPECT_FALSE(texture.SetPixels32(c.x, c.y, c.width, c.height, std::vector<Color32>(c.colors, Red)));
        EXPECT_EQ(texture.GetPixels32(), before);
        // One error for each of the two refused writes.
        EXPECT_EQ(log.ErrorCount(), 2);
    }

    Texture2D texture(4, 3);
    QuietLog log;
    EXPECT_FALSE(texture.SetPixels(std::vector<Color>(11, Color::red)));
    // A refused read answers an empty vector instead of the part that does lie inside. It logs
    // too, so with the short write above there are three errors.
    EXPECT_TRUE(texture.GetPixels(3, 0, 2, 1).empty());
    EXPECT_TRUE(texture.GetPixels32(0, -1, 1, 1).empty());
    EXPECT_EQ(log.ErrorCount(), 3);
}

TEST(Texture2D, SingleTexelsOutsideClampOrWrapOnReadAndAreDroppedOnWrite)
{
    Texture2D texture(3, 2);
    FillNumbered(texture);
    // Clamping takes the nearest edge texel, wrapping the remainder brought into range. For (4, 3)
    // in 3 x 2 that is (2, 1), index 5, against (1, 1), index 4. For (-4, -3) wrapping gives (2,
    // 1), as a plain % would leave negative values. INT_MIN wraps to 1 in a width of 3, and must
    // not overflow on the way.
    const struct { int x, y; int clamped, wrapped; } reads[] = {
        {-1, 0, 0, 2},     {3, 0, 2, 0},         {0, -1, 0, 3},   {4, 3, 5, 4},
        {-4, -3, 0, 2 + 3}, {INT_MIN, INT_MAX, 3, 1 + 3 * 1},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(std::to_string(r.x) + ", " + std::to_string(r.y));
        texture.SetWrapMode(TextureWrapMode::Clamp);
        EXPECT_EQ(texture.GetPixel32(r.x, r.y), Texel(r.clamped));
        texture.SetWrapMode(TextureWrapMode::Repeat);
        EXPECT_EQ(texture.GetPixel32(r.x, r.y), Texel(r.wrapped));
    }

    // The wrap mode is still Repeat from the loop's last round, yet writes outside are dropped and
    // not wrapped to the other side.
    const std::vector<Color32> before = texture.GetPixels32();
    for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, 2}, std::pair{INT_MIN, INT_MAX}}) {
        texture.SetPixel32(x, y, Red);
        texture.SetPixel(x, y, Color::red);
    }
    EXPECT_EQ(texture.GetPixels32(), before);
}

TEST(Texture2D, LoadImageOfDamagedBytesKeepsTheTexture)
{
    Texture2D source(8, 8);
    FillNumbered(source);
    const std::vector<std::uint8_t> png = source.EncodeToPNG();
    const std::vector<std::uint8_t> jpeg = source.EncodeToJPG();
    ASSERT_GT(png.size(), 40u);
    ASSERT_GT(jpeg.size(), 40u);

    // 8 bytes are just the PNG signature, enough to be recognised as a PNG but with no picture
    // behind it.
    std::vector<std::uint8_t> pngHeaderOnly(png.begin(), png.begin() + 8);
    std::vector<std::uint8_t> pngHalf(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    std::vector<std::uint8_t> jpegHalf(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
    // Starts with the JPEG marker, so the failure has to be found after the format was recognised.
    std::vector<std::uint8_t> jpegGarbage = {0xFF, 0xD8, 0xFF, 0x00, 0x12, 0x34, 0x56};
    const std::string page = "<html>Fatal error</html>";
    std::vector<std::uint8_t> html(page.begin(), page.end());
    const struct { const char* what; std::vector<std::uint8_t> bytes; } cases[] = {
        {"empty", {}}, {"an HTML page", html}, {"a PNG signature alone", pngHeaderOnly},
        {"half a PNG", pngHalf}, {"half a JPEG", jpegHalf}, {"a JPEG marker and garbage", jpegGarbage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Texture2D texture(3, 2, TextureFormat::RGB24);
        FillNumbered(texture);
        // Raises the version to 1. A failed load has to leave it there, as a higher number would
        // announce new texels that never came.
        texture.Apply();
        const std::vector<Color32> before = texture.GetPixels32();
        QuietLog log;
        EXPECT_FALSE(texture.LoadImage(c.bytes));
        EXPECT_EQ(texture.width(), 3);
        EXPECT_EQ(texture.height(), 2);
        EXPECT_EQ(texture.format(), TextureFormat::RGB24);
        EXPECT_EQ(texture.GetPixels32(), before);
        EXPECT_EQ(texture.Version(), 1u);
        EXPECT_GE(log.ErrorCount(), 1);
    }
}

TEST(Texture2D, ScaleNearestTakesTheTexelUnderEachNewTexelsCentre)
{
    // The source column is the whole part of (x + 0.5) * from / to, and rows work alike. Going
    // from 3 to 2 gives 0.75 and 2.25, so columns 0 and 2. Halving 4 x 2 gives columns 1 and 3 in
    // row 1, which are indices 5 and 7.
    const struct { const char* what; int fromWidth, fromHeight, toWidth, toHeight; std::vector<int> sources; } cases[] = {
        {"halved", 4, 2, 2, 1, {5, 7}},
        {"doubled", 2, 1, 4, 2, {0, 0, 1, 1, 0, 0, 1, 1}},
        {"two thirds", 3, 1, 2, 1, {0, 2}},
        {"widened only", 2, 2, 3, 2, {0, 1, 1, 2, 3, 3}},
        {"same size", 2, 2, 2, 2, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Texture2D texture(c.fromWidth, c.fromHeight);
        FillNumbered(texture);
        ASSERT_TRUE(texture.ScaleNearest(c.toWidth, c.toHeight));
        ASSERT_EQ(texture.width(), c.toWidth);
        ASSERT_EQ(texture.height(), c.toHeight);
        std::vector<Color32> want;
        for (const int source : c.sources) want.push_back(Texel(source));
        EXPECT_EQ(texture.GetPixels32(), want);
    }
}

TEST(Texture2D, SizesOutOfRangeAreRefused)
{
    const struct { int width, height; } sizes[] = {{0, 5}, {5, 0}, {-1, 1}, {Texture2D::MaxSidePixels + 1, 1}, {1, INT_MAX}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        QuietLog log;
        // A constructor has no result to refuse with, so a bad size leaves a texture of 1 x 1 and
        // an error, while Resize and ScaleNearest answer false and keep the picture. Together that
        // makes the three errors counted below.
        const Texture2D made(s.width, s.height);
        EXPECT_EQ(made.width(), 1);
        EXPECT_EQ(made.height(), 1);

        Texture2D texture(3, 2);
        FillNumbered(texture);
        const std::vector<Color32> before = texture.GetPixels32();
        EXPECT_FALSE(texture.Resize(s.width, s.height));
        EXPECT_FALSE(texture.ScaleNearest(s.width, s.height));
        EXPECT_EQ(texture.width(), 3);
        EXPECT_EQ(texture.GetPixels32(), before);
        EXPECT_EQ(log.ErrorCount(), 3);
    }

    Texture2D texture(3, 2);
    FillNumbered(texture);
    // Resizing does not carry the picture over: all 5 * 4 = 20 texels are clear.
    ASSERT_TRUE(texture.Resize(5, 4));
    EXPECT_EQ(texture.GetPixels32(), std::vector<Color32>(20, Color32{0, 0, 0, 0}));
}

TEST(Texture2D, Rgb24KeepsAlphaOpaque)
{
    Texture2D texture(2, 2, TextureFormat::RGB24);
    EXPECT_EQ(texture.GetPixel32(0, 0), (Color32{0, 0, 0, 255}));
    texture.SetPixel(0, 0, Color{1.0f, 0.0f, 0.0f, 0.2f});
    texture.SetPixel32(1, 0, Color32{0, 255, 0, 0});
    // Both ways of writing force alpha to 255, so the fully clear colour ends up as opaque black.
    ASSERT_TRUE(texture.SetPixels(0, 1, 2, 1, std::vector<Color>{Color::clear, Color{0, 0, 1, 0.5f}}));
    EXPECT_EQ(texture.GetPixels32(), (std::vector<Color32>{Red, Green, Color32{0, 0, 0, 255}, Blue}));
    ASSERT_TRUE(texture.Resize(1, 1));
    EXPECT_EQ(texture.GetPixel32(0, 0).a, 255);
}

TEST(Texture2D, OnlyApplyMarksTexelsForUpload)
{
    Texture2D texture(2, 2);
    EXPECT_EQ(texture.Version(), 0u);
    texture.SetPixel(0, 0, Color::red);
    texture.SetPixels32(std::vector<Color32>(4, Green));
    // Even a change of size leaves the version alone; it counts calls of Apply here, two of them
    // making 2 although nothing changed between them.
    texture.ScaleNearest(4, 4);
    EXPECT_EQ(texture.Version(), 0u);
    texture.Apply();
    texture.Apply();
    EXPECT_EQ(texture.Version(), 2u);
}

TEST(Texture2D, NoLongerReadableHoldsWritesUntilTheUploadTakesThem)
{
    const Color32 Clear0{0, 0, 0, 0};
    Texture2D texture(4, 2);
    // Written before the CPU copy is given up, so this picture has to live on as the first held
    // block.
    texture.SetPixel32(0, 0, Red);
    texture.MakeNoLongerReadable();
    EXPECT_FALSE(texture.IsReadable());
    EXPECT_TRUE(texture.Texels().empty());
    ASSERT_TRUE(texture.SetPixels32(2, 0, 2, 2, std::vector<Color32>{Green, Green, Blue, Blue}));
    texture.SetPixel32(3, 1, Red);   // the later write wins over the block
    // Before any upload the reads answer the picture as written.
    EXPECT_EQ(texture.GetPixels32(), (std::vector<Color32>{Red, Clear0, Green, Green, Clear0, Clear0, Blue, Red}));
    EXPECT_EQ(texture.GetPixel32(3, 1), Red);

    // Oldest first: what was there before, then the block, then the texel.
    const std::vector<Texture2D::HeldBlock> blocks = texture.TakeHeldBlocks();
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].width * blocks[0].height, 8);
    EXPECT_EQ(blocks[1].x, 2);
    EXPECT_EQ(blocks[1].texels, (std::vector<Color32>{Green, Green, Blue, Blue}));
    EXPECT_EQ(blocks[2].texels, (std::vector<Color32>{Red}));
    EXPECT_FALSE(texture.HasHeldBlocks());

    // After the upload a read no longer sees the picture, and says so once.
    QuietLog log;
    // Both reads find nothing to answer from and give clear texels, but only the first logs.
    EXPECT_EQ(texture.GetPixel32(0, 0), Clear0);
    texture.GetPixels32();
    EXPECT_EQ(log.ErrorCount(), 1);

    // Resizing makes a whole CPU copy again.
    ASSERT_TRUE(texture.Resize(2, 2));
    EXPECT_TRUE(texture.IsReadable());
    texture.SetPixel32(1, 1, Green);
    EXPECT_EQ(texture.GetPixel32(1, 1), Green);
}

TEST(Texture2D, ApplyQueuesOnlyTexturesWithoutTexelsAndOnlyOnce)
{
    Texture2D readable(2, 2);
    readable.Apply();
    auto held = std::make_unique<Texture2D>(2, 2);
    held->MakeNoLongerReadable();
    held->Apply();
    held->Apply();
    EXPECT_EQ(held->Version(), 2u);
    // A readable texture does not enter the queue on Apply, and a second Apply does not enter the
    // held one twice. All textures share the queue, so anything left in it by an earlier test
    // would fail this comparison.
    EXPECT_EQ(Texture2D::TakeQueuedUploads(), (std::vector<Texture2D*>{held.get()}));
    EXPECT_TRUE(Texture2D::TakeQueuedUploads().empty());
    // A texture gone before its upload leaves the queue.
    held->Apply();
    // The queue holds plain pointers, so a texture has to take itself out when it is destroyed;
    // the next taker would otherwise get a dangling one.
    held.reset();
    EXPECT_TRUE(Texture2D::TakeQueuedUploads().empty());
}

TEST(Texture2D, HeldBlocksAreTakenOldestFirstUpToALimitButOneAtLeast)
{
    Texture2D texture(8, 8);
    texture.MakeNoLongerReadable();
    // Nothing was written before the copy was given up, so there is no first block with an old
    // picture and these four are the whole list.
    for (int i = 0; i < 4; ++i) texture.SetPixels32(2 * i, 0, 2, 8, std::vector<Color32>(16, Red));   // 64 bytes each
    // With 64 bytes a block, 10 is too little for even one, but one is handed over all the same so
    // that the list always gets shorter. 127 falls one byte short of two blocks, and 1000 takes
    // the two that remain.
    const struct { std::size_t limit; std::size_t taken; } cases[] = {{10, 1}, {127, 1}, {1000, 2}};
    int nextX = 0;
    for (const auto& c : cases) {
        const std::vector<Texture2D::HeldBlock> blocks = texture.TakeHeldBlocks(c.limit);
        ASSERT_EQ(blocks.size(), c.taken) << c.limit;
        for (const Texture2D::HeldBlock& block : blocks) {
            // The blocks were written at x 0, 2, 4 and 6, so a running x proves that the order
            // holds across the calls.
            EXPECT_EQ(block.x, nextX);
            nextX += 2;
        }
    }
    EXPECT_FALSE(texture.HasHeldBlocks());
}

TEST(Texture2D, SpareTexelsComeBackFromTheLastBigBlockGivenBack)
{
    constexpr std::size_t Big = std::size_t{1} << 19;   // 2 MB of texels
    std::vector<Color32> given(Big, Red);
    // Moving a vector keeps its memory, so an equal address later proves that the very buffer
    // given was handed back, and not a new one.
    const Color32* memory = given.data();
    Texture2D::KeepSpareTexels(std::move(given));
    // A kept buffer may serve a smaller request; the vector handed out is cut to the size asked
    // for.
    std::vector<Color32> taken = Texture2D::SpareTexels(Big / 2);
    EXPECT_EQ(taken.data(), memory);
    EXPECT_EQ(taken.size(), Big / 2);
    // Small buffers are not worth keeping; a request bigger than what is kept gets new memory.
    Texture2D::KeepSpareTexels(std::vector<Color32>(16));
    EXPECT_EQ(Texture2D::SpareTexels(Big).size(), Big);

    // Made beside the game, then handed over whole; once dropped, nothing is kept.
    Texture2D::PrepareSpareTexels(Big);
    std::vector<Color32> prepared = Texture2D::SpareTexels(Big);
    ASSERT_EQ(prepared.size(), Big);
    Texture2D::KeepSpareTexels(std::move(prepared));
    Texture2D::DropSpareTexels();
    // A capacity below Big shows that this request got small new memory and not the big buffer
    // just dropped.
    EXPECT_LT(Texture2D::SpareTexels(1).capacity(), Big);
}

TEST(Texture2D, SeveralSpareBuffersMadeReadyComeOneEachAndNeverTwice)
{
    constexpr std::size_t Big = std::size_t{1} << 19;
    Texture2D::PrepareSpareTexels(Big, 3);
    std::vector<std::vector<Color32>> taken;
    // All four stay alive in the list, so the allocator cannot reuse an address, and different
    // addresses really mean different buffers.
    for (int i = 0; i < 4; ++i) taken.push_back(Texture2D::SpareTexels(Big));   // the fourth is new memory
    for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i].size(), Big);
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(taken[i].data(), taken[j].data()) << i << " and " << j;
    }
    // The spare buffers outlive a test, so they are dropped here lest the next one start with
    // some.
    Texture2D::DropSpareTexels();
}

TEST(Texture2D, PaintedBlocksArePaintedOnceWhenSentOrReadAndAtOnceWhileReadable)
{
    // Counts across both unreadable textures: 1 after the first is painted, 2 after the second is
    // read.
    int painted = 0;
    const auto paintRed = [&painted](std::span<Color32> texels) {
        ++painted;
        std::fill(texels.begin(), texels.end(), Red);
    };
    // No longer readable: held as a painter, without texels, until it is sent.
    Texture2D held(4, 2);
    held.MakeNoLongerReadable();
    ASSERT_TRUE(held.PaintPixels32(2, 0, 2, 2, paintRed));
    EXPECT_EQ(painted, 0);
    // The size, 2 * 2 texels of 4 bytes, is known before anything is painted, so an uploader can
    // keep to its limit without running the painter.
    EXPECT_EQ(held.OldestHeldBlockBytes(), 16u);
    std::vector<Texture2D::HeldBlock> blocks = held.TakeHeldBlocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_TRUE(blocks[0].texels.empty());
    // The block takes over the memory offered and cuts it to its own 4 texels. Leftover blue in
    // the result would mean the painter was given the wrong span.
    blocks[0].Paint(std::vector<Color32>(64, Blue));   // memory as it was left, bigger than the block
    blocks[0].Paint({});                                // once only
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(blocks[0].texels, std::vector<Color32>(4, Red));

    // A reader has the painter paint, once, and sees the picture as written.
    Texture2D read(4, 2);
    read.MakeNoLongerReadable();
    read.PaintPixels32(2, 0, 2, 2, paintRed);
    // The painted block covers x 2 and 3 in both rows, so (3, 1) is red and (1, 1) was never
    // touched. Three reads follow, yet the painter runs for the first alone and its texels are
    // kept.
    EXPECT_EQ(read.GetPixel32(3, 1), Red);
    EXPECT_EQ(read.GetPixel32(1, 1), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(read.GetPixels32()[2], Red);
    EXPECT_EQ(painted, 2);

    // Readable, RGB24: painted at once, alpha kept at 255.
    Texture2D readable(4, 2, TextureFormat::RGB24);
    readable.PaintPixels32(0, 1, 2, 1, [](std::span<Color32> texels) { std::fill(texels.begin(), texels.end(), Color32{9, 8, 7, 0}); });
    EXPECT_EQ(readable.GetPixel32(1, 1), (Color32{9, 8, 7, 255}));
    EXPECT_EQ(readable.GetPixel32(2, 1), (Color32{0, 0, 0, 255}));

    // A block outside the texture is refused, as every block write.
    QuietLog log;
    // x 3 plus a width of 2 reaches column 5 of a texture 4 wide.
    EXPECT_FALSE(held.PaintPixels32(3, 0, 2, 2, paintRed));
    EXPECT_EQ(log.ErrorCount(), 1);
}

// The GPU backend sends only the block ApplyBlock marked when it holds the
// version from before the marking; anything else goes up whole.
TEST(Texture2D, ChangedBlockIsTheUnionOfMarkedBlocksSinceTheUploadedVersion)
{
    using Block = Texture2D::ChangedBlock;
    // One course of calls and the block that should come of it. An empty expected value means that
    // no single block will do and the whole texture has to be sent.
    struct Case {
        const char* name;
        std::vector<Block> marked;       // ApplyBlock calls after an Apply
        bool plainApplyAfter = false;    // an Apply after the marks
        bool resizeAfter = false;
        bool gpuOlder = false;           // the GPU missed the Apply before the marks
        std::optional<Block> expected;
    };
    // The second row's blocks end at (6, 8) and (12, 3), so their bounds run from (2, 1) to (12,
    // 8), 10 wide and 7 high. In the third, 14 + 5 is cut at the edge of 16, which leaves 2.
    const Case cases[] = {
        {"one block", {{2, 3, 4, 5}}, false, false, false, Block{2, 3, 4, 5}},
        {"two blocks make their bounding block", {{2, 3, 4, 5}, {10, 1, 2, 2}}, false, false, false, Block{2, 1, 10, 7}},
        {"a block past the edge is clipped", {{14, 14, 5, 5}}, false, false, false, Block{14, 14, 2, 2}},
        {"a plain Apply sends everything", {{2, 3, 4, 5}}, true, false, false, std::nullopt},
        {"a new size sends everything", {{2, 3, 4, 5}}, false, true, false, std::nullopt},
        {"a GPU copy older than the marks gets everything", {{2, 3, 4, 5}}, false, false, true, std::nullopt},
        {"nothing marked", {}, false, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D texture(16, 16);
        texture.Apply();
        // Taken before the marks are made: it is the version the GPU is said to hold. The Apply
        // above made it 1, so an older copy holds 0 and lacks more than the marked block.
        const std::uint64_t uploaded = c.gpuOlder ? texture.Version() - 1 : texture.Version();
        for (const Block& block : c.marked) texture.ApplyBlock(block.x, block.y, block.width, block.height);
        if (c.plainApplyAfter) texture.Apply();
        if (c.resizeAfter) {
            texture.Resize(16, 8);
            texture.Apply();
        }
        const std::optional<Block> changed = texture.TakeChangedBlock(uploaded);
        // Has to stop the test on a mismatch, as the checks below read both values.
        ASSERT_EQ(changed.has_value(), c.expected.has_value());
        if (!changed) continue;
        EXPECT_EQ(changed->x, c.expected->x);
        EXPECT_EQ(changed->y, c.expected->y);
        EXPECT_EQ(changed->width, c.expected->width);
        EXPECT_EQ(changed->height, c.expected->height);
        // Taken once: the next upload starts afresh.
        EXPECT_FALSE(texture.TakeChangedBlock(uploaded).has_value());
    }
}

TEST(Texture2D, ChangedBlockOfATextureWithoutACpuCopyIsNeverSentFromTexels)
{
    Texture2D texture(8, 8);
    texture.MakeNoLongerReadable();
    texture.Apply();
    const std::uint64_t uploaded = texture.Version();
    // The version still goes up, so the change is noticed, but there are no texels to cut a block
    // from; such a texture sends its held blocks instead.
    texture.ApplyBlock(0, 0, 2, 2);
    EXPECT_GT(texture.Version(), uploaded);
    EXPECT_FALSE(texture.TakeChangedBlock(uploaded).has_value());
}

// Whatever may change what a texture samples as takes a fresh stamp, never
// one another texture had; single texels written to a readable texture wait
// for the Apply that sends them.
TEST(Texture2D, EveryChangeToWhatItSamplesAsTakesAFreshStamp)
{
    const std::vector<std::uint8_t> png = EncodePng(RgbaImage{1, 1, {1, 2, 3, 255}});
    const struct {
        const char* name;
        std::function<void(Texture2D&)> change;
        // Whether the change must give a new stamp. Where this is false the stamp has to stay
        // exactly as it was.
        bool stamps;
    } cases[] = {
        {"Apply", [](Texture2D& t) { t.Apply(); }, true},
        {"ApplyBlock", [](Texture2D& t) { t.ApplyBlock(0, 0, 1, 1); }, true},
        {"a block written", [](Texture2D& t) { t.SetPixels32(0, 0, 1, 1, std::vector<Color32>{{1, 2, 3, 4}}); }, true},
        {"all texels written", [](Texture2D& t) { t.SetPixels(std::vector<Color>(4, Color::red)); }, true},
        {"a block painted", [](Texture2D& t) { t.PaintPixels32(0, 0, 1, 1, [](std::span<Color32>) {}); }, true},
        {"a texel held without a CPU copy", [](Texture2D& t) {
             // Giving up the CPU copy might take a stamp of its own, so a second reading after it
             // makes sure that the texel write alone changes the stamp too.
             t.MakeNoLongerReadable();
             const std::uint64_t before = t.ContentStamp();
             t.SetPixel32(0, 0, {1, 2, 3, 4});
             EXPECT_NE(t.ContentStamp(), before);
         }, true},
        {"Resize", [](Texture2D& t) { t.Resize(3, 3); }, true},
        {"ScaleNearest", [](Texture2D& t) { t.ScaleNearest(4, 4); }, true},
        {"LoadImage", [&png](Texture2D& t) { t.LoadImage(png); }, true},
        {"filter mode", [](Texture2D& t) {
             // Picks whichever mode is not set, since setting the same one again takes no stamp,
             // as a later row checks.
             t.SetFilterMode(t.filterMode() == FilterMode::Point ? FilterMode::Bilinear : FilterMode::Point);
         }, true},
        {"wrap mode", [](Texture2D& t) {
             t.SetWrapMode(t.wrapMode() == TextureWrapMode::Repeat ? TextureWrapMode::Clamp : TextureWrapMode::Repeat);
         }, true},
        {"a texel of a readable texture, not applied", [](Texture2D& t) { t.SetPixel32(0, 0, {1, 2, 3, 4}); }, false},
        {"the same filter mode again", [](Texture2D& t) { t.SetFilterMode(t.filterMode()); }, false},
        {"texels read", [](Texture2D& t) { (void)t.GetPixels32(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D texture(2, 2);
        // Made after the texture under test and never changed. If each texture just counted its
        // own stamp upwards, a change could land on the number this one holds, and two different
        // pictures would pass for the same.
        const Texture2D other(2, 2);
        const std::uint64_t before = texture.ContentStamp();
        EXPECT_NE(before, other.ContentStamp());
        c.change(texture);
        EXPECT_EQ(texture.ContentStamp() != before, c.stamps);
        EXPECT_NE(texture.ContentStamp(), other.ContentStamp());
    }
}
