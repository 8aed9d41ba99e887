/*
 * Appends each log message to a file as one stamped line, fed by a listener registered with Log
 * once the file is open. Write holds the mutex while it builds a line, moves a full file aside,
 * writes and flushes. Open and Rotate take no lock of their own: they run in the constructor
 * before the listener exists, or inside Write. A null m_file means there is nowhere to write.
 */
#include "engine/io/LogFile.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {
// "2026-12-27 13:49:03.125 " in local time.
std::string TimeStamp()
{
    using namespace std::chrono;
    const system_clock::time_point now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    char withMillis[40];
    std::snprintf(withMillis, sizeof withMillis, "%.*s.%03d ", static_cast<int>(length), text, static_cast<int>(millis));
    return withMillis;
}
}  // namespace

LogFile::LogFile(std::string path, std::uintmax_t capBytes) : m_path(std::move(path)), m_capBytes(capBytes)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(m_path, error);
    // A file left at its cap by the last run moves aside before this run writes.
    if (!error && size >= m_capBytes) Rotate();
    if (!m_file && !Open()) {
        Log::Warning("io: the log file \"" + m_path + "\" cannot be opened; the log goes to the console only");
        return;
    }
    m_listener = Log::AddListener([this](LogLevel level, const std::string& message) { Write(level, message); });
}

LogFile::~LogFile()
{
    // The listener captures this, so it is removed before the file closes.
    if (m_listener) Log::RemoveListener(m_listener);
    if (m_file) std::fclose(m_file);
}

bool LogFile::Open()
{
    m_file = std::fopen(m_path.c_str(), "ae");
    if (!m_file) return false;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(m_path, error);
    // Append mode keeps the old content, so counting starts from the size on disk.
    m_bytes = error ? 0 : size;
    return true;
}

void LogFile::Rotate()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    std::error_code error;
    std::filesystem::rename(m_path, m_path + ".1", error);
    if (error) std::filesystem::remove(m_path, error);   // never let the file grow past its cap
    Open();
}

void LogFile::Write(LogLevel level, const std::string& message)
{
    const std::lock_guard lock(m_mutex);
    if (!m_file) return;
    const std::string line = TimeStamp() + Log::LevelTag(level) + message + "\n";
    // An empty file takes even a line longer than the cap, as rotating would gain nothing. With a
    // cap of 100 and 90 bytes held, a 10-byte line stays and an 11-byte line rotates.
    if (m_bytes > 0 && m_bytes + line.size() > m_capBytes) {
        Rotate();
        if (!m_file) return;
    }
    // Failures here cannot be logged (this is the log); the line is lost.
    if (std::fwrite(line.data(), 1, line.size(), m_file) == line.size()) m_bytes += line.size();
    std::fflush(m_file);
}
