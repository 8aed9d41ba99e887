/*
 * Checks the file functions against real files in a temporary folder that each test makes for
 * itself. Writing goes through a replace that either puts the whole new content in place or leaves
 * the old file as it was, and an injected failure at a chosen step proves it. Reads answer an
 * empty optional and log an error when the path is missing, not a regular file or over its size
 * bound. The remaining tests cover listing, path comparison, deletion, copying, times and
 * permissions, mostly checked through std::filesystem or system calls instead of Files itself.
 */
#include "engine/io/Files.h"

#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// Reads the folder directly and not through Files, so a leftover temporary file shows up. It lists
// subfolders too, and sorts because directory_iterator promises no order.
std::vector<std::string> FileNames(const TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string P(const std::filesystem::path& path) { return path.string(); }
}  // namespace

TEST(Files, ReplaceAtomicallyWritesAndReplacesWholeFiles)
{
    TempDir dir;
    const std::string path = P(dir / "work.dat");
    ASSERT_TRUE(Files::ReplaceAtomically(path, std::string_view("a much longer first content")));
    // Shorter than the first content on purpose: overwriting in place without truncating would
    // leave the tail of the longer text behind.
    ASSERT_TRUE(Files::ReplaceAtomically(path, std::string_view("short")));
    EXPECT_EQ(ReadTextFile(path), "short");

    // Zeros, 13 and 10 are in the data to catch a write that stops at a zero byte or converts line
    // ends.
    const std::vector<std::uint8_t> binary = {0, 1, 0, 255, 13, 10, 0};
    ASSERT_TRUE(Files::ReplaceAtomically(path, std::span<const std::uint8_t>(binary)));
    EXPECT_EQ(Files::ReadAllBytes(path), binary);
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{"work.dat"});
}

TEST(Files, ReplaceFailingAtAnyStepKeepsThePreviousFile)
{
    // One case for each step at which a replace can break off, from creating the temporary file to
    // renaming it over the target.
    const struct { const char* step; FailPoint failAt; } cases[] = {
        {"create temp", FailPoint::Open}, {"short write", FailPoint::Write},
        {"flush", FailPoint::Flush},      {"rename", FailPoint::Rename}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // A new folder for each case, so that one case's leftovers cannot hide in or spoil the
        // next.
        TempDir dir;
        WriteTextFile(dir / "work.dat", "old");
        QuietLog log;
        Files::FailNextReplaceAt(c.failAt);
        EXPECT_FALSE(Files::ReplaceAtomically(P(dir / "work.dat"), std::string_view("new and longer")));
        EXPECT_EQ(ReadTextFile(dir / "work.dat"), "old");
        EXPECT_EQ(FileNames(dir), std::vector<std::string>{"work.dat"});   // no temporary file left behind
        // One failed replace logs one error, whichever step failed.
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains("work.dat")) << "the log names the file";

        // The hook fires once: the next save goes through.
        EXPECT_TRUE(Files::ReplaceAtomically(P(dir / "work.dat"), std::string_view("new")));
        EXPECT_EQ(ReadTextFile(dir / "work.dat"), "new");
    }
}

TEST(Files, FailedFirstSaveLeavesNoFileAtAll)
{
    TempDir dir;
    QuietLog log;
    Files::FailNextReplaceAt(FailPoint::Write);
    EXPECT_FALSE(Files::ReplaceAtomically(P(dir / "first.dat"), std::string_view("content")));
    // With no earlier file to keep, a failed write must not leave a partial file under the final
    // name or a temporary one beside it.
    EXPECT_TRUE(FileNames(dir).empty());
}

TEST(Files, ReplaceInAMissingFolderFailsWithALoggedError)
{
    TempDir dir;
    QuietLog log;
    // The replace does not create missing parent folders.
    EXPECT_FALSE(Files::ReplaceAtomically(P(dir / "missing" / "work.dat"), std::string_view("x")));
    EXPECT_TRUE(log.Contains("io: "));
    EXPECT_TRUE(log.Contains("missing/work.dat"));
}

TEST(Files, ReplaceOverALeftoverReadOnlyTempFile)
{
    TempDir dir;
    WriteTextFile(dir / "work.dat.tmp", "from a crash");
    // An ordinary user cannot open this file for writing, so the replace has to get rid of the
    // leftover instead of just reopening it.
    std::filesystem::permissions(dir / "work.dat.tmp", std::filesystem::perms::owner_read);
    EXPECT_TRUE(Files::ReplaceAtomically(P(dir / "work.dat"), std::string_view("saved")));
    EXPECT_EQ(ReadTextFile(dir / "work.dat"), "saved");
    // The old temporary file is gone as well, since its name was used up by the rename.
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{"work.dat"});
}

TEST(Files, ReadAllLinesSplitsAtEveryKindOfLineEnd)
{
    // A line end closes a line and does not open another. So "a\n\n\r\nb\n" gives "a", then an
    // empty line for the second LF, another for the CRLF taken as one end, then "b", and nothing
    // after the last LF. By the same rule "\n" is one empty line, while an empty file has none.
    const struct { const char* name; std::string text; std::vector<std::string> lines; } cases[] = {
        {"LF", "1:2;\n3:4;\n", {"1:2;", "3:4;"}},
        {"CRLF", "1:2;\r\n3:4;\r\n", {"1:2;", "3:4;"}},
        {"no final line end", "a\r\nb", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"empty lines kept", "a\n\n\r\nb\n", {"a", "", "", "b"}},
        {"only a line end", "\n", {""}},
        {"empty file", "", {}},
        {"byte-order mark dropped", "\xEF\xBB\xBFkey\r\n", {"key"}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTextFile(dir / "history.his", c.text);
        EXPECT_EQ(Files::ReadAllLines(P(dir / "history.his")), c.lines);
    }
}

TEST(Files, ReadsOfWhatCannotBeReadAreLoggedAndEmpty)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    // A folder can be opened on some systems though not read as a file, so it is tested beside the
    // plainly missing path.
    for (const std::string& path : {P(dir / "missing.dat"), P(dir / "folder")}) {
        SCOPED_TRACE(path);
        QuietLog log;
        EXPECT_FALSE(Files::ReadAllBytes(path).has_value());
        EXPECT_FALSE(Files::ReadAllText(path).has_value());
        EXPECT_FALSE(Files::ReadAllLines(path).has_value());
        // One error for each of the three reads: none of them may log twice on its way to failing.
        EXPECT_EQ(log.ErrorCount(), 3);
        EXPECT_TRUE(log.Contains("io: cannot read \"" + path + "\""));
    }
}

TEST(Files, ReadsRefuseWhatIsNotARegularFileAtOnce)
{
    TempDir dir;
    // A link, so that the check has to look at what the path leads to and not at the link itself.
    std::filesystem::create_symlink("/dev/zero", dir / "endless.swl");
    // Opening a pipe for reading normally blocks until a writer appears, so a plain open would
    // hang the test.
    ASSERT_EQ(::mkfifo(P(dir / "pipe.his").c_str(), 0600), 0);
    // Neither may block or read on: a pipe has no writer, and /dev/zero never ends.
    for (const std::string& path : {P(dir / "endless.swl"), P(dir / "pipe.his")}) {
        SCOPED_TRACE(path);
        QuietLog log;
        // A bound of 1 GiB keeps the size limit from being the quick reason for refusal; the log
        // check below asks for the file type as the reason.
        EXPECT_FALSE(Files::ReadAllBytes(path, 1u << 30).has_value());
        EXPECT_FALSE(Files::ReadAllLines(path).has_value());
        EXPECT_EQ(log.ErrorCount(), 2);
        EXPECT_TRUE(log.Contains("io: cannot read \"" + path + "\" (it is not a regular file)"));
    }
}

TEST(Files, ReadsRefuseAFileOverTheirBound)
{
    TempDir dir;
    WriteTextFile(dir / "index.swl", std::string(1000, 'x'));
    // The bound is inclusive: 1000 bytes pass a limit of 1000, and the same file fails at 999
    // below.
    EXPECT_EQ(Files::ReadAllBytes(P(dir / "index.swl"), 1000)->size(), 1000u);
    QuietLog log;
    EXPECT_FALSE(Files::ReadAllBytes(P(dir / "index.swl"), 999).has_value());
    EXPECT_FALSE(Files::ReadAllText(P(dir / "index.swl"), 10).has_value());
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_TRUE(log.Contains("is 1000 bytes, over the limit of 999 bytes for it"));
    // A file whose size the system does not tell is held to the bound while it is read.
    if (std::filesystem::exists("/proc/self/status")) {
        // Files under /proc report a size of zero, so a check made only before reading would let
        // this one through; the bytes must be counted as they arrive.
        EXPECT_FALSE(Files::ReadAllBytes("/proc/self/status", 16).has_value());
        EXPECT_TRUE(log.Contains("over the limit of 16 bytes"));
    }
}

TEST(Files, ReadAllTextKeepsBytesAsTheyAre)
{
    TempDir dir;
    // The length is given because the text holds a zero byte, at which the constructor without a
    // length would stop: 3 letters, 2 bytes for the accented one, CR, LF, the zero and "end" make
    // 11.
    const std::string text = std::string("caf\xC3\xA9\r\n\0end", 11);
    WriteTextFile(dir / "t.txt", text);
    EXPECT_EQ(Files::ReadAllText(P(dir / "t.txt")), text);
}

TEST(Files, ListFilesGivesSortedFullPathsOfFilesOnly)
{
    TempDir dir;
    // Created out of order, so that a sorted answer cannot come from the order of creation.
    WriteTextFile(dir / "b.dat", "");
    WriteTextFile(dir / "a.dat", "");
    WriteTextFile(dir / "a.dat.his", "");
    std::filesystem::create_directory(dir / "Sub");
    WriteTextFile(dir / "Sub" / "inside.dat", "");
    const std::string folder = P(dir.Path());
    // "Sub" is left out and so is the file inside it: the listing does not go down into
    // subfolders.
    EXPECT_EQ(Files::ListFiles(folder), (std::vector<std::string>{folder + "/a.dat", folder + "/a.dat.his", folder + "/b.dat"}));

    QuietLog log;
    // An empty list alone cannot tell a missing folder from an empty one; only the logged error
    // does.
    EXPECT_TRUE(Files::ListFiles(folder + "/none").empty());
    EXPECT_TRUE(log.Contains("io: cannot list folder"));
}

TEST(Files, IsInFolderReadsPathsAsTheFileSystemDoes)
{
    // Relative paths are resolved against the working folder, which differs between runs, so the
    // cases build on its real value.
    const std::string cwd = std::filesystem::current_path().string();
    struct Case {
        std::string path, folder;
        bool inside;
    };
    // The answers depend on whole path components after "." and ".." are resolved:
    // "/data/Images/../Worked/a.swl" becomes "/data/Worked/a.swl" and is inside, while
    // "/data/WorkedMore" shares only its first letters with the folder. An empty path or folder is
    // never inside, and does not stand for the working folder.
    const Case cases[] = {
        {"/data/Worked/a.swl", "/data/Worked", true},
        {"/data/Worked/a.swl", "/data/Worked/", true},
        {"/data/Worked/Sub/a.swl", "/data/Worked", true},   // at any depth
        {"/data/Worked/a.swl", "/data", true},
        {"/data/Worked", "/data/Worked", false},              // the folder itself is not inside it
        {"/data/Worked/", "/data/Worked", false},
        {"/data/WorkedMore/a.swl", "/data/Worked", false},    // a longer name is another folder
        {"/data/notifications.xml", "/data/Worked", false},
        {"/data/Images/a.png", "/data/Worked", false},
        {"/data//Worked/./a.swl", "/data/Worked", true},
        {"/data/Images/../Worked/a.swl", "/data/Worked", true},
        {"/data/Worked/../a.swl", "/data/Worked", false},
        {"a.swl", cwd, true},                                 // relative: from the working folder
        {cwd + "/a.swl", ".", true},
        {"", "/data", false},
        {"/data/a", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Files::IsInFolder(c.path, c.folder), c.inside) << "\"" << c.path << "\" in \"" << c.folder << "\"";
}

TEST(Files, DeleteRemovesFilesAndCountsAMissingOneAsDeleted)
{
    TempDir dir;
    WriteTextFile(dir / "work.dat", "x");
    EXPECT_TRUE(Files::Delete(P(dir / "work.dat")));
    EXPECT_FALSE(std::filesystem::exists(dir / "work.dat"));

    QuietLog log;
    // Deleting again succeeds without a log line, so callers need not check first whether the file
    // exists.
    EXPECT_TRUE(Files::Delete(P(dir / "work.dat")));
    EXPECT_EQ(log.Lines().size(), 0u);

    std::filesystem::create_directory(dir / "folder");
    // The folder is empty, so a plain remove would succeed; the refusal has to come from a check
    // of the type.
    EXPECT_FALSE(Files::Delete(P(dir / "folder")));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    EXPECT_TRUE(log.Contains("it is a folder"));
}

TEST(Files, ExistsTellsFilesFromFolders)
{
    TempDir dir;
    WriteTextFile(dir / "f", "");
    EXPECT_TRUE(Files::Exists(P(dir / "f")));
    EXPECT_FALSE(Files::DirectoryExists(P(dir / "f")));
    // Exists is true for files only, so a caller that accepts either kind has to ask both
    // functions.
    EXPECT_FALSE(Files::Exists(P(dir.Path())));
    EXPECT_TRUE(Files::DirectoryExists(P(dir.Path())));
    EXPECT_FALSE(Files::Exists(P(dir / "none")));
    EXPECT_FALSE(Files::DirectoryExists(P(dir / "none")));
}

TEST(Files, CreateDirectoryMakesParentsAndAcceptsAnExistingFolder)
{
    TempDir dir;
    const std::string nested = P(dir / "Worked" / "deep" / "er");
    EXPECT_TRUE(Files::CreateDirectory(nested));
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    // The second call finds the folder already there and still reports success.
    EXPECT_TRUE(Files::CreateDirectory(nested));

    // A file stands in the way, first as the folder itself and then as one of its parents.
    WriteTextFile(dir / "plain", "");
    QuietLog log;
    EXPECT_FALSE(Files::CreateDirectory(P(dir / "plain")));
    EXPECT_FALSE(Files::CreateDirectory(P(dir / "plain" / "below")));
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST(Files, LastWriteTimeReadsTheFilesTimeToTheNanosecond)
{
    TempDir dir;
    WriteTextFile(dir / "work.dat", "x");
    // The first entry is the access time and the second the modification time. They differ only in
    // the nanoseconds, so reading the wrong one, or cutting to whole seconds, fails the
    // comparison.
    const timespec times[2] = {{1614834367, 0}, {1614834367, 123456789}};   // 2021-03-04 05:06:07.123456789 UTC
    ASSERT_EQ(::utimensat(AT_FDCWD, P(dir / "work.dat").c_str(), times, 0), 0);
    const auto expected = std::chrono::system_clock::time_point(std::chrono::seconds(1614834367)) +
                          std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::nanoseconds(123456789));
    EXPECT_EQ(Files::LastWriteTime(P(dir / "work.dat")), expected);

    QuietLog log;
    EXPECT_FALSE(Files::LastWriteTime(P(dir / "none")).has_value());
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST(Files, ClearReadOnlyAddsOwnerWriteAndKeepsTheRest)
{
    TempDir dir;
    WriteTextFile(dir / "work.dat", "x");
    ::chmod(P(dir / "work.dat").c_str(), 0444);
    // Only the owner's write bit is added: 0444 with 0200 gives 0644, and group and others stay
    // read-only.
    EXPECT_TRUE(Files::ClearReadOnly(P(dir / "work.dat")));
    struct stat info {};
    ASSERT_EQ(::stat(P(dir / "work.dat").c_str(), &info), 0);
    // The mask removes the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 07777, 0644u);

    QuietLog log;
    EXPECT_FALSE(Files::ClearReadOnly(P(dir / "none")));
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST(Files, DeleteFolderContentsEmptiesButKeepsTheFolder)
{
    TempDir dir;
    const std::filesystem::path cache = dir / "cache";
    std::filesystem::create_directories(cache / "sub" / "deeper");
    WriteTextFile(cache / "a.png", "a");
    WriteTextFile(cache / "sub" / "deeper" / "b.png", "b");
    // Beside the emptied folder, to show that nothing above it is touched.
    WriteTextFile(dir / "outside.txt", "stays");

    EXPECT_TRUE(Files::DeleteFolderContents(P(cache)));
    EXPECT_TRUE(std::filesystem::is_directory(cache));
    EXPECT_TRUE(std::filesystem::is_empty(cache));
    EXPECT_EQ(ReadTextFile(dir / "outside.txt"), "stays");

    QuietLog log;
    // An empty path and the root are refused outright, so a path that was never set cannot wipe
    // the working folder or the disk.
    EXPECT_FALSE(Files::DeleteFolderContents(""));
    EXPECT_FALSE(Files::DeleteFolderContents("/"));
    EXPECT_FALSE(Files::DeleteFolderContents(P(dir / "none")));
    EXPECT_EQ(log.ErrorCount(), 3);
}

TEST(Files, CopyReplacesTheTargetAndLeavesItAloneOnFailure)
{
    TempDir dir;
    WriteTextFile(dir / "from.png", "picture");
    WriteTextFile(dir / "to.png", "older picture");
    EXPECT_TRUE(Files::Copy(P(dir / "from.png"), P(dir / "to.png")));
    EXPECT_EQ(ReadTextFile(dir / "to.png"), "picture");
    EXPECT_EQ(ReadTextFile(dir / "from.png"), "picture");

    QuietLog log;
    EXPECT_FALSE(Files::Copy(P(dir / "none.png"), P(dir / "to.png")));
    // A missing source is noticed before the target is harmed.
    EXPECT_EQ(ReadTextFile(dir / "to.png"), "picture");

    // Copy stops at the failure set for a replace, so it writes its target through the same
    // temporary file and rename.
    Files::FailNextReplaceAt(FailPoint::Rename);
    // New content makes the two outcomes differ; with the source unchanged, a copy that went
    // through would look like one that failed.
    WriteTextFile(dir / "from.png", "newer");
    EXPECT_FALSE(Files::Copy(P(dir / "from.png"), P(dir / "to.png")));
    EXPECT_EQ(ReadTextFile(dir / "to.png"), "picture");
    EXPECT_EQ(FileNames(dir), (std::vector<std::string>{"from.png", "to.png"}));
}
