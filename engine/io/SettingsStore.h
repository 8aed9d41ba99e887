#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

// The persistent key-value settings: strings and integers under text keys, in
// one SQLite database file. Reads come from a copy loaded at Open; every Set and
// Delete is committed at once, so a killed process loses at most the write under
// way. A key holds a string or an integer; asking for the other kind answers the
// default. When the database cannot be opened the store still answers from
// memory for the rest of the run (the failure is logged once).
class SettingsStore {
public:
    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Creates the file, its folder and its table when missing. A file that is not a
    // sound database, or that cannot take a write (opened read-only, a format or a
    // table this store does not write), is moved aside to path + ".corrupt" and a
    // fresh store begins; what a read-only file could still answer moves into it.
    // A missing or empty file is logged as a reset of every setting.
    bool Open(std::string path);
    void Close();   // forgets the values too; they are safe in the file
    bool IsOpen() const { return m_db != nullptr; }
    const std::string& Path() const { return m_path; }

    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    bool HasKey(std::string_view key) const;
    // False when the value could not be stored; it still holds in memory until Close.
    // A write that finds the file damaged or unwritable moves it aside like Open
    // does, and every value held goes into a fresh file.
    bool SetString(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, int value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // The game's store: Folders::PersistentDataPath() + "/settings.sqlite", opened on first use.
    static SettingsStore& Shared();
    // Opens the shared store on a thread of its own, ahead of its first use
    // (while the platform starts); the first Shared() takes it, with what the
    // opening logged, if the data folder is still the same.
    static void OpenSharedAhead();
    // Closes the shared store; the next Shared() opens it again (tests, a changed data folder).
    static void ResetShared();
private:
    using Value = std::variant<int, std::string>;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    enum class OpenOutcome { Opened, Damaged, Unwritable, Failed };
    struct OpenResult { OpenOutcome outcome = OpenOutcome::Failed; std::string reason; };

    OpenResult OpenDatabase();
    void CloseDatabase();
    bool MoveUnusableFileAside();
    // After a write failed on a file that cannot take writes any more.
    bool StartAfresh(const std::string& reason);
    // Every value held into the open (fresh) file; closes it and logs when that fails.
    bool WriteAll();
    bool Store(std::string_view key, const Value& value);
    bool Run(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    const Value* Find(std::string_view key) const;

    std::string m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> m_values;
};
