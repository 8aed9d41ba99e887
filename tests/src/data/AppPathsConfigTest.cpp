/*
 * Checks what AppPathsConfig::Init prepares at each start: the data folders, an emptied cache and
 * the server host. The tests arrange files or settings under a temporary root, run Init again and
 * look at what survived. Folder paths end in a slash because callers append file names directly.
 * The last two tests cover a cache folder that is missing and one that is not the game's own.
 */
#include "src/data/AppPathsConfig.h"

#include "src/data/InternetConnection.h"
#include "src/data/SavedWorksList.h"
#include "tests/src/data/DataFixture.h"
#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {
class AppPathsConfigTest : public DataFixture {};
}  // namespace

TEST_F(AppPathsConfigTest, FoldersAreMadeOnceAndLaterStartsKeepTheirFiles)
{
    const std::filesystem::path data = Root() / "data";
    EXPECT_EQ(AppPathsConfig::SavesPath(), data.string() + "/Worked/");
    EXPECT_EQ(AppPathsConfig::PhotosPath(), data.string() + "/MyArt/");
    EXPECT_EQ(AppPathsConfig::SavedImagesPath(), data.string() + "/Images/");
    EXPECT_EQ(AppPathsConfig::DownloadsPath(), data.string() + "/Downloaded/");
    EXPECT_EQ(AppPathsConfig::StreamingAssetsPath(), Package().string() + "/");
    EXPECT_EQ(AppPathsConfig::ImagesFile(), "images.xml");
    EXPECT_EQ(AppPathsConfig::PhotoFileList(), "myphotos.bin");
    for (const char* folder : {"Worked", "MyArt", "Images", "Downloaded"}) EXPECT_TRUE(std::filesystem::is_directory(data / folder)) << folder;

    WriteTextFile(data / "Worked" / "keep.dat", "record");
    WriteTextFile(data / "Downloaded" / "images.xml", "<ImagesInfo/>");
    // Init runs at each start, so a repeat must leave existing folders and their contents alone.
    AppPathsConfig::Init();
    EXPECT_EQ(ReadTextFile(data / "Worked" / "keep.dat"), "record");
    EXPECT_EQ(ReadTextFile(data / "Downloaded" / "images.xml"), "<ImagesInfo/>");
    // One "/" between folder and file name.
    EXPECT_EQ(SavedWorksList::GetPathToSave("abc"), data.string() + "/Worked/abc.dat");
}

TEST_F(AppPathsConfigTest, StartEmptiesTheCacheButKeepsItsSubfolders)
{
    const std::filesystem::path cache = Root() / "cache";
    WriteTextFile(cache / "photo.jpg", "x");
    // A leading dot hides a file on Unix, and a listing that skips such names would leave it
    // behind.
    WriteTextFile(cache / ".hidden", "x");
    std::filesystem::create_directories(cache / "keep");
    WriteTextFile(cache / "keep" / "inner.txt", "y");
    AppPathsConfig::Init();
    EXPECT_FALSE(std::filesystem::exists(cache / "photo.jpg"));
    EXPECT_FALSE(std::filesystem::exists(cache / ".hidden"));
    EXPECT_EQ(ReadTextFile(cache / "keep" / "inner.txt"), "y");
}

TEST_F(AppPathsConfigTest, ServerSettingBecomesTheHost)
{
    // An http or https setting becomes the host with one closing slash, added when missing and not
    // doubled when present. Another scheme or a plain path gives the same empty host as no
    // setting.
    const struct { const char* configured; const char* host; } cases[] = {
        {"", ""},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/"},
        {"https://content.example/pics/", "https://content.example/pics/"},
        {"ftp://127.0.0.1/", ""},
        {"/tmp/folder", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configured);
        AppPathsConfig::SetConfiguredHost(c.configured);
        AppPathsConfig::Init();
        EXPECT_EQ(AppPathsConfig::Host(), c.host);
    }
    EXPECT_TRUE(AppPathsConfig::TermsUrl.ends_with("/terms.html"));
    EXPECT_TRUE(AppPathsConfig::PrivacyUrl.ends_with("/policy.html"));
}

TEST_F(AppPathsConfigTest, InternetFollowsReachability)
{
    // The override takes the place of the real network state, so both answers can be tested on a
    // machine with or without a connection.
    Reachability::SetOverride(true);
    EXPECT_TRUE(InternetConnection::IsAvailable());
    Reachability::SetOverride(false);
    EXPECT_FALSE(InternetConnection::IsAvailable());
}

TEST_F(AppPathsConfigTest, AMissingCacheFolderIsAClearCacheErrorAndStartUpGoesOn)
{
    const std::filesystem::path cache = Root() / "cache";
    std::filesystem::remove_all(cache);
    QuietLog log;
    AppPathsConfig::Init();
    // The failed clearing is reported once, and Init still returns normally.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("ClearCacheError: the cache folder \"" + cache.string() + "\" cannot be read"));
    EXPECT_TRUE(std::filesystem::is_directory(Root() / "data" / "Downloaded"));  // the folders were made before
}

TEST_F(AppPathsConfigTest, WithoutAGameFolderNameNoSharedCacheIsEmptied)
{
    // The user's cache folder, shared with every other program.
    const std::filesystem::path shared = Root() / "xdg-cache";
    std::filesystem::create_directories(shared);
    WriteTextFile(shared / "other-program.bin", "theirs");
    const char* oldCacheHome = std::getenv("XDG_CACHE_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. The optional keeps an
    // unset variable apart from an empty one, so it can be restored exactly.
    const std::optional<std::string> saved = oldCacheHome ? std::optional<std::string>(oldCacheHome) : std::nullopt;
    setenv("XDG_CACHE_HOME", shared.c_str(), 1);
    // The reset has to come before the two setters, or it would undo them. Data and package paths
    // are given again so that the cache folder is what stays at its default.
    Folders::ResetToDefaults();   // no folder name, no set cache folder
    Folders::SetPersistentDataPath((Root() / "data").string());
    Folders::SetPackagePath(Package().string());
    {
        QuietLog log;
        AppPathsConfig::Init();
        EXPECT_GE(log.ErrorCount(), 1);
    }
    // The environment belongs to the whole process, so the old value goes back before later tests
    // can read it.
    if (saved) setenv("XDG_CACHE_HOME", saved->c_str(), 1);
    else unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(ReadTextFile(shared / "other-program.bin"), "theirs");
}
