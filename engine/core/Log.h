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
// may remove itself while it runs. A worker thread logs into a LogHold, whose
// lines the main thread writes afterwards.
class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Debug(const std::string& message);
    static void Info(const std::string& message);
    static void Warning(const std::string& message);
    static void Error(const std::string& message);
    static void Exception(const std::string& message);
    static void Write(LogLevel level, const std::string& message);
    using Lines = std::vector<std::pair<LogLevel, std::string>>;
    static void WriteAll(const Lines& lines);   // in their order (a LogHold's, taken)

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
};

// While it lives, the lines its thread writes are kept in it instead of being
// written: a worker's lines, handed to the main thread to write with Write.
class LogHold {
public:
    LogHold();
    ~LogHold();
    LogHold(const LogHold&) = delete;
    LogHold& operator=(const LogHold&) = delete;

    Log::Lines Take() { return std::move(m_lines); }

private:
    friend class Log;
    LogHold* m_outer = nullptr;
    Log::Lines m_lines;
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
