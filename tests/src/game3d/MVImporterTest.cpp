/*
 * Checks the .vox reader from bytes in memory up to the finished model: axes, palette, packed
 * models, skipped chunks and refusals. Most tests put a file together with VoxBytes, pass it
 * through Read and look at the returned optional, which is empty when the file is refused. Tests
 * that expect a message hold a QuietLog while the reader runs and search it afterwards. Two tests
 * work with files on disk: one goes through LoadVOX, which compares the magic where
 * LoadVOXFromData does not, and the other is skipped when its folder is absent.
 */
#include "src/game3d/MVImporter.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "tests/src/game3d/VoxBytes.h"
#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
using Bytes = VoxBytes::Bytes;

std::optional<MVMainChunk> Read(const Bytes& bytes) { return MVImporter::LoadVOXFromData(bytes, false); }

// Turns the float channels back into whole bytes, so that palette colours can be compared exactly.
Color32 Byte(Color c) { return c.ToColor32(); }
}  // namespace

TEST(MVImporter, FileAxesTurnToYUp)
{
    // The file has z up and the model has y up, so extents 10, 20, 30 come out as 10, 30, 20 and
    // voxel (1, 2, 3) lands in cell (1, 3, 2). Three different numbers on each side make a missed
    // swap show.
    const auto model = Read(VoxBytes::File({VoxBytes::Size(10, 20, 30), VoxBytes::Xyzi({{1, 2, 3, 7}})}));
    ASSERT_TRUE(model && model->voxelChunk);
    EXPECT_EQ(model->sizeX, 10);
    EXPECT_EQ(model->sizeY, 30);
    EXPECT_EQ(model->sizeZ, 20);
    const MVVoxelChunk& grid = *model->voxelChunk;
    EXPECT_EQ(grid.sizeX(), 10);
    EXPECT_EQ(grid.sizeY(), 30);
    EXPECT_EQ(grid.sizeZ(), 20);
    EXPECT_EQ(grid.At(1, 3, 2), 7);
    // The unswapped position still lies inside the 10 x 30 x 20 grid, so this is a valid lookup
    // that must find an empty cell.
    EXPECT_EQ(grid.At(1, 2, 3), 0);
    int filled = 0;
    for (std::uint8_t cell : grid.voxels) filled += cell != 0;
    EXPECT_EQ(filled, 1);
}

TEST(MVImporter, WithoutColoursTheSharedDefaultPaletteServes)
{
    const auto model = Read(VoxBytes::File({VoxBytes::Size(1, 1, 1), VoxBytes::Xyzi({{0, 0, 0, 1}})}));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->palatte, MVMainChunk::defaultPalatte());   // the array itself
    const MVMainChunk::Palette& palette = *model->palatte;
    // Entry n serves colour index n + 1. The cube has six levels per channel in steps of 51 and
    // leaves black out: 6 x 6 x 6 - 1 = 215 colours, entries 0 to 214. Four ramps of ten entries
    // follow, which leaves 255 for black.
    const struct {
        std::size_t entry;
        Color32 colour;
    } cases[] = {
        {0, {255, 255, 255, 255}},   // colour index 1: white
        {1, {255, 255, 204, 255}},   // blue steps first
        {6, {255, 204, 255, 255}},
        {214, {0, 0, 51, 255}},      // the cube ends just before black
        {215, {238, 0, 0, 255}},     // then the red ramp
        {225, {0, 238, 0, 255}},
        {235, {0, 0, 238, 255}},
        {245, {238, 238, 238, 255}},
        {254, {17, 17, 17, 255}},
        {255, {0, 0, 0, 255}},       // and opaque black last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(Byte(palette[c.entry]), c.colour);
    }
}

TEST(MVImporter, PaletteKeepsAlphaAndFillsInOrder)
{
    const auto model = Read(VoxBytes::File(
        {VoxBytes::Size(1, 1, 1), VoxBytes::Xyzi({{0, 0, 0, 2}}), VoxBytes::Rgba({{10, 20, 30, 255}, {255, 0, 0, 128}})}));
    ASSERT_TRUE(model);
    const MVMainChunk::Palette& palette = *model->palatte;
    // The second record of the file becomes entry 1, and its alpha of 128 is kept as 128 / 255,
    // about 0.502, instead of being made opaque.
    EXPECT_EQ(palette[1], (Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    EXPECT_NEAR(palette[1].a, 0.502f, 0.001f);
    EXPECT_EQ(Byte(palette[0]), (Color32{10, 20, 30, 255}));
    // This grey is the filler that VoxBytes::Rgba writes after the given records. The default
    // palette has black here, so the check also shows that the file's palette replaced it to the
    // end.
    EXPECT_EQ(Byte(palette[255]), (Color32{128, 128, 128, 255}));

    const std::shared_ptr<Texture2D> texture = model->PaletteToTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 256);
    EXPECT_EQ(texture->height(), 1);
    EXPECT_EQ(texture->filterMode(), FilterMode::Point);
    EXPECT_EQ(texture->wrapMode(), TextureWrapMode::Clamp);
    // The texture is a single row with one texel per palette entry, so x is the entry number.
    EXPECT_EQ(texture->GetPixel32(1, 0), (Color32{255, 0, 0, 128}));
}

TEST(MVImporter, TheLastOfTwoPackedModelsIsKept)
{
    const auto model = Read(VoxBytes::File({VoxBytes::Chunk("PACK", VoxBytes::Ints({2})),
                                            VoxBytes::Size(2, 2, 2), VoxBytes::Xyzi({{0, 0, 0, 1}}),
                                            VoxBytes::Size(3, 1, 1), VoxBytes::Xyzi({{2, 0, 0, 5}})}));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->sizeX, 3);
    EXPECT_EQ(model->sizeY, 1);
    EXPECT_EQ(model->voxelChunk->At(2, 0, 0), 5);
    // The first model filled this cell with 1. Finding it empty shows that the second model got a
    // grid of its own and was not merged into the first.
    EXPECT_EQ(model->voxelChunk->At(0, 0, 0), 0);
}

TEST(MVImporter, ChunksOfLaterVersionsArePassedOverWithAWarning)
{
    QuietLog log;
    const Bytes scene = VoxBytes::Chunk("nTRN", VoxBytes::Ints({0, 0, -1, -1, 1, 0}));
    const Bytes layer = VoxBytes::Chunk("LAYR", VoxBytes::Ints({0, 0, -1}));
    const Bytes material = VoxBytes::Chunk("MATL", VoxBytes::Ints({1, 0}));
    // A chunk with children of its own: both are passed over together.
    const Bytes nested = VoxBytes::Chunk("nGRP", VoxBytes::Ints({1}), VoxBytes::Chunk("nSHP", VoxBytes::Ints({0})));
    // The nTRN chunk sits between SIZE and XYZI on purpose: the extents already read must survive
    // an unknown chunk until the voxels arrive.
    const auto model = Read(VoxBytes::File({VoxBytes::Size(2, 2, 2), scene, VoxBytes::Xyzi({{1, 1, 1, 3}}), layer,
                                            nested, material}));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->voxelChunk->At(1, 1, 1), 3);
    for (const char* id : {"nTRN", "LAYR", "MATL", "nGRP"})
        EXPECT_TRUE(log.Contains(std::string("[MVImport] Chunk ID not recognized, got ") + id)) << id;
    // The child of a skipped chunk is never looked at, so only its parent is named in the log.
    EXPECT_FALSE(log.Contains("got nSHP"));
}

TEST(MVImporter, NestedChildrenOfAKnownChunkAreSkippedAndItsContentStands)
{
    QuietLog log;
    // The child takes 16 bytes, 12 of header and 4 of content. The reader has to step over them
    // after the extents to land on the XYZI chunk.
    const Bytes size = VoxBytes::Chunk("SIZE", VoxBytes::Ints({4, 1, 1}), VoxBytes::Chunk("abcd", VoxBytes::Ints({9})));
    const auto model = Read(VoxBytes::File({size, VoxBytes::Xyzi({{3, 0, 0, 1}})}));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->sizeX, 4);
    EXPECT_EQ(model->voxelChunk->At(3, 0, 0), 1);
    EXPECT_TRUE(log.Contains("[MVImporter] Nested chunk not supported"));
}

TEST(MVImporter, TheMagicIsNotCompared)
{
    Bytes bytes = VoxBytes::File({VoxBytes::Size(1, 1, 1), VoxBytes::Xyzi({{0, 0, 0, 1}})});
    // Only the first and last bytes of the magic change. The version starts at byte 4, so 150 is
    // still read, lowest byte first.
    bytes[0] = 'X';
    bytes[3] = 0;
    const auto model = Read(bytes);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->version, (std::array<std::uint8_t, 4>{150, 0, 0, 0}));
}

TEST(MVImporter, RefusedFilesGiveNoModel)
{
    const Bytes size = VoxBytes::Size(2, 2, 2);
    const Bytes voxel = VoxBytes::Xyzi({{0, 0, 0, 1}});
    Bytes badMain = VoxBytes::File({size, voxel});
    // Byte 8 is the M of MAIN, after four bytes of magic and four of version.
    badMain[8] = 'N';
    // Each row pairs one broken rule with the part of the message that names it. The sizes are
    // picked to catch careless arithmetic: 1073741823 voxels of 4 bytes plus the 4-byte count make
    // 4294967296, which wraps to 0 in 32 bits and would seem to fit.
    const struct {
        const char* what;
        Bytes bytes;
        const char* logged;
    } cases[] = {
        {"no MAIN chunk", badMain, "[MVImport] Invalid MainChunk ID, main chunk expected"},
        {"MAIN without children", VoxBytes::File({}), "no \"SIZE\" chunk"},
        {"no SIZE", VoxBytes::File({VoxBytes::Rgba({})}), "no \"SIZE\" chunk"},
        {"XYZI before SIZE", VoxBytes::File({voxel, size}), "before any \"SIZE\""},
        {"voxel outside the grid", VoxBytes::File({size, VoxBytes::Xyzi({{0, 2, 0, 1}})}), "outside the model"},
        {"negative extent", VoxBytes::File({VoxBytes::Size(2, -1, 2), voxel}), "outside 0 to 256"},
        {"extent over 256", VoxBytes::File({VoxBytes::Size(257, 1, 1), voxel}), "outside 0 to 256"},
        {"huge extents", VoxBytes::File({VoxBytes::Size(0x7fffffff, 0x7fffffff, 0x7fffffff), voxel}), "outside 0 to 256"},
        {"negative content size", VoxBytes::File({VoxBytes::ChunkWithSizes("SIZE", -12, 0, VoxBytes::Ints({2, 2, 2}))}),
         "negative sizes"},
        {"negative children size", VoxBytes::File({VoxBytes::ChunkWithSizes("nTRN", 0, -1, {})}), "negative sizes"},
        {"content beyond the file", VoxBytes::File({size, VoxBytes::ChunkWithSizes("XYZI", 1 << 30, 0, VoxBytes::Ints({1}))}),
         "bytes left"},
        {"children beyond the file", VoxBytes::File({VoxBytes::ChunkWithSizes("nGRP", 0, 0x7fffffff, {})}), "bytes left"},
        {"voxel count beyond its chunk", VoxBytes::File({size, VoxBytes::Chunk("XYZI", VoxBytes::Ints({0x3fffffff, 0}))}),
         "lists 1073741823 voxels"},
        {"negative voxel count", VoxBytes::File({size, VoxBytes::Chunk("XYZI", VoxBytes::Ints({-1}))}), "lists -1 voxels"},
        {"SIZE too short", VoxBytes::File({VoxBytes::Chunk("SIZE", VoxBytes::Ints({2, 2}))}), "where 12 are needed"},
        {"RGBA too short", VoxBytes::File({size, VoxBytes::Chunk("RGBA", VoxBytes::Ints({1, 2}))}), "where 1024 are needed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Several rows expect the same text, so each gets a new log; a message from an earlier row
        // must not stand in for a missing one.
        QuietLog log;
        EXPECT_FALSE(Read(c.bytes).has_value());
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

TEST(MVImporter, MainChildrenPastTheFileAreRefused)
{
    // MAIN says its children run on for a gigabyte; the file stops after one chunk.
    Bytes bytes{'V', 'O', 'X', ' '};
    // VoxBytes::File states the true size of MAIN, so a false one needs a file put together by
    // hand.
    VoxBytes::PutInt(bytes, 150);
    const Bytes size = VoxBytes::Size(1, 1, 1);
    const Bytes main = VoxBytes::ChunkWithSizes("MAIN", 0, 1 << 30, {}, size);
    bytes.insert(bytes.end(), main.begin(), main.end());
    EXPECT_FALSE(Read(bytes).has_value());
}

TEST(MVImporter, EveryCutOfAValidFileIsRefused)
{
    const Bytes whole = VoxBytes::File(
        {VoxBytes::Chunk("PACK", VoxBytes::Ints({1})), VoxBytes::Size(3, 2, 2),
         VoxBytes::Xyzi({{0, 0, 0, 1}, {2, 1, 1, 4}}), VoxBytes::Chunk("nTRN", VoxBytes::Ints({1, 2})), VoxBytes::Rgba({})});
    ASSERT_TRUE(Read(whole).has_value());
    // The file is 1140 bytes long, so lengths 0 to 1139 are tried. Some cuts fall neatly between
    // chunks: at 84 bytes SIZE and XYZI are complete, and the file is refused because MAIN states
    // 1120 bytes of children and only 64 are there.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(Read(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length))).has_value());
    }
}

TEST(MVImporter, ChunksOfNoSizeStillEndTheWalk)
{
    // Empty unknown chunks count 12 bytes each: the walk moves on and ends.
    Bytes children;
    const Bytes empty = VoxBytes::Chunk("zero", {});
    for (int i = 0; i < 50; ++i) children.insert(children.end(), empty.begin(), empty.end());
    // SIZE comes after 50 x 12 = 600 bytes of empty chunks, so reading its width proves that the
    // walk passed them all.
    const Bytes size = VoxBytes::Size(1, 1, 1);
    children.insert(children.end(), size.begin(), size.end());
    Bytes bytes{'V', 'O', 'X', ' '};
    VoxBytes::PutInt(bytes, 150);
    const Bytes main = VoxBytes::Chunk("MAIN", {}, children);
    bytes.insert(bytes.end(), main.begin(), main.end());
    const auto model = Read(bytes);
    // There is no XYZI in this file: a SIZE alone is enough to get a model.
    ASSERT_TRUE(model);
    EXPECT_EQ(model->sizeX, 1);
}

TEST(MVImporter, ARealFileOnDiskNeedsTheMagic)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "mvimporter_magic_test.vox";
    Bytes bytes = VoxBytes::File({VoxBytes::Size(1, 1, 1), VoxBytes::Xyzi({{0, 0, 0, 1}})});
    {
        // The inner block closes the stream, so the bytes are on disk before LoadVOX opens the
        // file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    EXPECT_TRUE(MVImporter::LoadVOX(path.string(), false).has_value());
    // A lower-case x is enough for a mismatch.
    bytes[0] = 'x';
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    QuietLog log;
    EXPECT_FALSE(MVImporter::LoadVOX(path.string(), false).has_value());
    EXPECT_TRUE(log.Contains("Invalid VOX file, magic number mismatch"));
    std::filesystem::remove(path);
}

TEST(MVImporter, ModelsWrittenByOtherToolsLoad)
{
    // Real files of other voxel tools, kept outside the project.
    const std::filesystem::path folder = "/work/shared/testdata/vox";
    // The skip ends the test here, so a machine without the folder does not report a failure.
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no folder of real models here";
    QuietLog log;   // their scene-graph chunks are passed over with a warning each
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".vox") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        // Stream buffer iterators take the raw bytes, without dropping those that look like white
        // space.
        const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto model = Read(bytes);
        ASSERT_TRUE(model);
        ASSERT_TRUE(model->voxelChunk);
        int filled = 0;
        for (std::uint8_t cell : model->voxelChunk->voxels) filled += cell != 0;
        EXPECT_GT(filled, 0);
        ++read;
    }
    // A folder that exists but holds no .vox file fails here instead of passing with nothing read.
    EXPECT_GT(read, 0);
}
