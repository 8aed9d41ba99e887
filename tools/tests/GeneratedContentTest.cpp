// Checks what the build generated for the game: the packaged folder and the
// content server's folder, read the way the game reads them.
#include "engine/io/Files.h"
#include "engine/io/PngCodec.h"
#include "tools/content/CatalogueList.h"
#include "tools/tests/CatalogueTestSupport.h"
#include "tools/tests/VoxFileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {
// Both folders come in as macros, so the tests compile only where the build defines them.
const std::string PackageDir = MONDRAKE_PACKAGE_DIR;
const std::string ServerRoot = MONDRAKE_SERVER_ROOT;

// Holds totals for one catalogue, and in the server test the difference between two.
struct Counts {
    int pictures = 0;
    int models = 0;
};

Counts CountKinds(const std::vector<ReadEntry>& entries)
{
    Counts counts;
    // is3D is text, and whatever is not exactly "true" counts as a picture; CheckFolder splits
    // entries the same way. The conditional yields the chosen member itself, so ++ changes it in
    // place.
    for (const ReadEntry& entry : entries) (entry.is3D == "true" ? counts.models : counts.pictures)++;
    return counts;
}

// A failed ASSERT leaves only this helper, so CheckFolder still goes on to the next entry.
void CheckPicture(const std::string& path)
{
    const auto bytes = Files::ReadAllBytes(path);
    ASSERT_TRUE(bytes);
    const auto image = DecodePng(*bytes);
    ASSERT_TRUE(image);
    // The limits of 16 and 96 cells a side are the ones PictureRecipe enforces.
    EXPECT_GE(image->width, 16);
    EXPECT_GE(image->height, 16);
    EXPECT_LE(image->width, 96);
    EXPECT_LE(image->height, 96);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
        const std::uint8_t* p = &image->rgba[i];
        EXPECT_EQ(p[3], 255) << "every cell is opaque";
        // Pure white is the background and is not counted. The other colours are packed into one
        // number so the set can compare them: 255, 128, 0 becomes 0xff8000.
        if (p[0] != 255 || p[1] != 255 || p[2] != 255) colours.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
    }
    EXPECT_GE(colours.size(), 4u);
    EXPECT_LE(colours.size(), 40u);
}

// The icon only has to decode; the limits on size and colours are checked on the voxel file.
void CheckModel(const std::string& iconPath, const std::string& voxPath)
{
    const auto icon = Files::ReadAllBytes(iconPath);
    ASSERT_TRUE(icon);
    EXPECT_TRUE(DecodePng(*icon));
    const auto bytes = Files::ReadAllBytes(voxPath);
    ASSERT_TRUE(bytes);
    const VoxFile vox = ReadVoxFile(*bytes);
    // Stops here on a parse error, because the voxels and palette may then be only partly filled.
    ASSERT_EQ(vox.error, "");
    // ReadVoxFile accepts a file that lacks one of these chunks, so their presence is checked
    // separately.
    for (const char* id : {"SIZE", "XYZI", "RGBA"})
        EXPECT_NE(std::find(vox.chunkIds.begin(), vox.chunkIds.end(), id), vox.chunkIds.end()) << id;
    EXPECT_GE(vox.voxels.size(), 200u);
    EXPECT_LE(vox.voxels.size(), 8000u);
    std::set<std::uint8_t> used;
    for (const VoxFile::Voxel& voxel : vox.voxels) {
        // Coordinates count from 0, so a side of 8 allows 0 to 7.
        EXPECT_LT(voxel.x, vox.sizeX);
        EXPECT_LT(voxel.y, vox.sizeY);
        EXPECT_LT(voxel.z, vox.sizeZ);
        // Index 0 means an empty cell, and the lookup below would turn it into -1, so this has to
        // be an ASSERT. Indices are one ahead of the palette: index 1 uses palette[0] and 255 uses
        // palette[254].
        ASSERT_NE(voxel.index, 0);
        EXPECT_EQ(vox.palette[voxel.index - 1][3], 255) << "colours in use are opaque";
        used.insert(voxel.index);
    }
    EXPECT_GE(used.size(), 4u);
    EXPECT_LE(used.size(), 20u);
}

// Every entry well formed, unique, and its files there and readable.
void CheckFolder(const std::string& folder, const ReadCatalogue& catalogue)
{
    ASSERT_TRUE(catalogue.isValid);
    // The count is kept as text, so the number of entries is turned into text to compare.
    EXPECT_EQ(catalogue.count, std::to_string(catalogue.entries.size()));
    std::set<std::string> ids;
    for (const ReadEntry& entry : catalogue.entries) {
        SCOPED_TRACE(entry.id);
        EXPECT_TRUE(IsPlainName(entry.id));
        EXPECT_TRUE(ids.insert(entry.id).second) << "ids are unique";
        EXPECT_FALSE(entry.name.empty());
        EXPECT_TRUE(entry.accessStatus == "Free" || entry.accessStatus == "Premium");
        EXPECT_EQ(entry.source, entry.is3D == "true" ? "gallery_3D" : "gallery_2D");
        // The id must repeat its source: gallery_2D_squares belongs to gallery_2D.
        EXPECT_EQ(entry.id.rfind(entry.source + "_", 0), 0u);
        EXPECT_FALSE(entry.url.empty());
        // A leading slash would double the one added in the join below, and ".." could lead out of
        // the folder.
        EXPECT_NE(entry.url.front(), '/');
        EXPECT_EQ(entry.url.find(".."), std::string::npos);
        // The game joins folder + "/" + Url for packaged files and base + Url for the server.
        const std::string path = folder + "/" + entry.url;
        if (entry.is3D == "true") CheckModel(path, path + ".vox");
        else CheckPicture(path);
    }
}
}  // namespace

TEST(GeneratedContent, PackagedCatalogueHoldsTwentyFourPicturesAndFourModels)
{
    // value_or keeps an unreadable file from being dereferenced as an empty optional.
    const std::string xml = Files::ReadAllText(PackageDir + "/images.xml").value_or("");
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n", 0), 0u);
    const ReadCatalogue catalogue = ReadImagesXml(PackageDir + "/images.xml");
    CheckFolder(PackageDir, catalogue);
    const Counts counts = CountKinds(catalogue.entries);
    // Both numbers are lower bounds, so adding entries does not break the test.
    EXPECT_GE(counts.pictures, 24);
    EXPECT_GE(counts.models, 4);
}

TEST(GeneratedContent, ServerCatalogueStartsWithThePackagedOneAndOffersMore)
{
    const ReadCatalogue packaged = ReadImagesXml(PackageDir + "/images.xml");
    const ReadCatalogue server = ReadImagesXml(ServerRoot + "/images.xml");
    CheckFolder(ServerRoot, server);
    // Besides asking for more entries, this keeps server.entries[i] in range in the loop below.
    ASSERT_GT(server.entries.size(), packaged.entries.size());
    for (std::size_t i = 0; i < packaged.entries.size(); ++i) {
        EXPECT_EQ(server.entries[i], packaged.entries[i]) << "entry " << i;
        // The same entry is the same file in both places.
        const std::string& url = packaged.entries[i].url;
        // Two unreadable files would compare equal here, but CheckFolder has already shown that
        // the server's copy can be read.
        EXPECT_EQ(Files::ReadAllBytes(ServerRoot + "/" + url), Files::ReadAllBytes(PackageDir + "/" + url)) << url;
    }
    const Counts more{CountKinds(server.entries).pictures - CountKinds(packaged.entries).pictures,
                      CountKinds(server.entries).models - CountKinds(packaged.entries).models};
    EXPECT_GE(more.pictures, 12);
    EXPECT_GE(more.models, 2);
}

TEST(GeneratedContent, CubeNumbersCoverEveryPaletteIndexInBothInks)
{
    // A model numbers at most 255 palette indices; each number has a black and a grey picture.
    const struct { const char* folder; std::uint8_t ink; } inks[] = {{"Black", 0}, {"Grey", 96}};
    // Each ink gets its own set, so a number is compared only with the others in the same ink.
    for (const auto& ink : inks) {
        std::set<std::vector<std::uint8_t>> distinct;
        // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the
        // loop.
        for (int number = 1; number <= 255; ++number) {
            const std::string path = PackageDir + "/Textures/" + ink.folder + "/" + std::to_string(number) + ".png";
            SCOPED_TRACE(path);
            const auto bytes = Files::ReadAllBytes(path);
            ASSERT_TRUE(bytes);
            const auto image = DecodePng(*bytes);
            ASSERT_TRUE(image);
            EXPECT_EQ(image->width, 64);
            EXPECT_EQ(image->height, 64);
            int inked = 0;
            for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
                // Fully clear pixels are skipped whatever their colour. A partly transparent one
                // counts as ink and must carry the full ink value, so soft edges may vary only in
                // alpha.
                if (image->rgba[i + 3] == 0) continue;
                ++inked;
                EXPECT_EQ(image->rgba[i], ink.ink);
            }
            // The inked pixels must number from 101 to 2047 of the 4096, which rules out both an
            // almost blank picture and a mostly filled one.
            EXPECT_GT(inked, 100);
            EXPECT_LT(inked, 64 * 64 / 2) << "ink on a clear square";
            distinct.insert(image->rgba);
        }
        // A set drops repeats, so 255 means no two numbers share the same pixels.
        EXPECT_EQ(distinct.size(), 255u);
    }
}
