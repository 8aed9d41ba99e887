/*
 * Sends each line into the current thread's LogHold or, when there is none, to stderr and then to
 * the listeners. Holds on one thread nest, linked through m_outer, and the innermost takes the
 * lines. LogCapture is an ordinary listener, so it sees a held line only once that line is written
 * again outside a hold.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <vector>

namespace {
struct Entry { int id; Log::Listener listener; };
std::vector<Entry>& Listeners() { static std::vector<Entry> listeners; return listeners; }
int s_nextId = 1;
bool s_echo = true;
LogLevel s_consoleLevel = LogLevel::Debug;
thread_local LogHold* t_hold = nullptr;
}  // namespace

const char* Log::LevelTag(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "debug: ";
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    case LogLevel::Exception: return "exception: ";
    }
    return "";
}

void Log::Debug(const std::string& message) { Write(LogLevel::Debug, message); }
void Log::Info(const std::string& message) { Write(LogLevel::Info, message); }
void Log::Warning(const std::string& message) { Write(LogLevel::Warning, message); }
void Log::Error(const std::string& message) { Write(LogLevel::Error, message); }
void Log::Exception(const std::string& message) { Write(LogLevel::Exception, message); }

void Log::Write(LogLevel level, const std::string& message)
{
    if (t_hold) {
        t_hold->m_lines.emplace_back(level, message);
        return;
    }
    if (s_echo && level >= s_consoleLevel) std::fprintf(stderr, "%s%s\n", LevelTag(level), message.c_str());
    // Copy: a listener may add or remove listeners while it runs.
    const std::vector<Entry> snapshot = Listeners();
    // A listener removed during this loop still gets this line; one added waits for the next.
    for (const Entry& entry : snapshot) entry.listener(level, message);
}

void Log::WriteAll(const Lines& lines)
{
    // Goes through Write, so a hold on the calling thread would collect these lines again.
    for (const auto& [level, message] : lines) Write(level, message);
}

int Log::AddListener(Listener listener)
{
    // Ids count up and are not positions, so removing one listener leaves the others' ids valid.
    const int id = s_nextId++;
    Listeners().push_back({id, std::move(listener)});
    return id;
}

void Log::RemoveListener(int id)
{
    auto& listeners = Listeners();
    std::erase_if(listeners, [id](const Entry& e) { return e.id == id; });
}

void Log::SetEcho(bool echo) { s_echo = echo; }

void Log::SetConsoleLevel(LogLevel level) { s_consoleLevel = level; }

LogLevel Log::ConsoleLevel() { return s_consoleLevel; }

LogHold::LogHold() : m_outer(t_hold) { t_hold = this; }

// Holds must end in reverse order of creation, on their own thread. Lines not taken by now are
// dropped.
LogHold::~LogHold() { t_hold = m_outer; }

LogCapture::LogCapture()
{
    // The listener keeps this object's address, so the destructor has to remove it.
    m_id = Log::AddListener([this](LogLevel level, const std::string& line) { m_lines.emplace_back(level, line); });
}

LogCapture::~LogCapture() { Log::RemoveListener(m_id); }

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line containing the fragment twice adds one.
int LogCapture::Count(const std::string& fragment) const
{
    int count = 0;
    for (const auto& line : m_lines)
        if (line.second.find(fragment) != std::string::npos) ++count;
    return count;
}
