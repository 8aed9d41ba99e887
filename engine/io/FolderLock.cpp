#include "engine/io/FolderLock.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
long ReadProcessId(int fd)
{
    char text[32] = {};
    const ssize_t length = pread(fd, text, sizeof text - 1, 0);
    if (length <= 0) return 0;
    char* end = nullptr;
    const long id = std::strtol(text, &end, 10);
    return end != text && id > 0 ? id : 0;
}
}  // namespace

FolderLock::FolderLock(const std::string& folder, const std::string& fileName) : m_path(folder + "/" + fileName)
{
    // Close-on-exec: a program the game starts (a browser through xdg-open)
    // must not inherit the lock and keep it after the game has gone.
    m_fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        Log::Error("io: the lock file \"" + m_path + "\" cannot be opened (" + std::strerror(errno) + ")");
        return;
    }
    if (flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            m_state = State::InUse;
            m_holder = ReadProcessId(m_fd);
        } else {
            Log::Error("io: the lock file \"" + m_path + "\" cannot be locked (" + std::strerror(error) + ")");
        }
        close(m_fd);
        m_fd = -1;
        return;
    }
    m_state = State::Held;
    const std::string id = std::to_string(static_cast<long>(getpid())) + "\n";
    // The id only helps the message of a second copy; failing to write it changes nothing.
    [[maybe_unused]] const bool written =
        ftruncate(m_fd, 0) == 0 && pwrite(m_fd, id.data(), id.size(), 0) == static_cast<ssize_t>(id.size());
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0) close(m_fd);   // closing lets go of the lock
}
