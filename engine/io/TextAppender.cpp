/*
 * Appends text to a regular file through a raw POSIX descriptor, where m_fd at -1 means closed.
 * Open checks what it opened and, on request, cuts an unended last line before a new write can
 * follow it. Write and WriteLine both go through WriteAll, which repeats the system call until the
 * whole text is taken. Failed writes and closes meet in LogWriteFailure, which sets the flag that
 * Flush reports and clears.
 */
#include "engine/io/TextAppender.h"

#include "engine/core/Log.h"
#include "engine/io/PendingReplaces.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

namespace {
constexpr std::size_t ScanChunkBytes = 4096;

std::string ErrnoText(int error) { return std::generic_category().message(error); }
}  // namespace

TextAppender::~TextAppender() { Close(); }

// The source is left with -1, so its destructor closes nothing and the descriptor keeps one owner.
TextAppender::TextAppender(TextAppender&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_path(std::move(other.m_path)),
      m_writeFailed(std::exchange(other.m_writeFailed, false)),
      m_hasLoggedFailure(std::exchange(other.m_hasLoggedFailure, false))
{
}

TextAppender& TextAppender::operator=(TextAppender&& other) noexcept
{
    // Moving onto itself would otherwise close the very file it is meant to keep.
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
        m_writeFailed = std::exchange(other.m_writeFailed, false);
        m_hasLoggedFailure = std::exchange(other.m_hasLoggedFailure, false);
    }
    return *this;
}

bool TextAppender::Open(const std::string& path, PartialLine partialLine)
{
    Close();
    PendingReplaces::WaitFor(path);
    m_path = path;
    m_writeFailed = false;
    m_hasLoggedFailure = false;
    // Read access too: cutting a partial line needs to find the last line end.
    // Non-blocking, so that a pipe is refused instead of waited on.
    m_fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (m_fd < 0) {
        Log::Error("io: cannot open \"" + path + "\" for appending (" + ErrnoText(errno) + "); nothing will be written to it");
        return false;
    }
    // A pipe would block the game once its buffer is full; a device is no log.
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        Log::Error("io: cannot open \"" + path + "\" for appending (it is not a regular file); nothing will be written to it");
        return false;
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    if (partialLine == PartialLine::Cut) CutPartialLastLine();
    return true;
}

// Keeps the bytes up to the last LF or CR. With "ab", LF, "cd", 5 bytes in all, the scan stops at
// i = 3, keep becomes 3 and 2 bytes go. With no line end in the file keep stays 0 and the whole
// content is cut. A failure here does not make Open fail.
void TextAppender::CutPartialLastLine()
{
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || info.st_size <= 0) return;
    const off_t size = info.st_size;
    // Backwards from the end, a chunk at a time: logs are long, a cut line is short.
    std::vector<char> chunk(ScanChunkBytes);
    off_t end = size;
    off_t keep = 0;   // bytes up to and including the last line end
    bool found = false;
    while (end > 0 && !found) {
        // A file of 10000 bytes is read as 5904 to 10000, then 1808 to 5904, then 0 to 1808.
        const off_t start = end > static_cast<off_t>(ScanChunkBytes) ? end - static_cast<off_t>(ScanChunkBytes) : 0;
        const ssize_t got = ::pread(m_fd, chunk.data(), static_cast<std::size_t>(end - start), start);
        // A short read counts as a failure too, since the rest of the chunk would not hold bytes
        // of this range.
        if (got != end - start) {
            Log::Warning("io: cannot read the end of \"" + m_path + "\"; a cut last line, if any, stays");
            return;
        }
        for (off_t i = end - start; i > 0; --i) {
            const char c = chunk[static_cast<std::size_t>(i - 1)];
            if (c != '\n' && c != '\r') continue;   // files from elsewhere may end lines with CR
            keep = start + i;
            found = true;
            break;
        }
        if (keep == size) return;   // the last line has its end
        end = start;
    }
    if (::ftruncate(m_fd, keep) != 0) {
        Log::Warning("io: cannot cut the unended last line of \"" + m_path + "\" (" + ErrnoText(errno) +
                     "); the next line is glued to it");
        return;
    }
    Log::Warning("io: \"" + m_path + "\" ended in a cut line of " + std::to_string(size - keep) +
                 " bytes (a write cut off); it is removed and the file keeps its whole lines");
}

bool TextAppender::WriteAll(std::string_view bytes)
{
    if (m_fd < 0) return false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal came before any byte was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            LogWriteFailure("write", errno);
            return false;
        }
        // The system may take fewer bytes than asked: after 6 of 10 the loop goes on with the last
        // 4.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool TextAppender::Write(std::string_view text)
{
    if (m_fd < 0) return false;
    return text.empty() || WriteAll(text);
}

bool TextAppender::WriteLine(std::string_view line)
{
    if (m_fd < 0) return false;
    std::string whole;
    whole.reserve(line.size() + 1);
    whole.append(line);
    whole.push_back('\n');
    return WriteAll(whole);
}

bool TextAppender::Flush()
{
    if (m_fd < 0) return false;
    // Reading the flag clears it, so a failure is reported by one Flush only.
    return !std::exchange(m_writeFailed, false);
}

void TextAppender::Close()
{
    if (m_fd < 0) return;
    if (::close(m_fd) != 0) LogWriteFailure("close", errno);
    // Given up even when close fails, because the number may already belong to another file.
    m_fd = -1;
}

void TextAppender::LogWriteFailure(const char* step, int error)
{
    // Set ahead of the early return, so Flush learns of failures that are no longer logged.
    m_writeFailed = true;
    if (m_hasLoggedFailure) return;
    m_hasLoggedFailure = true;
    Log::Error("io: " + std::string(step) + " of \"" + m_path + "\" failed (" + ErrnoText(error) +
               "); the lines being written may be lost");
}
