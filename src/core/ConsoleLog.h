#pragma once
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/render/Color.h"

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The kinds of log message, numbered as the platform numbers them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// The on-screen log console: while enabled it collects every line written to
// the platform log, each cut to its first 1000 characters (and "..."). It keeps
// the most recent KeptMessages lines and counts those it let go, so a long
// session cannot grow it without end. Its window lists them in their colours,
// with Clear and the Show Stack, Collapse and Only Errors switches, and shows
// only while IsShown is set, which it is not at start. It survives scene loads
// once it has woken.
class ConsoleLog : public Component {
public:
    struct Log {
        std::string Message;
        std::string StackTrace;   // the platform log carries none, so it is empty
        LogType Type = LogType::Log;
    };

    static constexpr std::size_t MessageCharacters = 1000;
    static constexpr std::size_t KeptMessages = 5000;

    static inline Handle<ConsoleLog> Inst;   // set when it wakes

    bool IsShown() const { return m_show; }
    void SetShown(bool shown) { m_show = shown; }
    // The window's body, in window coordinates.
    void ConsoleWindow(int windowId);
    // True for errors, asserts, warnings and exceptions; false for plain messages and any other value.
    static bool IsError(LogType type);

    const std::deque<Log>& Logs() const { return m_logs; }
    // Lines let go since the last Clear, the oldest first, to keep KeptMessages.
    std::size_t DroppedCount() const { return m_dropped; }
    void Clear();
    void SetCollapse(bool collapse) { m_collapse = collapse; }
    void SetShowErrors(bool onlyErrors) { m_showErrors = onlyErrors; }
    void SetShowStack(bool showStack) { m_showStack = showStack; }
    // Positions in Logs() of the entries the window lists, in order: with Collapse
    // on, an entry whose message repeats the one before it is left out; with Only
    // Errors on, every entry IsError does not count.
    std::vector<std::size_t> ShownEntries() const;

    static LogType TypeOf(LogLevel level);
    // The first 1000 characters (code points, never half of one) and "...", or the whole message when it is no longer.
    static std::string Shortened(std::string_view message);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Text heights at the width the window last had; negative until measured.
    struct Measured {
        float message = -1.0f;
        float stackTrace = -1.0f;
    };

    void HandleLog(std::string_view message, std::string stackTrace, LogType type);
    void OnGui();
    float MeasuredHeight(std::size_t index, bool stackTrace, float width);

    std::deque<Log> m_logs;
    Vector2 m_scrollPosition{};
    bool m_show = false;
    bool m_collapse = false;
    bool m_showStack = false;
    bool m_showErrors = false;
    static const std::map<LogType, Color> s_logTypeColors;
    Rect m_titleBarRect{0.0f, 0.0f, 10000.0f, 20.0f};   // where the window is dragged
    GuiContent m_clearLabel{"Clear", "Clear the contents of the console."};
    GuiContent m_collapseLabel{"Collapse", "Hide repeated messages."};
    GuiContent m_showStackLabel{"Show Stack", "Hide/Show Stack Tree."};
    GuiContent m_showErrorsLabel{"Only Errors", "Hide/Show Only Errors."};

    std::size_t m_dropped = 0;
    std::deque<Measured> m_measured;   // one per entry of m_logs
    float m_measuredWidth = -1.0f;
    bool m_followEnd = true;           // the view stays at the newest lines while it is at the end
    Rect m_windowRect{};
    int m_logListener = 0;
    int m_guiClient = 0;
};
