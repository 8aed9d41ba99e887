/*
 * Checks that SettingsStore keeps string and integer settings in an SQLite file, answers a read
 * with the stored value or the caller's default, and recovers when the file can't be used. Many
 * tests write through one store, end its scope or close it, and open the same path again, so the
 * second answer has to come from disk. Unusable files are made from noise, foreign text or the
 * altered bytes of a real store; the old content is then expected under the same path plus
 * ".corrupt", with a new store in its place. The last two tests use the process-wide shared store
 * and data path, and reset both at their end.
 */
#include "engine/io/SettingsStore.h"

#include "engine/io/Folders.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {
// Takes the folder from the caller's own TempDir, so two tests never meet in one file. The
// ".corrupt" name is built by appending to this string.
std::string StorePath(const TempDir& dir) { return (dir / "settings.sqlite").string(); }

// Truncation matters when a file is already there: no tail of older, longer content may stay
// behind the new bytes. Binary mode keeps the bytes unchanged.
void WriteBytes(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that can't be opened reads as an empty vector, so a comparison with non-empty expected
// bytes fails instead of crashing.
std::vector<char> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(SettingsStore, ValuesSurviveReopening)
{
    TempDir dir;
    {
        // The inner scope destroys the first store before the path is opened again, so the checks
        // further down can't be answered from its memory.
        SettingsStore store;
        ASSERT_TRUE(store.Open(StorePath(dir)));
        store.SetString("uid", "3f2a-77");
        store.SetInt("sounds", 1);
        store.SetInt("tutorial", -42);
        // An empty string is a value of its own: HasKey must be true afterwards and GetString must
        // return "" rather than the default it is given.
        store.SetString("empty", "");
        store.SetString("dailytodaydata", "first");
        // Setting a key twice replaces the value, so after reopening "second" is expected and
        // "first" is gone.
        store.SetString("dailytodaydata", "second");
    }
    SettingsStore store;
    ASSERT_TRUE(store.Open(StorePath(dir)));
    EXPECT_EQ(store.GetString("uid"), "3f2a-77");
    EXPECT_EQ(store.GetInt("sounds"), 1);
    EXPECT_EQ(store.GetInt("tutorial"), -42);
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("dailytodaydata"), "second");
    EXPECT_FALSE(store.HasKey("loupe"));
    EXPECT_EQ(store.GetInt("loupe", 5), 5);
    EXPECT_EQ(store.GetString("loupe", "none"), "none");
}

TEST(SettingsStore, AskingForTheOtherKindAnswersTheDefault)
{
    TempDir dir;
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(StorePath(dir)));
        // Text that looks like a number stays text: "5" read through GetInt gives the default 7,
        // not 5.
        store.SetString("text", "5");
        store.SetInt("number", 3);
        store.SetString("changed", "was text");
        // The later call changes the kind as well as the value. From here on GetString("changed")
        // answers its default and GetInt answers 9.
        store.SetInt("changed", 9);
        EXPECT_EQ(store.GetInt("text", 7), 7);
        EXPECT_EQ(store.GetString("number", "d"), "d");
        EXPECT_EQ(store.GetString("changed", "d"), "d");
    }
    SettingsStore store;   // the kind is stored, not guessed from the value
    ASSERT_TRUE(store.Open(StorePath(dir)));
    EXPECT_EQ(store.GetInt("text", 7), 7);
    EXPECT_EQ(store.GetString("text"), "5");
    EXPECT_EQ(store.GetString("number", "d"), "d");
    EXPECT_EQ(store.GetInt("number"), 3);
    EXPECT_EQ(store.GetInt("changed"), 9);
    EXPECT_TRUE(store.HasKey("text"));
}

TEST(SettingsStore, DeletionsAreStoredToo)
{
    TempDir dir;
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(StorePath(dir)));
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        EXPECT_TRUE(store.DeleteKey("a"));
        // Deleting a key that was never set counts as success, so callers needn't ask HasKey
        // first.
        EXPECT_TRUE(store.DeleteKey("never there"));
        EXPECT_FALSE(store.HasKey("a"));
    }
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(StorePath(dir)));
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        EXPECT_TRUE(store.DeleteAll());
        EXPECT_FALSE(store.HasKey("b"));
        // Written after DeleteAll on the same open store, to show that clearing leaves it usable
        // and that the clearing doesn't swallow later writes.
        store.SetInt("after", 3);
    }
    SettingsStore store;
    ASSERT_TRUE(store.Open(StorePath(dir)));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("after"), 3);
}

TEST(SettingsStore, KeysAndValuesAreStoredVerbatim)
{
    // Each pair would come back changed if keys or values were pasted into SQL text, used as a
    // format string, or cut at a zero byte. The empty key is a valid key too. The last value gives
    // its length, 3, because a std::string made from the bare literal would stop after "a".
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"it's", "O'Brien said \"hi\""},
        {"x'); DROP TABLE settings; --", "'; DELETE FROM settings; --"},
        {"", "empty key"},
        {"Daily-2024-05-01", "\xC3\xA9t\xC3\xA9 \xE2\x9C\x93"},
        {"percent %s %d ?1", std::string(5000, 'v')},
        {"embedded", std::string("a\0b", 3)},
    };
    TempDir dir;
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(StorePath(dir)));
        for (const auto& [key, value] : pairs) EXPECT_TRUE(store.SetString(key, value));
    }
    SettingsStore store;
    ASSERT_TRUE(store.Open(StorePath(dir)));
    // The default "missing" differs from each stored value, so a lost key can't pass as a match.
    // The key is printed on failure because the loop hides which pair was at fault.
    for (const auto& [key, value] : pairs) EXPECT_EQ(store.GetString(key, "missing"), value) << key;
}

TEST(SettingsStore, EverySetReachesTheFileAtOnce)
{
    TempDir dir;
    SettingsStore writer;
    ASSERT_TRUE(writer.Open(StorePath(dir)));
    writer.SetInt("session_id", 12);
    writer.SetString("bulb_mode", "on");
    {
        SettingsStore reader;   // a second connection, while the first is still open
        ASSERT_TRUE(reader.Open(StorePath(dir)));
        EXPECT_EQ(reader.GetInt("session_id"), 12);
        EXPECT_EQ(reader.GetString("bulb_mode"), "on");
    }
    // The writer has stayed open throughout, so the new reader sees the key gone only if the
    // deletion reached the file without a Close.
    writer.DeleteKey("bulb_mode");
    SettingsStore reader;
    ASSERT_TRUE(reader.Open(StorePath(dir)));
    EXPECT_FALSE(reader.HasKey("bulb_mode"));
}

TEST(SettingsStore, AKilledProcessKeepsItsWrites)
{
    TempDir dir;
    // Worked out before the fork, so parent and child use the same file.
    const std::string path = StorePath(dir);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child makes no test assertions, since its results would be lost with the process. If its
    // Open or a write fails, the parent notices by the missing values.
    if (child == 0) {
        SettingsStore store;
        store.Open(path);
        for (int i = 0; i < 50; ++i) store.SetInt("count", i);
        store.SetString("last", "written");
        _exit(0);   // no Close, no destructors: as if the game were killed
    }
    int status = 0;
    // The parent must wait for the child to end before it opens the store, or it could read a
    // count from the middle of the loop.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));

    SettingsStore store;
    ASSERT_TRUE(store.Open(path));
    // The loop runs i from 0 to 49, so the last of the 50 writes leaves 49.
    EXPECT_EQ(store.GetInt("count"), 49);
    EXPECT_EQ(store.GetString("last"), "written");
}

TEST(SettingsStore, ADamagedFileIsMovedAsideAndAFreshStoreBegins)
{
    // A real store with enough values to span several pages, for damage inside the file.
    TempDir seedDir;
    {
        SettingsStore seed;
        ASSERT_TRUE(seed.Open(StorePath(seedDir)));
        // 300 values of 100 characters make 30,000 bytes of text alone, well past the 16,384 bytes
        // demanded below. The values differ by key number: key0 is all 'a', key27 all 'b'.
        for (int i = 0; i < 300; ++i) seed.SetString("key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    }
    const std::vector<char> valid = ReadBytes(StorePath(seedDir));
    // The damage below starts at byte 4096, so a smaller file would leave little or nothing to
    // damage and the cases would prove less than they claim.
    ASSERT_GT(valid.size(), 16384u);

    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<char> noise(3000);
    for (char& c : noise) c = static_cast<char>(random());
    std::vector<char> damagedPages = valid;
    // The first 4096 bytes, with the SQLite header, stay intact. Beyond them each second byte is
    // overwritten, so the file still looks like a database at its start and the damage shows only
    // further in.
    for (std::size_t i = 4096; i < damagedPages.size(); i += 2) damagedPages[i] = static_cast<char>(0xA5);
    // Keeps the first half, header included, so the header describes more pages than the file
    // still has.
    const std::vector<char> cutShort(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(valid.size() / 2));
    // A key's text overwritten with zeros: every page is sound, but the rows no longer stand
    // in key order, which only the full integrity check sees and the next write runs into.
    std::vector<char> outOfOrder = valid;
    const std::string key = "key150";
    // Takes the last place in the file where the key's text occurs. Six zeros replace six
    // characters, so the file keeps its size and nothing else moves.
    const auto at = std::find_end(outOfOrder.begin(), outOfOrder.end(), key.begin(), key.end());
    ASSERT_NE(at, outOfOrder.end());
    std::fill(at, at + static_cast<std::ptrdiff_t>(key.size()), '\0');
    const std::string html = "<!DOCTYPE html><html><body>Fatal error</body></html>";

    const struct { const char* name; std::vector<char> bytes; } cases[] = {
        {"random bytes", noise},
        {"an HTML page", std::vector<char>(html.begin(), html.end())},
        {"damaged pages", damagedPages},
        {"cut short", cutShort},
        {"rows out of key order", outOfOrder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteBytes(StorePath(dir), c.bytes);
        QuietLog log;
        SettingsStore store;
        // Open must report success for a damaged file as well: the caller gets a working, empty
        // store and needs no recovery code of its own.
        ASSERT_TRUE(store.Open(StorePath(dir)));
        EXPECT_TRUE(log.Contains("io: settings store \"" + StorePath(dir) + "\" is damaged"));
        // The whole original has to survive byte for byte, so nothing may be written to the file
        // before it is moved aside.
        EXPECT_EQ(ReadBytes(StorePath(dir) + ".corrupt"), c.bytes);
        // key1 was among the seeded keys, so finding it would mean that old rows leaked into the
        // fresh store.
        EXPECT_FALSE(store.HasKey("key1"));

        store.SetInt("sounds", 1);
        store.Close();
        // Opening again shows that the replacement is itself a valid file and not just values held
        // in memory.
        ASSERT_TRUE(store.Open(StorePath(dir)));
        EXPECT_EQ(store.GetInt("sounds"), 1);
    }
}

TEST(SettingsStore, AMissingOrEmptyFileIsLoggedAsAReset)
{
    // The write flag tells the two cases apart, as both have no bytes: one never creates the file,
    // the other creates it with length zero.
    const struct { const char* name; bool write; std::vector<char> bytes; const char* logged; } cases[] = {
        {"missing", false, {}, "does not exist; the settings start afresh"},
        {"empty", true, {}, "is empty; the settings start afresh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.write) WriteBytes(StorePath(dir), c.bytes);
        QuietLog log;
        SettingsStore store;
        ASSERT_TRUE(store.Open(StorePath(dir)));
        EXPECT_TRUE(log.Contains("io: settings store \"" + StorePath(dir) + "\" " + c.logged));
        // Starting without settings is reported, but not as an error, and there is nothing worth
        // moving aside.
        EXPECT_EQ(log.ErrorCount(), 0);
        EXPECT_FALSE(std::filesystem::exists(StorePath(dir) + ".corrupt"));
        EXPECT_TRUE(store.SetInt("session_id", 1));
        store.Close();

        // Drops the first open's message, which would otherwise satisfy the search for "start
        // afresh" below.
        log.Clear();
        ASSERT_TRUE(store.Open(StorePath(dir)));   // a store with its values is no reset
        EXPECT_FALSE(log.Contains("start afresh"));
        EXPECT_EQ(store.GetInt("session_id"), 1);
    }
}

namespace {
// A store of the game's own with a few settings, then changed the way a newer or
// foreign program could leave it.
std::vector<char> StoreBytes(const std::function<void(sqlite3*)>& change = {})
{
    TempDir dir;
    {
        // This scope must end before the file is changed or read, so that the store no longer
        // holds it open.
        SettingsStore seed;
        EXPECT_TRUE(seed.Open(StorePath(dir)));
        seed.SetInt("session_id", 5);
        seed.SetString("uid", "kept-uid");
    }
    // A default-constructed std::function tests false, so StoreBytes() without an argument returns
    // the store as the game wrote it.
    if (change) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(StorePath(dir).c_str(), &db), SQLITE_OK);
        change(db);
        sqlite3_close(db);
    }
    return ReadBytes(StorePath(dir));
}

// Works on its own copy and returns it, so the source bytes stay as they were. An offset past the
// end makes at() throw std::out_of_range instead of writing outside the vector.
std::vector<char> WithByte(std::vector<char> bytes, std::size_t offset, char value)
{
    bytes.at(offset) = value;
    return bytes;
}
}  // namespace

TEST(SettingsStore, AFileThatCannotTakeAWriteIsMovedAsideAndEveryLaterStartWrites)
{
    // The table keeps its name but gets other columns, so a check for the table's name alone would
    // not notice the change.
    auto foreignTable = [](sqlite3* db) {
        sqlite3_exec(db, "DROP TABLE settings; CREATE TABLE settings (name, data)", nullptr, nullptr, nullptr);
    };
    // valuesKept says whether the old settings can still be read: a file that merely refuses
    // writes hands its values to the new store, while the other two start empty.
    const struct { const char* name; std::vector<char> bytes; bool valuesKept; } cases[] = {
        // A write format version above 2 in the header: SQLite reads the file but opens it read-only.
        {"opens read-only", WithByte(StoreBytes(), 18, 3), true},
        // A schema format above 4: "unsupported file format".
        {"unsupported file format", WithByte(StoreBytes(), 47, 5), false},
        {"a table of another shape", StoreBytes(foreignTable), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteBytes(StorePath(dir), c.bytes);
        QuietLog log;
        for (int start = 1; start <= 3; ++start) {
            SettingsStore store;
            ASSERT_TRUE(store.Open(StorePath(dir)));
            // The seed holds session_id 5. With kept values the three starts read 5, 6 and 7 (4 +
            // start); without them they read 0, 1 and 2 (start - 1), as GetInt answers 0 for a
            // missing key. Any start whose write was lost would break the row.
            const int before = c.valuesKept ? 4 + start : start - 1;
            EXPECT_EQ(store.GetInt("session_id"), before) << "start " << start;
            EXPECT_TRUE(store.SetInt("session_id", store.GetInt("session_id") + 1)) << "start " << start;
        }
        // The log outlives all three starts, so a count of 1 also shows that the second and third
        // found nothing to repair.
        EXPECT_EQ(log.Count("cannot be written"), 1) << "moved aside once, then a store that writes";
        EXPECT_TRUE(log.Contains("io: settings store \"" + StorePath(dir) + "\" cannot be written ("));
        EXPECT_EQ(ReadBytes(StorePath(dir) + ".corrupt"), c.bytes);
        SettingsStore store;
        ASSERT_TRUE(store.Open(StorePath(dir)));
        EXPECT_EQ(store.HasKey("uid"), c.valuesKept);
    }
}

TEST(SettingsStore, AFileThatStopsTakingWritesWhileOpenIsMovedAsideAndKeepsEveryValue)
{
    TempDir dir;
    QuietLog log;
    SettingsStore store;
    ASSERT_TRUE(store.Open(StorePath(dir)));
    store.SetInt("session_id", 4);
    store.SetString("uid", "kept-uid");
    store.SetString("loupe", "1");
    {
        // Another program puts a table of its own in the store's place.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(StorePath(dir).c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "DROP TABLE settings; CREATE TABLE settings (name, data)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // The first write after the table was swapped. It must succeed even so: the file is moved
    // aside and the values set earlier go into the new one, which is why "uid" is still there
    // after reopening.
    EXPECT_TRUE(store.SetInt("session_id", 5));
    EXPECT_TRUE(log.Contains("io: settings store \"" + StorePath(dir) + "\" cannot be written ("));
    EXPECT_TRUE(std::filesystem::exists(StorePath(dir) + ".corrupt"));
    // A deletion after the move has to reach the new file, otherwise "loupe" would return on the
    // next open.
    EXPECT_TRUE(store.DeleteKey("loupe"));
    store.Close();

    ASSERT_TRUE(store.Open(StorePath(dir)));
    EXPECT_EQ(store.GetInt("session_id"), 5);
    EXPECT_EQ(store.GetString("uid"), "kept-uid");
    EXPECT_FALSE(store.HasKey("loupe"));
    EXPECT_EQ(log.Count("cannot be written"), 1);
}

TEST(SettingsStore, AFolderInThePlaceOfTheFileIsMovedAside)
{
    TempDir dir;
    // Creates a folder under the very name the store wants for its file, with something inside to
    // show that it is moved whole and not emptied.
    std::filesystem::create_directories(StorePath(dir));
    WriteTextFile(std::filesystem::path(StorePath(dir)) / "inside", "kept");
    QuietLog log;
    SettingsStore store;
    ASSERT_TRUE(store.Open(StorePath(dir)));
    EXPECT_TRUE(log.Contains("cannot be written"));
    EXPECT_TRUE(std::filesystem::is_regular_file(StorePath(dir)));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(StorePath(dir) + ".corrupt") / "inside"));
    EXPECT_TRUE(store.SetInt("sounds", 1));
}

TEST(SettingsStore, AStoreThatCannotBeOpenedStillAnswersFromMemory)
{
    TempDir dir;
    // A regular file stands where the store's parent folder would have to be, so the folder can't
    // be created and the store can't be opened.
    WriteTextFile(dir / "file", "not a folder");
    QuietLog log;
    SettingsStore store;
    EXPECT_FALSE(store.Open((dir / "file" / "settings.sqlite").string()));
    EXPECT_EQ(log.ErrorCount(), 2) << "the folder, then the store";
    EXPECT_FALSE(store.SetInt("sounds", 0));
    // Stored 0 and default 1 differ, so the answer 0 proves that the value was kept in memory
    // although SetInt returned false.
    EXPECT_EQ(store.GetInt("sounds", 1), 0);
    EXPECT_EQ(log.ErrorCount(), 2) << "the failed open is logged once, not at every write";
}

TEST(SettingsStore, SharedStoreLivesInThePersistentDataFolder)
{
    TempDir dir;
    const std::string data = (dir / "data").string();
    Folders::SetPersistentDataPath(data);
    // Comes after the path is set: a shared store left from earlier use would still belong to the
    // old folder, and the next Shared() call has to open in the new one.
    SettingsStore::ResetShared();
    SettingsStore::Shared().SetString("uid", "abc");
    EXPECT_TRUE(std::filesystem::exists(data + "/settings.sqlite"));
    // Discards the open store, so the following read must find "abc" in the file.
    SettingsStore::ResetShared();
    EXPECT_EQ(SettingsStore::Shared().GetString("uid"), "abc");
    SettingsStore::ResetShared();
    Folders::ResetToDefaults();
}

TEST(SettingsStore, TheSharedStoreOpenedAheadIsTheFilesAndSaysWhatItsOpeningFoundWhenFirstUsed)
{
    TempDir dir;
    const std::string data = (dir / "data").string();
    // WriteBytes creates no folders, so the data folder has to exist before the HTML page is put
    // in the store's place.
    std::filesystem::create_directories(data);
    Folders::SetPersistentDataPath(data);
    const std::string html = "<!DOCTYPE html><html><body>Fatal error</body></html>";
    WriteBytes(data + "/settings.sqlite", std::vector<char>(html.begin(), html.end()));
    SettingsStore::ResetShared();
    {
        QuietLog log;
        SettingsStore::OpenSharedAhead();
        EXPECT_FALSE(log.Contains("is damaged")) << "what the opening thread found waits for the first use";
        SettingsStore::Shared().SetString("uid", "abc");
        // Exactly one message, and only after the first Shared() call: the finding is held back
        // until then, neither lost nor repeated.
        EXPECT_EQ(log.Count("io: settings store \"" + data + "/settings.sqlite\" is damaged"), 1);
        EXPECT_TRUE(std::filesystem::exists(data + "/settings.sqlite.corrupt"));
    }
    SettingsStore::ResetShared();
    SettingsStore::OpenSharedAhead();
    EXPECT_EQ(SettingsStore::Shared().GetString("uid"), "abc");

    // Opened ahead for a data folder that changes before the first use: the new folder's store is the one.
    SettingsStore::ResetShared();
    SettingsStore::OpenSharedAhead();
    const std::string other = (dir / "other").string();
    // The path changes between opening ahead and first use. The store opened for the old folder,
    // which holds "uid", must be passed over, so the new one may not have that key.
    Folders::SetPersistentDataPath(other);
    EXPECT_EQ(SettingsStore::Shared().Path(), other + "/settings.sqlite");
    EXPECT_FALSE(SettingsStore::Shared().HasKey("uid"));
    SettingsStore::ResetShared();
    Folders::ResetToDefaults();
}
