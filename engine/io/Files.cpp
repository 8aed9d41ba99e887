/*
 * Reads, replaces, lists and deletes files, reporting failures through the log and the return
 * value. Operations on a file first wait for background work and pending replaces on it, so they
 * do not meet it half changed. Reading builds up in layers, from bytes to text to lines. Writing
 * goes through ReplaceAtomically, which fills a temporary file beside the target and renames it
 * into place, so a failure before the rename leaves the old content. Its last steps may be handed
 * to PendingReplaces, in which case their outcome is not in the return value.
 */
#include "engine/io/Files.h"

#include "engine/core/Log.h"
#include "engine/io/FileWork.h"
#include "engine/io/PendingReplaces.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

namespace {
constexpr std::size_t ReadChunkBytes = 64 * 1024;
constexpr const char* InjectedFailure = "failure injected by a test";

// Armed by a test on the main thread, taken by whichever thread replaces next.
std::atomic<FailPoint> s_failNextReplaceAt{FailPoint::None};

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// The text before the last slash: "/data/a.txt" gives "/data", "/a.txt" gives "/", and a bare
// "a.txt" gives the current folder ".".
std::string ParentFolder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // An empty folder adds no slash, which would turn a relative name into one at the root.
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Takes the armed failure, so a hook fires for exactly one replace.
FailPoint TakeFailPoint() { return s_failNextReplaceAt.exchange(FailPoint::None); }

// A file is touched only once what is under way on it is done: the work of
// the file thread and the last steps of a replace.
void WaitForWorkOn(const std::string& path)
{
    // File work comes first because a job may itself replace the file and leave a pending finish
    // behind, which the second wait then catches.
    FileWork::WaitFor(path);
    PendingReplaces::WaitFor(path);
}

void WaitForAllWorkIn(const std::string& folder)
{
    FileWork::WaitForAllIn(folder);
    PendingReplaces::WaitForAllIn(folder);
}

void WaitForAllWork()
{
    FileWork::WaitForAll();
    PendingReplaces::WaitForAll();
}

// Repeats until all bytes are taken, since write may accept only part: if 4 of 10 bytes go
// through, the next call offers the remaining 6. On false, errno still tells the caller why.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // offered again.
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The steps of a replace after its bytes are written: the flush of the
// temporary file (when synced), its rename over the target and the flush of
// the folder, which makes the rename itself survive a power cut. The new
// content is in place once renamed, so a failed folder flush is only a warning.
ReplaceOutcome FinishReplace(int fd, const std::string& tempPath, const std::string& path, bool synced, bool failRename)
{
    const std::string keptNote = "; " + Quoted(path) + " keeps its previous content";
    auto abandon = [&](const std::string& step, const std::string& reason) {
        ::unlink(tempPath.c_str());
        return ReplaceOutcome{true, "io: " + step + " of " + Quoted(tempPath) + " failed (" + reason + ")" + keptNote};
    };
    // The content must reach the disk before the rename does, or a power cut could leave the new
    // name on an incomplete file.
    if (synced && ::fsync(fd) != 0) {
        // Kept because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        return abandon("flush", ErrnoText(error));
    }
    // Closing can report a late write error, so it is checked before the old content is given up.
    // The descriptor is not closed again on failure.
    if (::close(fd) != 0) return abandon("close", ErrnoText(errno));
    // Rename swaps the file in one step: a reader opening path gets either the whole old content
    // or the whole new one.
    if (failRename || ::rename(tempPath.c_str(), path.c_str()) != 0) {
        const std::string reason = failRename ? InjectedFailure : ErrnoText(errno);
        ::unlink(tempPath.c_str());
        return {true, "io: rename of " + Quoted(tempPath) + " to " + Quoted(path) + " failed (" + reason + ")" + keptNote};
    }
    if (!synced) return {};
    const std::string folder = ParentFolder(path);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ReplaceOutcome outcome;
    if (folderFd < 0 || ::fsync(folderFd) != 0)
        outcome = {false, "io: sync of folder " + Quoted(folder) + " failed (" + ErrnoText(errno) + "); a power cut may undo the last save"};
    if (folderFd >= 0) ::close(folderFd);
    return outcome;
}

std::string WithoutByteOrderMark(std::string text)
{
    // The UTF-8 byte order mark is three bytes long and would otherwise become part of the first
    // line or value.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}
}  // namespace

bool Files::Exists(const std::string& path)
{
    WaitForWorkOn(path);
    struct stat info {};
    // Anything that is not a folder counts, pipes and devices included. stat follows links, so a
    // link whose target is gone does not exist here.
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool Files::DirectoryExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Files::CreateDirectory(const std::string& path)
{
    if (path.empty()) {
        Log::Error("io: cannot create a folder with an empty path");
        return false;
    }
    std::error_code error;
    // Creates missing parents too, and a folder that is already there is no error, so repeated
    // calls succeed.
    std::filesystem::create_directories(path, error);
    if (error) {
        Log::Error("io: cannot create folder " + Quoted(path) + " (" + error.message() + ")");
        return false;
    }
    if (!DirectoryExists(path)) {
        Log::Error("io: cannot create folder " + Quoted(path) + " (a file of that name is in the way)");
        return false;
    }
    return true;
}

// Gives the whole content or nothing, never a part. An empty file gives an empty vector, which
// callers must tell apart from nullopt.
std::optional<std::vector<std::uint8_t>> Files::ReadAllBytes(const std::string& path, std::size_t maxBytes)
{
    WaitForWorkOn(path);
    // Non-blocking, so that opening a pipe does not wait for a writer before it can be refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        Log::Error("io: cannot read " + Quoted(path) + " (" + ErrnoText(errno) + "); nothing is loaded");
        return std::nullopt;
    }
    struct stat info {};
    // Asked of the open descriptor rather than the path, so the file checked is the one that is
    // read even if the path is replaced meanwhile. If fstat fails, info stays zeroed and the
    // message says it is not a regular file.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool isFolder = S_ISDIR(info.st_mode);
        ::close(fd);
        Log::Error("io: cannot read " + Quoted(path) + (isFolder ? " (it is a folder)" : " (it is not a regular file)") +
                   "; nothing is loaded");
        return std::nullopt;
    }
    const auto refuseTooLarge = [&](const std::string& size) {
        ::close(fd);
        Log::Error("io: " + Quoted(path) + " is " + size + ", over the limit of " + std::to_string(maxBytes) +
                   " bytes for it; nothing is loaded");
        return std::nullopt;
    };
    // A file already known to be over the limit is refused before any buffer is allocated. A size
    // equal to maxBytes is accepted.
    if (info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return refuseTooLarge(std::to_string(info.st_size) + " bytes");

    std::vector<std::uint8_t> bytes;
    try {
        // The size from fstat is only a hint: files under /proc report 0, and a file may grow meanwhile.
        // One byte more than it says, so the read that finds the end needs no bigger buffer.
        bytes.resize(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : ReadChunkBytes);
        std::size_t used = 0;
        for (;;) {
            // For a 100 byte file the buffer holds 101: the first read can bring 100, and the next
            // asks for 1, gets 0 and ends the loop. The buffer grows only when full, so read is
            // not asked for 0 bytes, which would look like the end.
            if (used == bytes.size()) bytes.resize(used + ReadChunkBytes);
            const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
            if (got < 0) {
                if (errno == EINTR) continue;
                const int readError = errno;
                ::close(fd);
                Log::Error("io: read of " + Quoted(path) + " failed (" + ErrnoText(readError) + "); nothing is loaded");
                return std::nullopt;
            }
            if (got == 0) break;
            used += static_cast<std::size_t>(got);
            // Checked again while reading, since the reported size may be 0 or out of date. This
            // also bounds the memory used for a file that keeps growing.
            if (used > maxBytes) return refuseTooLarge("growing past " + std::to_string(used) + " bytes");
        }
        // Cuts off the unused tail of the buffer.
        bytes.resize(used);
    } catch (const std::bad_alloc&) {
        ::close(fd);
        Log::Error("io: " + Quoted(path) + " is too large to read (" + std::to_string(info.st_size) + " bytes); nothing is loaded");
        return std::nullopt;
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> Files::ReadAllText(const std::string& path, std::size_t maxBytes)
{
    std::optional<std::vector<std::uint8_t>> bytes = ReadAllBytes(path, maxBytes);
    if (!bytes) return std::nullopt;
    return WithoutByteOrderMark(std::string(bytes->begin(), bytes->end()));
}

std::optional<std::vector<std::string>> Files::ReadAllLines(const std::string& path, std::size_t maxBytes)
{
    std::optional<std::string> text = ReadAllText(path, maxBytes);
    if (!text) return std::nullopt;
    return SplitLines(*text);
}

// Accepts \n, \r\n and a lone \r as line ends. "a\r\nb\n\nc" gives "a", "b", "" and "c"; a line
// end at the very end adds no empty line, and empty text gives no lines.
std::vector<std::string> Files::SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // Skips the second half of a \r\n pair, which would otherwise count as an empty line.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

bool Files::ReplaceAtomically(const std::string& path, std::span<const std::uint8_t> bytes, FileDurability durability)
{
    // The temporary file may still be in the hands of the last replace of path.
    WaitForWorkOn(path);
    // Taken before the file is opened, so an armed failure is used up by this replace whichever
    // step it names.
    const FailPoint failAt = TakeFailPoint();
    // The temporary file sits in the target's folder because rename works only within one file
    // system.
    const std::string tempPath = path + ".tmp";
    const std::string keptNote = "; " + Quoted(path) + " keeps its previous content";

    // A temporary file left by a crash may be read-only; it is ours to replace.
    ::unlink(tempPath.c_str());
    const int fd = failAt == FailPoint::Open ? -1 : ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        Log::Error("io: cannot create " + Quoted(tempPath) + " (" + (failAt == FailPoint::Open ? InjectedFailure : ErrnoText(errno)) + ")" + keptNote);
        return false;
    }
    // For failures while this method still owns the descriptor; FinishReplace does its own closing
    // and removal.
    auto abandon = [&](const std::string& step, const std::string& reason) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        Log::Error("io: " + step + " of " + Quoted(tempPath) + " failed (" + reason + ")" + keptNote);
        return false;
    };

    if (failAt == FailPoint::Write) {
        // Leaves a half-written temporary file, 50 bytes of 100, as a write that stops midway
        // would.
        WriteAll(fd, bytes.data(), bytes.size() / 2);
        return abandon("write", InjectedFailure);
    }
    if (!WriteAll(fd, bytes.data(), bytes.size())) return abandon("write", ErrnoText(errno));
    if (failAt == FailPoint::Flush) return abandon("flush", InjectedFailure);
    const bool synced = durability == FileDurability::Synced;
    // An armed failure keeps the last steps on this thread, so that a rename failure shows in the
    // return value.
    if (synced && PendingReplaces::Enabled() && failAt == FailPoint::None) {
        // The descriptor passes to the queued step, which closes it; nothing here may use it
        // afterwards. The paths are copied because the caller's strings may be gone by then.
        PendingReplaces::Finish(path, [fd, tempPath, path] { return FinishReplace(fd, tempPath, path, true, false); });
        return true;
    }
    const ReplaceOutcome outcome = FinishReplace(fd, tempPath, path, synced, failAt == FailPoint::Rename);
    if (outcome.error)
        Log::Error(outcome.message);
    else if (!outcome.message.empty())
        Log::Warning(outcome.message);
    // A failed folder flush is logged as a warning but still counts as success, because the new
    // content is already in place.
    return !outcome.error;
}

bool Files::ReplaceAtomically(const std::string& path, std::string_view text, FileDurability durability)
{
    return ReplaceAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), durability);
}

bool Files::Copy(const std::string& from, const std::string& to)
{
    // The source is read completely before the target is touched, so a failed read costs the
    // target nothing. Only the content is copied, not permissions or times.
    std::optional<std::vector<std::uint8_t>> bytes = ReadAllBytes(from);
    if (!bytes) {
        Log::Error("io: copy of " + Quoted(from) + " to " + Quoted(to) + " abandoned; the target is untouched");
        return false;
    }
    return ReplaceAtomically(to, std::span<const std::uint8_t>(*bytes));
}

// Answers whether the path is gone afterwards, so a file that was never there counts as success.
bool Files::Delete(const std::string& path)
{
    WaitForWorkOn(path);
    struct stat info {};
    // lstat looks at a link itself, so a link to a folder is removed as a link and its target
    // stays.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        Log::Error("io: cannot delete " + Quoted(path) + " (" + ErrnoText(errno) + "); it stays");
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        Log::Error("io: cannot delete " + Quoted(path) + " (it is a folder); it stays");
        return false;
    }
    // ENOENT here means something else removed the file after the check above, which is the wanted
    // result.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        Log::Error("io: cannot delete " + Quoted(path) + " (" + ErrnoText(errno) + "); it stays");
        return false;
    }
    return true;
}

// Compares whole path steps, not text: "/data/cache/a/b.png" is inside "/data/cache", but
// "/data/cache2/b.png" is not. Dots such as ".." are resolved in the text alone, without following
// links.
bool Files::IsInFolder(const std::string& path, const std::string& folder)
{
    if (path.empty() || folder.empty()) return false;
    std::error_code pathError, folderError;
    const std::filesystem::path inside = std::filesystem::absolute(path, pathError).lexically_normal();
    const std::filesystem::path of = std::filesystem::absolute(folder, folderError).lexically_normal();
    if (pathError || folderError) return true;   // not known: counted as inside, so whoever asks still waits
    auto step = inside.begin();
    for (const std::filesystem::path& folderStep : of) {
        if (folderStep.empty()) continue;   // the folder's trailing slash
        if (step == inside.end() || *step != folderStep) return false;
        ++step;
    }
    // The folder itself is not inside itself, with or without a trailing slash; at least one named
    // step must be left over.
    return step != inside.end() && !step->empty();
}

// Lists regular files directly in the folder, not in subfolders, each with the folder in front of
// its name.
std::vector<std::string> Files::ListFiles(const std::string& folder)
{
    WaitForAllWorkIn(folder);   // no temporary file of a save or a cache file in the listing
    std::vector<std::string> paths;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        // A separate error code, so an entry whose type cannot be read is skipped without ending
        // the listing.
        std::error_code typeError;
        if (it->is_regular_file(typeError)) paths.push_back(JoinPath(folder, it->path().filename().string()));
    }
    if (error) {
        Log::Error("io: cannot list folder " + Quoted(folder) + " (" + error.message() + "); no files are listed");
        // An error midway drops what was found so far, so a partial list is not mistaken for a
        // full one.
        return {};
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::optional<std::chrono::system_clock::time_point> Files::LastWriteTime(const std::string& path)
{
    WaitForWorkOn(path);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        Log::Error("io: cannot read the write time of " + Quoted(path) + " (" + ErrnoText(errno) + ")");
        return std::nullopt;
    }
    const auto sinceEpoch = std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    // The cast drops whatever is finer than the system clock's own tick.
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
}

bool Files::ClearReadOnly(const std::string& path)
{
    WaitForWorkOn(path);
    struct stat info {};
    // Adds the owner's write bit and keeps the other permissions: 0444 becomes 0644. The mask
    // strips the file type bits that st_mode also carries.
    if (::stat(path.c_str(), &info) != 0 || ::chmod(path.c_str(), (info.st_mode & 07777) | S_IWUSR) != 0) {
        const int error = errno;
        Log::Error("io: cannot make " + Quoted(path) + " writable (" + ErrnoText(error) + "); it stays as it was");
        return false;
    }
    return true;
}

// Removes everything in the folder, subfolders included, but leaves the folder itself.
bool Files::DeleteFolderContents(const std::string& folder)
{
    WaitForAllWork();
    // The folder comes from settings and options: never empty the whole disk by mistake.
    if (folder.empty() || folder == "/") {
        Log::Error("io: refusing to empty folder " + Quoted(folder) + "; nothing is deleted");
        return false;
    }
    // Collected first: removing entries while a listing is still being read may skip some.
    std::vector<std::filesystem::path> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) entries.push_back(it->path());
    if (error) {
        Log::Error("io: cannot empty folder " + Quoted(folder) + " (" + error.message() + ")");
        return false;
    }
    bool allGone = true;
    for (const std::filesystem::path& entry : entries) {
        std::error_code removeError;
        // One entry that cannot be removed does not stop the others; the result is then false.
        // remove_all deletes a link without following it.
        std::filesystem::remove_all(entry, removeError);
        if (removeError) {
            Log::Error("io: cannot delete " + Quoted(entry.string()) + " (" + removeError.message() + "); it stays");
            allGone = false;
        }
    }
    return allGone;
}

// Arms one failure for the next replace, on whichever path it comes; a second call before then
// overwrites the first, and None disarms it.
void Files::FailNextReplaceAt(FailPoint step) { s_failNextReplaceAt.store(step); }
