#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

enum class LogLevel { Info, Warning, Error, Exception };

// The platform log. Every line goes to stderr and to each listener (the debug
// console and tests listen). Listeners run on the main thread, in the order
// they were added; a listener may remove itself while it runs.
class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Info(const std::string& message);
    static void Warning(const std::string& message);
    static void Error(const std::string& message);
    static void Exception(const std::string& message);
    static void Write(LogLevel level, const std::string& message);

    static int AddListener(Listener listener);   // returns an id for RemoveListener
    static void RemoveListener(int id);

    // Silences stderr (tests that provoke errors on purpose); listeners still run.
    static void SetEcho(bool echo);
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
