/*
 * Tests saving pictures to albums and picking an image, with the desktop gallery on real temporary
 * folders and the recording gallery without files. Saving checks the names, fills the number into
 * the name pattern and returns the path of the new copy, or nothing on failure. A pick stores a
 * callback that waits until a dropped file, or the test itself, answers it.
 */
#include "engine/device/DesktopGallery.h"
#include "engine/device/RecordingGallery.h"

#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {
// Lists what is below a folder as relative paths, so the result does not depend on where the
// temporary folder lies. It is sorted because the directory iterator gives no fixed order.
std::vector<std::string> TreeOf(const std::filesystem::path& root)
{
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        entries.push_back(std::filesystem::relative(entry.path(), root).string());
    std::sort(entries.begin(), entries.end());
    return entries;
}
}  // namespace

TEST(Gallery, NamesThatCouldLeaveThePicturesFolderAreUnsafe)
{
    // A name must be a single path part: not empty, without either kind of slash, without a NUL
    // and without two dots in a row, even in the middle as in x..y. One leading dot is allowed.
    // The NUL case gives its length, since the string would otherwise end after the a.
    const struct { std::string name; bool safe; } cases[] = {
        {"1234", true},           {"Capture_1.jpg", true},  {"my album", true},   {".hidden", true},
        {"", false},              {".", false},             {"..", false},        {"a/b", false},
        {"/etc", false},          {"a\\b", false},          {"../x", false},      {"x..y", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Gallery::IsSafeName(c.name), c.safe);
    }
}

TEST(DesktopGallery, SavesNumberedCopiesIntoTheAlbum)
{
    TempDir dir;
    WriteTextFile(dir / "export.jpg", "jpeg bytes");
    DesktopGallery gallery((dir / "Pictures").string());

    // Neither Pictures nor the album exists yet; the save creates them. The {0} in the pattern
    // becomes the number, starting at 1.
    const std::optional<std::string> first = gallery.SaveImage((dir / "export.jpg").string(), "work-7", "Capture_{0}.jpg");
    // Different bytes under the same source name, so the contents below show which save made which
    // copy.
    WriteTextFile(dir / "export.jpg", "second export");
    const std::optional<std::string> second = gallery.SaveImage((dir / "export.jpg").string(), "work-7", "Capture_{0}.jpg");

    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(*first, (dir / "Pictures/work-7/Capture_1.jpg").string());
    EXPECT_EQ(*second, (dir / "Pictures/work-7/Capture_2.jpg").string());
    EXPECT_EQ(ReadTextFile(*first), "jpeg bytes");
    EXPECT_EQ(ReadTextFile(*second), "second export");
}

TEST(DesktopGallery, TakesTheFirstFreeNumber)
{
    TempDir dir;
    WriteTextFile(dir / "export.jpg", "new");
    std::filesystem::create_directories(dir / "Pictures/album");
    WriteTextFile(dir / "Pictures/album/Capture_1.jpg", "kept");
    WriteTextFile(dir / "Pictures/album/Capture_3.jpg", "kept");
    DesktopGallery gallery((dir / "Pictures").string());

    // 1 and 3 are taken, so the gap at 2 is filled first. The next save finds 1 to 3 taken and
    // gets 4.
    EXPECT_EQ(gallery.SaveImage((dir / "export.jpg").string(), "album", "Capture_{0}.jpg"),
              (dir / "Pictures/album/Capture_2.jpg").string());
    EXPECT_EQ(gallery.SaveImage((dir / "export.jpg").string(), "album", "Capture_{0}.jpg"),
              (dir / "Pictures/album/Capture_4.jpg").string());
    EXPECT_EQ(ReadTextFile(dir / "Pictures/album/Capture_1.jpg"), "kept");
}

TEST(DesktopGallery, RefusesUnsafeNamesAndMissingFilesWithoutWritingAnything)
{
    // Each row breaks one thing and leaves the rest valid. The length 16 counts 11 characters of
    // Capture_{0}, the NUL and 4 of .jpg; without it the string would stop at the NUL and lose its
    // ending.
    const struct { const char* what; std::string album, pattern, source; } cases[] = {
        {"album going up", "..", "Capture_{0}.jpg", "export.jpg"},
        {"album with a path", "../outside", "Capture_{0}.jpg", "export.jpg"},
        {"absolute album", "/tmp", "Capture_{0}.jpg", "export.jpg"},
        {"empty album", "", "Capture_{0}.jpg", "export.jpg"},
        {"pattern with a path", "album", "../Capture_{0}.jpg", "export.jpg"},
        {"pattern with a NUL", "album", std::string("Capture_{0}\0.jpg", 16), "export.jpg"},
        {"missing source", "album", "Capture_{0}.jpg", "missing.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that a file left by one cannot change the listing of the
        // next.
        TempDir dir;
        WriteTextFile(dir / "export.jpg", "jpeg bytes");
        std::filesystem::create_directories(dir / "Pictures");
        DesktopGallery gallery((dir / "Pictures").string());
        QuietLog log;
        EXPECT_FALSE(gallery.SaveImage((dir / c.source).string(), c.album, c.pattern));
        // Not even the album folder may appear, so the names and the source must be checked before
        // a folder is made. An album of ../outside would land beside Pictures, where this listing
        // would show it.
        EXPECT_EQ(TreeOf(dir.Path()), (std::vector<std::string>{"Pictures", "export.jpg"}));
        EXPECT_EQ(log.ErrorCount(), 1);
    }
}

TEST(DesktopGallery, ADroppedFileAnswersTheWaitingPickOnce)
{
    QuietLog log;
    // The folder need not exist, because picking only passes a path on and saves nothing.
    DesktopGallery gallery("/nonexistent");
    EXPECT_FALSE(gallery.DeliverDroppedFile("/tmp/early.png"));   // nobody asked

    std::vector<std::optional<std::string>> answers;
    gallery.PickImage("Select an image", "image/*", [&](std::optional<std::string> path) { answers.push_back(path); });
    // Only one pick can wait. A new one takes its place, and the earlier callback still gets an
    // answer, so its caller is not left waiting.
    gallery.PickImage("Select an image", "image/*", [&](std::optional<std::string> path) { answers.push_back(path); });
    EXPECT_TRUE(gallery.DeliverDroppedFile("/home/me/cat.png"));
    // The first drop used up the waiting pick, so this one has no one to go to.
    EXPECT_FALSE(gallery.DeliverDroppedFile("/home/me/dog.png"));

    // The first pick was replaced by the second, so it reads as cancelled.
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{std::nullopt, "/home/me/cat.png"}));
}

TEST(RecordingGallery, CountsPerAlbumAndLetsTheTestAnswerPicks)
{
    RecordingGallery gallery;
    EXPECT_EQ(gallery.SaveImage("a.jpg", "one", "Capture_{0}.jpg"), "gallery/one/Capture_1.jpg");
    EXPECT_EQ(gallery.SaveImage("a.jpg", "two", "Capture_{0}.jpg"), "gallery/two/Capture_1.jpg");
    // Numbers are counted separately for each album, so the save to "two" did not use up a number
    // of "one".
    EXPECT_EQ(gallery.SaveImage("a.jpg", "one", "Capture_{0}.jpg"), "gallery/one/Capture_2.jpg");
    EXPECT_FALSE(gallery.SaveImage("a.jpg", "../one", "Capture_{0}.jpg"));
    gallery.SetSaveFails(true);
    EXPECT_FALSE(gallery.SaveImage("a.jpg", "one", "Capture_{0}.jpg"));
    // Three successful saves, one refused name and one forced failure: failed calls are recorded
    // as well.
    EXPECT_EQ(gallery.Saves().size(), 5u);

    // Starts with a text, so that the later nullopt can only have come from the callback.
    std::optional<std::string> picked = "not answered";
    gallery.PickImage("Select an image", "image/*", [&](std::optional<std::string> path) { picked = path; });
    ASSERT_EQ(gallery.Picks().size(), 1u);
    EXPECT_EQ(gallery.Picks()[0].mimeFilter, "image/*");
    EXPECT_TRUE(gallery.AnswerPick(std::nullopt));
    EXPECT_EQ(picked, std::nullopt);
    EXPECT_FALSE(gallery.AnswerPick("late.png"));
}
