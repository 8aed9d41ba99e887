/*
 * Builds small voxel models in memory, encodes them with EncodeVox and checks the bytes by parsing
 * them back with ReadVoxFile. The round trip covers chunk order, the axis swap, voxel indices and
 * palette. Models that cannot be encoded must give an empty result and a log message naming the
 * model.
 */
#include "tools/content/VoxWriter.h"

#include "tests/support/QuietLog.h"
#include "tools/tests/VoxFileReader.h"

#include <gtest/gtest.h>

namespace {
VoxModel SmallModel()
{
    VoxModel model;
    model.name = "test";
    model.sizeX = 4;
    model.sizeY = 2;
    model.sizeZ = 6;
    // The cell count must equal the product of the sizes, here 48, or EncodeVox refuses the model.
    // Zero marks an empty cell, which yields no voxel.
    model.cells.assign(4 * 2 * 6, 0);
    model.palette.fill({0, 0, 0, 0});
    model.palette[0] = {255, 0, 0, 255};
    model.palette[6] = {10, 20, 30, 128};
    return model;
}
}  // namespace

TEST(VoxWriter, WritesTheChunksTheGameReadsWithYAndZSwapped)
{
    VoxModel model = SmallModel();
    model.Set(1, 0, 3, 7);   // y up in the model: file (x, y, z) = (1, 3, 0)
    // Lands at file (3, 5, 1), the far corner of the 4 x 6 x 2 file box.
    model.Set(3, 1, 5, 1);
    const VoxFile file = ReadVoxFile(EncodeVox(model));
    ASSERT_EQ(file.error, "");
    EXPECT_EQ(file.chunkIds, (std::vector<std::string>{"PACK", "SIZE", "XYZI", "RGBA"}));
    EXPECT_EQ(file.sizeX, 4);
    EXPECT_EQ(file.sizeY, 6);   // the model's depth
    EXPECT_EQ(file.sizeZ, 2);   // the model's height
    // Fatal on mismatch, because the lines below index voxels[0] and voxels[1].
    ASSERT_EQ(file.voxels.size(), 2u);
    EXPECT_EQ(file.voxels[0].x, 1);
    EXPECT_EQ(file.voxels[0].y, 3);
    EXPECT_EQ(file.voxels[0].z, 0);
    EXPECT_EQ(file.voxels[0].index, 7);
    EXPECT_EQ(file.voxels[1].y, 5);
    EXPECT_EQ(file.voxels[1].z, 1);
    // Palette entry i is the colour of index i + 1, alpha included.
    EXPECT_EQ(file.palette[6], (std::array<std::uint8_t, 4>{10, 20, 30, 128}));
    EXPECT_EQ(file.palette[0], (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
}

TEST(VoxWriter, AnEmptyModelIsStillAWholeFile)
{
    const VoxFile file = ReadVoxFile(EncodeVox(SmallModel()));
    ASSERT_EQ(file.error, "");
    EXPECT_TRUE(file.voxels.empty());
    EXPECT_TRUE(file.hasPalette);
}

TEST(VoxWriter, RefusesModelsTheFormatCannotHold)
{
    // Each case breaks one rule only: 257 cells do match 257 x 1 x 1, while 2 x 2 x 2 needs 8
    // cells, not 7.
    const struct { const char* what; int x, y, z; std::size_t cells; } cases[] = {
        {"no width", 0, 2, 2, 0},
        {"wider than 256", 257, 1, 1, 257},
        {"cells not matching the size", 2, 2, 2, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QuietLog log;
        VoxModel model = SmallModel();
        model.sizeX = c.x;
        model.sizeY = c.y;
        model.sizeZ = c.z;
        model.cells.assign(c.cells, 1);
        EXPECT_TRUE(EncodeVox(model).empty());
        // The quoted name is the one SmallModel sets, so the two must change together.
        EXPECT_TRUE(log.Contains("vox: model \"test\""));
    }
}
