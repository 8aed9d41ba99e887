#include "engine/io/SettingsStore.h"

#include "engine/core/Ahead.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>

namespace {
constexpr int BusyTimeoutMilliseconds = 2000;
constexpr const char* SharedFileName = "/settings.sqlite";
constexpr const char* CorruptSuffix = ".corrupt";

std::unique_ptr<SettingsStore> s_shared;
std::unique_ptr<Ahead<std::unique_ptr<SettingsStore>>> s_sharedAhead;

bool IsCorruption(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Failures that say this file can never take a write: opened read-only, refused as a
// format this SQLite does not write, a table of another shape, or something that is no
// file at all. Busy, locked, full and I/O failures are passing and leave the file alone.
bool IsUnwritable(int code)
{
    switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_ERROR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_FORMAT:
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
    case SQLITE_SCHEMA:
        return true;
    default:
        return false;
    }
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string ParentFolder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// An empty string_view may carry a null pointer, which SQLite would store as NULL.
void BindText(sqlite3_stmt* statement, int index, std::string_view text)
{
    sqlite3_bind_text(statement, index, text.data() != nullptr ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

int ClampToInt(sqlite3_int64 value)
{
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}
}  // namespace

SettingsStore::~SettingsStore() { Close(); }

bool SettingsStore::Open(std::string path)
{
    Close();
    m_path = std::move(path);
    const std::string folder = ParentFolder(m_path);
    if (!folder.empty() && !Files::DirectoryExists(folder) && !Files::CreateDirectory(folder)) {
        Log::Error("io: settings store " + Quoted(m_path) + " has no folder; settings last only until the game quits");
        return false;
    }

    // Nothing to read is a reset of every setting too (a first start, or a file lost or emptied);
    // a first start is no fault, an emptied file is.
    struct stat status {};
    if (::stat(m_path.c_str(), &status) != 0)
        Log::Info("io: settings store " + Quoted(m_path) + " does not exist; the settings start afresh");
    else if (S_ISREG(status.st_mode) && status.st_size == 0)
        Log::Warning("io: settings store " + Quoted(m_path) + " is empty; the settings start afresh");

    OpenResult result = OpenDatabase();
    if (result.outcome == OpenOutcome::Damaged || result.outcome == OpenOutcome::Unwritable) {
        const bool damaged = result.outcome == OpenOutcome::Damaged;
        // What a read-only file still answers moves into the fresh one, so the player keeps those settings.
        auto carried = damaged ? decltype(m_values){} : std::move(m_values);
        m_values.clear();
        Log::Error("io: settings store " + Quoted(m_path) + (damaged ? " is damaged (" : " cannot be written (") +
                   result.reason + "); it is kept as " + Quoted(m_path + CorruptSuffix) + " and the settings start afresh" +
                   (carried.empty() ? std::string() : " with the " + std::to_string(carried.size()) + " it could still read"));
        if (!MoveUnusableFileAside()) {
            m_values = std::move(carried);
            return false;
        }
        result = OpenDatabase();
        if (!carried.empty()) {
            m_values = std::move(carried);   // held in memory even when no fresh file opens
            if (result.outcome == OpenOutcome::Opened && !WriteAll()) return false;
        }
    }
    if (result.outcome != OpenOutcome::Opened) {
        Log::Error("io: settings store " + Quoted(m_path) + " cannot be opened (" + result.reason +
                   "); settings last only until the game quits");
        return false;
    }
    return true;
}

SettingsStore::OpenResult SettingsStore::OpenDatabase()
{
    struct stat status {};
    const bool existed = ::stat(m_path.c_str(), &status) == 0;
    // Only a file that is there can be moved aside; anything else is no fault of the file.
    auto outcomeOf = [existed](int code) {
        if (IsCorruption(code)) return OpenOutcome::Damaged;
        return existed && IsUnwritable(code) ? OpenOutcome::Unwritable : OpenOutcome::Failed;
    };

    const int openCode = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (openCode != SQLITE_OK) {
        OpenResult result{outcomeOf(openCode), m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(openCode)};
        CloseDatabase();
        return result;
    }
    sqlite3_busy_timeout(m_db, BusyTimeoutMilliseconds);

    // SQLite reads nothing at open, so damage shows up in the first statements.
    auto failed = [this, &outcomeOf](int code) {
        OpenResult result{outcomeOf(code), sqlite3_errmsg(m_db)};
        CloseDatabase();
        return result;
    };
    // WAL makes each commit atomic and a killed process loses nothing committed;
    // NORMAL skips the fsync per commit, which only a power cut could take back.
    for (const char* setup : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                              "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID"}) {
        const int code = sqlite3_exec(m_db, setup, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return failed(code);
    }

    // A damaged page elsewhere in the file would otherwise only fail a later write. The
    // full check, not the quick one: rows out of key order pass the quick check, and
    // the next write into such a table fails or damages it further. The store is small.
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(m_db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (code != SQLITE_OK) return failed(code);
    code = sqlite3_step(check);
    const unsigned char* verdict = code == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    const std::string checkResult = verdict != nullptr ? reinterpret_cast<const char*>(verdict) : "";
    sqlite3_finalize(check);
    if (code != SQLITE_ROW) return failed(code);
    if (checkResult != "ok") {
        CloseDatabase();
        return {OpenOutcome::Damaged, "integrity check: " + checkResult};
    }

    const struct { sqlite3_stmt** statement; const char* sql; } statements[] = {
        {&m_upsert, "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&m_delete, "DELETE FROM settings WHERE key = ?1"},
        {&m_deleteAll, "DELETE FROM settings"},
    };
    for (const auto& s : statements) {
        code = sqlite3_prepare_v3(m_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr);
        if (code != SQLITE_OK) return failed(code);
    }

    sqlite3_stmt* select = nullptr;
    code = sqlite3_prepare_v2(m_db, "SELECT key, value FROM settings", -1, &select, nullptr);
    if (code != SQLITE_OK) return failed(code);
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (key == nullptr) continue;
        std::string keyText(key, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            m_values.insert_or_assign(std::move(keyText), ClampToInt(sqlite3_column_int64(select, 1)));
            break;
        default: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            const std::size_t size = static_cast<std::size_t>(sqlite3_column_bytes(select, 1));
            m_values.insert_or_assign(std::move(keyText), std::string(text != nullptr ? text : "", size));
        }
        }
    }
    sqlite3_finalize(select);
    if (code != SQLITE_DONE) {
        m_values.clear();
        return failed(code);
    }

    // A file SQLite opened read-only answers every read and fails every write; so
    // would one whose format it reads but does not write. Find out now, with a
    // write that is taken back, rather than at each Set for the rest of the run.
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        CloseDatabase();
        return {existed ? OpenOutcome::Unwritable : OpenOutcome::Failed, "it opens read-only"};
    }
    for (const char* probe : {"SAVEPOINT write_probe",
                              "INSERT INTO settings (key, value) VALUES ('', NULL) ON CONFLICT (key) DO UPDATE SET value = value"}) {
        code = sqlite3_exec(m_db, probe, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) break;
    }
    const OpenResult probeResult{code == SQLITE_OK ? OpenOutcome::Opened : outcomeOf(code),
                                 code == SQLITE_OK ? "" : sqlite3_errmsg(m_db)};
    sqlite3_exec(m_db, "ROLLBACK TO write_probe; RELEASE write_probe", nullptr, nullptr, nullptr);
    if (probeResult.outcome != OpenOutcome::Opened) CloseDatabase();
    return probeResult;
}

bool SettingsStore::MoveUnusableFileAside()
{
    const std::string asidePath = m_path + CorruptSuffix;
    if (::rename(m_path.c_str(), asidePath.c_str()) != 0 && errno != ENOENT) {
        const int error = errno;
        if (::unlink(m_path.c_str()) != 0) {
            Log::Error("io: settings store " + Quoted(m_path) + " can be neither moved nor deleted (" +
                       std::generic_category().message(error) + "); settings last only until the game quits");
            return false;
        }
    }
    // Journal files of the damaged database would be replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) ::unlink((m_path + suffix).c_str());
    return true;
}

void SettingsStore::CloseDatabase()
{
    for (sqlite3_stmt** statement : {&m_upsert, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (m_db != nullptr) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SettingsStore::Close()
{
    CloseDatabase();
    m_values.clear();
    m_path.clear();
}

const SettingsStore::Value* SettingsStore::Find(std::string_view key) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const Value* value = Find(key);
    const std::string* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return text != nullptr ? *text : std::string(defaultValue);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const
{
    const Value* value = Find(key);
    const int* number = value != nullptr ? std::get_if<int>(value) : nullptr;
    return number != nullptr ? *number : defaultValue;
}

bool SettingsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

bool SettingsStore::SetString(std::string_view key, std::string_view value) { return Store(key, std::string(value)); }

bool SettingsStore::SetInt(std::string_view key, int value) { return Store(key, value); }

bool SettingsStore::Store(std::string_view key, const Value& value)
{
    if (const auto it = m_values.find(key); it != m_values.end()) it->second = value;
    else m_values.emplace(std::string(key), value);
    if (m_db == nullptr) return false;   // the failed open was logged
    BindText(m_upsert, 1, key);
    if (const int* number = std::get_if<int>(&value)) sqlite3_bind_int(m_upsert, 2, *number);
    else BindText(m_upsert, 2, std::get<std::string>(value));
    return Run(m_upsert, "write", key);
}

bool SettingsStore::DeleteKey(std::string_view key)
{
    if (const auto it = m_values.find(key); it != m_values.end()) m_values.erase(it);
    if (m_db == nullptr) return false;
    BindText(m_delete, 1, key);
    return Run(m_delete, "delete", key);
}

bool SettingsStore::DeleteAll()
{
    m_values.clear();
    if (m_db == nullptr) return false;
    return Run(m_deleteAll, "delete", "every key");
}

bool SettingsStore::Run(sqlite3_stmt* statement, std::string_view what, std::string_view key)
{
    const int code = sqlite3_step(statement);
    const std::string reason = code == SQLITE_DONE ? "" : sqlite3_errmsg(m_db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code == SQLITE_DONE) return true;
    // Damage that only a write runs into, or a file that stopped taking writes: the
    // settings held in memory, this change among them, go on in a fresh file.
    if (IsCorruption(code) || IsUnwritable(code)) return StartAfresh(reason);
    Log::Error("io: settings " + std::string(what) + " of " + Quoted(key) + " in " + Quoted(m_path) + " failed (" +
               reason + "); the change holds only until the game quits");
    return false;
}

bool SettingsStore::StartAfresh(const std::string& reason)
{
    Log::Error("io: settings store " + Quoted(m_path) + " cannot be written (" + reason + "); it is kept as " +
               Quoted(m_path + CorruptSuffix) + " and the settings go on in a fresh store");
    CloseDatabase();
    auto held = std::move(m_values);
    m_values.clear();
    const bool moved = MoveUnusableFileAside();
    const OpenResult result = moved ? OpenDatabase() : OpenResult{OpenOutcome::Failed, "it could not be moved aside"};
    m_values = std::move(held);
    if (result.outcome != OpenOutcome::Opened) {
        CloseDatabase();
        Log::Error("io: settings store " + Quoted(m_path) + " cannot be opened afresh (" + result.reason +
                   "); settings last only until the game quits");
        return false;
    }
    return WriteAll();
}

bool SettingsStore::WriteAll()
{
    // One transaction: the fresh file holds all of them or none.
    bool written = sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto it = m_values.begin(); written && it != m_values.end(); ++it) {
        BindText(m_upsert, 1, it->first);
        if (const int* number = std::get_if<int>(&it->second)) sqlite3_bind_int(m_upsert, 2, *number);
        else BindText(m_upsert, 2, std::get<std::string>(it->second));
        written = sqlite3_step(m_upsert) == SQLITE_DONE;
        sqlite3_reset(m_upsert);
        sqlite3_clear_bindings(m_upsert);
    }
    written = written && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!written) {
        const std::string reason = sqlite3_errmsg(m_db);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        CloseDatabase();
        Log::Error("io: the fresh settings store " + Quoted(m_path) + " does not take the settings either (" + reason +
                   "); settings last only until the game quits");
    }
    return written;
}

SettingsStore& SettingsStore::Shared()
{
    if (s_shared) return *s_shared;
    const std::string path = Folders::PersistentDataPath() + SharedFileName;
    if (s_sharedAhead) {
        std::unique_ptr<SettingsStore> opened = std::exchange(s_sharedAhead, nullptr)->Take();
        if (opened->Path() == path) s_shared = std::move(opened);
    }
    if (!s_shared) {
        s_shared = std::make_unique<SettingsStore>();
        s_shared->Open(path);
    }
    return *s_shared;
}

void SettingsStore::OpenSharedAhead()
{
    if (s_shared || s_sharedAhead) return;
    s_sharedAhead = std::make_unique<Ahead<std::unique_ptr<SettingsStore>>>([path = Folders::PersistentDataPath() + SharedFileName] {
        auto store = std::make_unique<SettingsStore>();
        store->Open(path);
        return store;
    });
}

void SettingsStore::ResetShared()
{
    s_sharedAhead.reset();
    s_shared.reset();
}
