#pragma once
#include "engine/core/Log.h"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

// Every line of the log, debug lines included, appended to a file with the
// time and level in front. When the file grows past its cap it becomes
// "<path>.1" (replacing an older one) and a fresh file starts, so the two
// together never hold much more than twice the cap. Lines are flushed as they
// are written: a crash keeps everything logged before it.
class LogFile {
public:
    static constexpr std::uintmax_t DefaultCapBytes = 1024 * 1024;

    // Starts listening to the log when the file opens; a file that cannot be
    // opened is said once on the log and nothing is written.
    explicit LogFile(std::string path, std::uintmax_t capBytes = DefaultCapBytes);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    const std::string& Path() const { return m_path; }

private:
    void Write(LogLevel level, const std::string& message);
    bool Open();
    void Rotate();

    std::string m_path;
    std::uintmax_t m_capBytes;
    std::FILE* m_file = nullptr;
    std::uintmax_t m_bytes = 0;   // in the current file
    int m_listener = 0;
    std::mutex m_mutex;           // a worker that logs must not interleave a line
};
