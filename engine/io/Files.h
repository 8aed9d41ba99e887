#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A step of Files::ReplaceAtomically, for tests that make one of them fail.
enum class FailPoint { None, Open, Write, Flush, Rename };

// What a replaced file must survive. Synced: a power cut (the user's saves;
// flushed to the disk before the rename, off the main thread when
// PendingReplaces is on). Cache: only a crash of the game (files that can be
// fetched again); replaced atomically with no flush at all.
enum class FileDurability { Synced, Cache };

// File and folder operations on paths as the game builds them. Every failure is
// logged once ("io: ...") with the path, and answered as false or empty; nothing throws.
// An operation on a path first waits for what the file thread (FileWork) and a
// pending replace are doing with it; a listing waits for what is under way
// inside its folder (a replace's temporary file lies beside its target).
class Files {
public:
    static bool Exists(const std::string& path);            // a file, not a folder, is there
    static bool DirectoryExists(const std::string& path);
    static bool CreateDirectory(const std::string& path);   // with its parents; a folder already there is success

    // Far above any file the game reads; readers of stored files pass a bound fitting their kind.
    static constexpr std::size_t DefaultMaxReadBytes = std::size_t{256} << 20;

    // Reads a regular file whole. Anything else (a folder, a device, a pipe, a
    // link to one of those) is refused at once, and so is a file larger than
    // maxBytes, before or while it is read.
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path, std::size_t maxBytes = DefaultMaxReadBytes);
    // Text is UTF-8; a leading byte-order mark is dropped.
    static std::optional<std::string> ReadAllText(const std::string& path, std::size_t maxBytes = DefaultMaxReadBytes);
    // Lines end with LF, CRLF or a lone CR; a final line end makes no empty last line.
    static std::optional<std::vector<std::string>> ReadAllLines(const std::string& path, std::size_t maxBytes = DefaultMaxReadBytes);
    // The same splitting for text already in memory.
    static std::vector<std::string> SplitLines(std::string_view text);

    // Writes "<path>.tmp", flushes it to the disk and renames it over path, so the
    // file always holds either its previous content or the new one. On a failure
    // the previous file stays whole and the temporary file is removed. The folder must exist.
    static bool ReplaceAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                  FileDurability durability = FileDurability::Synced);
    static bool ReplaceAtomically(const std::string& path, std::string_view text, FileDurability durability = FileDurability::Synced);
    // Atomic at the target like ReplaceAtomically (and failed by the same test hook).
    static bool Copy(const std::string& from, const std::string& to);

    // A file that is not there counts as deleted: true, nothing logged. A folder is refused.
    static bool Delete(const std::string& path);
    // Full paths of the regular files directly in folder, sorted; empty when the folder cannot be read.
    static std::vector<std::string> ListFiles(const std::string& folder);
    // Whether path names something inside folder, at any depth, as written ("a/b/c" is in "a/b" and "a/b/", not in "a/bc");
    // "." and ".." steps and doubled slashes are read as a file system reads them, a relative path from the working folder.
    static bool IsInFolder(const std::string& path, const std::string& folder);
    static std::optional<std::chrono::system_clock::time_point> LastWriteTime(const std::string& path);
    // Gives the owner write permission, keeping the other permission bits.
    static bool ClearReadOnly(const std::string& path);
    // Removes every file and subfolder inside folder and keeps the folder itself.
    // Keeps going past a file it cannot remove, and answers false at the end.
    static bool DeleteFolderContents(const std::string& folder);

    // Test hook: the next ReplaceAtomically fails at the given step as if the
    // system had refused it there (Write leaves a half-written temporary file to clean up).
    static void FailNextReplaceAt(FailPoint step);
};
