/*
 * Runs ContentBuilder::Build on small source folders made for each test and reads the results back
 * from disk. A source is a catalogue.txt plus the recipe files it lists, and one call takes a list
 * of sources and one output folder. The recipe texts and the two helpers are shared, while the
 * folders belong to a TempDir that each test, or each failing case, makes for itself. A good build
 * is judged through the catalogue, PNG and vox readers, a bad one by its result, its log and the
 * lack of an images.xml.
 */
#include "tools/content/ContentBuilder.h"

#include "engine/io/PngCodec.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"
#include "tools/tests/CatalogueTestSupport.h"
#include "tools/tests/VoxFileReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
// Four colours is the fewest a picture may use besides white. The area no rect covers stays white.
const std::string Picture =
    "name Four squares\nsize 16 16\ncolour r ff0000\ncolour g 00ff00\ncolour b 0000ff\ncolour k 000000\n"
    "rect r 0 0 8 8\nrect g 8 0 8 8\nrect b 0 8 8 8\nrect k 8 8 4 4\n";
// The box fills cells 1 to 6 on each axis, 6 * 6 * 6 = 216 voxels, and the paint lines only
// recolour some of them. The '&' is there because it must be escaped in XML.
const std::string Model =
    "name Cube & co\nsize 8 8 8\ncolour r ff0000\ncolour g 00ff00\ncolour b 0000ff\ncolour k 000000\n"
    "box r 1 1 1 6 6 6\npaint box g 1 1 1 1 1 1\npaint box b 6 6 6 6 6 6\npaint box k 1 6 1 1 6 1\n";

// A file that cannot be opened gives an empty vector, so the failure shows up later, when the
// bytes are decoded. The braces pick the iterator-range constructor, since iterators do not
// convert to bytes.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A source folder with a catalogue list and the recipes it names.
void WriteSource(const std::filesystem::path& folder, const std::string& list,
                 const std::vector<std::pair<std::string, std::string>>& recipes)
{
    std::filesystem::create_directories(folder / "pictures");
    std::filesystem::create_directories(folder / "models");
    WriteTextFile(folder / "catalogue.txt", list);
    // Recipe paths are relative to the source folder, written just as the catalogue list names
    // them.
    for (const auto& [path, text] : recipes) WriteTextFile(folder / path, text);
}
}  // namespace

TEST(ContentBuilder, BuildsTheCatalogueAndEveryFileItNames)
{
    TempDir dir;
    WriteSource(dir / "packaged", "version 4\npicture pictures/squares.txt premium\nmodel models/cube.txt\n",
                {{"pictures/squares.txt", Picture}, {"models/cube.txt", Model}});
    // Everything below reads the output, so a failed build has to end the test here.
    ASSERT_TRUE(ContentBuilder::Build({(dir / "packaged").string()}, (dir / "out").string()));

    const std::string xml = ReadTextFile(dir / "out" / "images.xml");
    // rfind from position 0 can match only at the very start, which makes this a prefix check.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ImagesInfo>\n", 0), 0u);
    const ReadCatalogue catalogue = ReadImagesXml((dir / "out" / "images.xml").string());
    ASSERT_TRUE(catalogue.isValid);
    EXPECT_EQ(catalogue.version, "4");
    EXPECT_EQ(catalogue.count, "2");
    ASSERT_EQ(catalogue.entries.size(), 2u);
    // Id and URL both derive from the recipe path: pictures/squares.txt gives gallery_2D_squares
    // and pictures/squares.png. The word "premium" in the list sets the access, and the model line
    // without it comes out as Free.
    EXPECT_EQ(catalogue.entries[0],
              (ReadEntry{"Four squares", "gallery_2D_squares", "Premium", "pictures/squares.png", "false", "gallery_2D"}));
    // The '&' of the name survives the trip through the XML text.
    EXPECT_EQ(catalogue.entries[1],
              (ReadEntry{"Cube & co", "gallery_3D_cube", "Free", "models/cube.png", "true", "gallery_3D"}));

    const auto picture = DecodePng(ReadBytes(dir / "out" / "pictures" / "squares.png"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 16);
    // The first four bytes are the top left pixel, which "rect r 0 0 8 8" made opaque red.
    EXPECT_EQ(std::vector<std::uint8_t>(picture->rgba.begin(), picture->rgba.begin() + 4),
              (std::vector<std::uint8_t>{255, 0, 0, 255}));
    const auto icon = DecodePng(ReadBytes(dir / "out" / "models" / "cube.png"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, ModelIconPixels);
    // The voxel file keeps the icon's whole name and adds .vox, so it is cube.png.vox and not
    // cube.vox.
    const VoxFile vox = ReadVoxFile(ReadBytes(dir / "out" / "models" / "cube.png.vox"));
    EXPECT_EQ(vox.error, "");
    EXPECT_EQ(vox.voxels.size(), 216u);
}

TEST(ContentBuilder, LaterSourcesFollowEarlierOnesAndGiveTheVersion)
{
    TempDir dir;
    WriteSource(dir / "packaged", "version 1\npicture pictures/a.txt\n", {{"pictures/a.txt", Picture}});
    WriteSource(dir / "server", "version 7\npicture pictures/b.txt\n", {{"pictures/b.txt", Picture}});
    ASSERT_TRUE(ContentBuilder::Build({(dir / "packaged").string(), (dir / "server").string()}, (dir / "out").string()));
    const ReadCatalogue catalogue = ReadImagesXml((dir / "out" / "images.xml").string());
    ASSERT_EQ(catalogue.entries.size(), 2u);
    // Entries of both sources are kept in the order the folders are passed, but of the two
    // versions, 1 and 7, the last one stands.
    EXPECT_EQ(catalogue.version, "7");
    EXPECT_EQ(catalogue.entries[0].id, "gallery_2D_a");
    EXPECT_EQ(catalogue.entries[1].id, "gallery_2D_b");
}

TEST(ContentBuilder, ARebuildRemovesLeftoversAndLeavesUnchangedFilesAlone)
{
    TempDir dir;
    WriteSource(dir / "src", "picture pictures/a.txt\n", {{"pictures/a.txt", Picture}});
    const std::string out = (dir / "out").string();
    ASSERT_TRUE(ContentBuilder::Build({(dir / "src").string()}, out));
    // No catalogue names this file, so the second build has to delete it.
    WriteTextFile(dir / "out" / "pictures" / "gone.png", "from an earlier build");
    const auto picture = dir / "out" / "pictures" / "a.png";
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    // Dating the picture a day back makes a rewrite visible: writing the file again would move its
    // time to now.
    std::filesystem::last_write_time(picture, old);

    ASSERT_TRUE(ContentBuilder::Build({(dir / "src").string()}, out));
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "pictures" / "gone.png"));
    EXPECT_EQ(std::filesystem::last_write_time(picture), old);
}

TEST(ContentBuilder, ABrokenSourceFailsTheBuildBeforeAnyCatalogueIsWritten)
{
    // Each case holds a catalogue list and the recipes put on disk for it; `what` only labels a
    // failure.
    const struct { const char* what; std::string list; std::vector<std::pair<std::string, std::string>> recipes; } cases[] = {
        {"a recipe that is missing", "picture pictures/a.txt\npicture pictures/missing.txt\n", {{"pictures/a.txt", Picture}}},
        {"a broken recipe", "picture pictures/a.txt\nmodel models/m.txt\n",
         {{"pictures/a.txt", Picture}, {"models/m.txt", "name m\nsize 2 2 2\n"}}},
        {"the same entry twice", "picture pictures/a.txt\npicture pictures/a.txt\n", {{"pictures/a.txt", Picture}}},
        {"a path that leaves its folder", "picture ../a.txt\n", {}},
        {"a path two folders deep", "picture pictures/x/a.txt\n", {}},
        {"a name starting with a dot", "picture pictures/.a.txt\n", {{"pictures/.a.txt", Picture}}},
        {"an unknown statement", "drawing pictures/a.txt\n", {{"pictures/a.txt", Picture}}},
        {"no catalogue list", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Log and folder are made anew for each case, so neither errors nor output carry over from
        // the one before.
        QuietLog log;
        TempDir dir;
        WriteSource(dir / "src", c.list, c.recipes);
        // WriteSource writes a catalogue.txt in every case, so the case without a list has to
        // delete it again.
        if (c.list.empty()) std::filesystem::remove(dir / "src" / "catalogue.txt");
        EXPECT_FALSE(ContentBuilder::Build({(dir / "src").string()}, (dir / "out").string()));
        EXPECT_FALSE(std::filesystem::exists(dir / "out" / "images.xml"));
        // At least one error is asked for, not exactly one, so a build may report more than one
        // problem.
        EXPECT_GE(log.ErrorCount(), 1);
    }
}
