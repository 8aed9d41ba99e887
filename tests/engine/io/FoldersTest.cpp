/*
 * Checks how the game's data, cache and package folders are worked out from environment variables,
 * an app folder name and paths set by hand. Defaults join the base folder from the environment
 * with the name, and without a name the answer is empty. The helper class changes the environment
 * and makes Folders forget what it had worked out, including the name, so a test sets its
 * variables first and the name after them.
 */
#include "engine/io/Folders.h"

#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {
// Sets environment variables for one test and puts the old values back.
class Environment {
public:
    ~Environment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        Folders::ResetToDefaults();
    }
    void Set(const std::string& name, const char* value)
    {
        const char* old = std::getenv(name.c_str());
        // Copied into a string before setenv runs, as the pointer from getenv may not outlive the
        // change.
        m_saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        if (value != nullptr) setenv(name.c_str(), value, 1);
        else unsetenv(name.c_str());
        // Without this, Folders could go on answering with paths built from the earlier
        // environment.
        Folders::ResetToDefaults();
    }
private:
    // An empty optional means the variable was not set, which differs from being set to an empty
    // text.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};
}  // namespace

TEST(Folders, DefaultsAreTheGamesOwnFoldersUnderTheXdgFolders)
{
    Environment environment;
    environment.Set("HOME", "/home/player");
    // The trailing slash must not double up: the expected path has a single one before the name.
    environment.Set("XDG_DATA_HOME", "/srv/data/");
    environment.Set("XDG_CACHE_HOME", "/srv/cache");
    Folders::SetAppFolderName("mondrake");
    EXPECT_EQ(Folders::PersistentDataPath(), "/srv/data/mondrake");
    EXPECT_EQ(Folders::TemporaryCachePath(), "/srv/cache/mondrake");

    environment.Set("XDG_DATA_HOME", nullptr);
    environment.Set("XDG_CACHE_HOME", "relative/cache");   // not absolute: ignored, as if unset
    // The calls to Set above dropped the name, so it has to be given again.
    Folders::SetAppFolderName("mondrake");
    // With no usable XDG folder the defaults start from HOME: .local/share for data and .cache for
    // the cache.
    EXPECT_EQ(Folders::PersistentDataPath(), "/home/player/.local/share/mondrake");
    EXPECT_EQ(Folders::TemporaryCachePath(), "/home/player/.cache/mondrake");
}

// The cache is emptied at every start: answering the shared folder itself
// would empty every other program's cache with it.
TEST(Folders, WithoutAFolderNameTheSharedFoldersAreNeverAnswered)
{
    Environment environment;
    environment.Set("XDG_DATA_HOME", "/srv/data");
    environment.Set("XDG_CACHE_HOME", "/srv/cache");
    {
        QuietLog log;
        EXPECT_EQ(Folders::TemporaryCachePath(), "");
        EXPECT_EQ(Folders::PersistentDataPath(), "");
        // The cache is asked a second time on purpose: three questions, but only two errors.
        EXPECT_EQ(Folders::TemporaryCachePath(), "");
        EXPECT_EQ(log.ErrorCount(), 2) << "one error for each folder, not one per question";
        EXPECT_TRUE(log.Contains("io: the game set no folder name, so its cache folder under \"/srv/cache\" is unknown"));
    }
    Folders::SetAppFolderName("game");   // a name set later replaces the unknown defaults
    EXPECT_EQ(Folders::TemporaryCachePath(), "/srv/cache/game");
    EXPECT_EQ(Folders::PersistentDataPath(), "/srv/data/game");
}

TEST(Folders, OnlyAPlainFolderNameIsTaken)
{
    Environment environment;
    environment.Set("XDG_CACHE_HOME", "/srv/cache");
    Folders::SetAppFolderName("game");
    // Each of these would lead to the shared folder itself, above it, below a further folder or
    // somewhere else entirely.
    for (const char* name : {"", ".", "..", "a/b", "../up", "/abs"}) {
        SCOPED_TRACE(name);
        QuietLog log;
        Folders::SetAppFolderName(name);
        EXPECT_EQ(log.ErrorCount(), 1);
        // A refused name changes nothing; the one accepted before stays in use.
        EXPECT_EQ(Folders::TemporaryCachePath(), "/srv/cache/game");
    }
}

TEST(Folders, SetPathsReplaceTheDefaultsWithoutATrailingSlash)
{
    // No variable is changed here; the object is needed for its destructor, which clears the paths
    // set below.
    Environment environment;
    Folders::SetPersistentDataPath("/tmp/run/data/");
    Folders::SetTemporaryCachePath("/tmp/run/cache");
    Folders::SetPackagePath("/opt/mondrake/assets//");
    // Shows why the slash is dropped: callers append "/Worked/" themselves and would get two in a
    // row.
    EXPECT_EQ(Folders::PersistentDataPath() + "/Worked/", "/tmp/run/data/Worked/");
    EXPECT_EQ(Folders::TemporaryCachePath(), "/tmp/run/cache");
    EXPECT_EQ(Folders::PackagePath(), "/opt/mondrake/assets");
}

TEST(Folders, PackagePathDefaultsToAnAssetsFolder)
{
    Environment environment;
    const std::string path = Folders::PackagePath();
    // Only the end of the path is checked, so the test does not depend on where the folder lies.
    EXPECT_TRUE(path.ends_with("assets")) << path;
}
