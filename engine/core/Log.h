#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Debug lines are diagnostics a developer reads; Info tells the story of a
// run; Warning marks a fallback taken; Error an operation lost.
enum class LogLevel { Debug, Info, Warning, Error, Exception };

// The platform log. Every line goes to each listener (the debug console, the
// log file and tests listen) and, from the console level up, to stderr.
// Listeners run on the main thread, in the order they were added; a listener
// may remove itself while it runs. Work on another thread logs into a LogHold,
// whose lines the main thread writes later.
class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Debug(const std::string& message);
    static void Info(const std::string& message);
    static void Warning(const std::string& message);
    static void Error(const std::string& message);
    static void Exception(const std::string& message);
    static void Write(LogLevel level, const std::string& message);

    static int AddListener(Listener listener);   // returns an id for RemoveListener
    static void RemoveListener(int id);

    // Lines below this level stay off stderr; listeners still get them.
    // Debug (every line) until the game says otherwise.
    static void SetConsoleLevel(LogLevel level);
    static LogLevel ConsoleLevel();
    // Silences stderr (tests that provoke errors on purpose); listeners still run.
    static void SetEcho(bool echo);

    // "warning: ", "error: "...; empty for Info.
    static const char* LevelTag(LogLevel level);

    using Lines = std::vector<std::pair<LogLevel, std::string>>;
    static void WriteAll(const Lines& lines);   // in their order
};

// Keeps the lines written on its thread while it lives, instead of writing
// them: work done on another thread holds its lines, and the thread that takes
// the work's result writes them (WriteAll) where they would have been written
// had the work been done there.
class LogHold {
public:
    LogHold();
    ~LogHold();   // lines not taken are dropped
    LogHold(const LogHold&) = delete;
    LogHold& operator=(const LogHold&) = delete;

    Log::Lines Take() { return std::move(m_lines); }

private:
    friend class Log;
    Log::Lines m_lines;
    LogHold* m_outer = nullptr;
};

// Collects every line written while it lives; tests read it back.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& fragment) const;
    int Count(const std::string& fragment) const;
    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return m_lines; }
    void Clear() { m_lines.clear(); }
private:
    int m_id = 0;
    std::vector<std::pair<LogLevel, std::string>> m_lines;
};
