/*
 * Collects log lines through a listener and draws them in a debug window; both callbacks are
 * hooked up in OnEnable and taken out in OnDisable. HandleLog fills m_logs and m_measured in step,
 * so one index serves both. ShownEntries picks the indices to list, and MeasuredHeight caches text
 * heights for them. ConsoleWindow goes through the list twice, once to add up its height and once
 * to draw it, and handles the button row last, so a click there shows in the list from the next
 * drawing on.
 */
#include "src/core/ConsoleLog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

#include <algorithm>

namespace {
constexpr int ConsoleWindowId = 123456;
constexpr float WindowMarginPixels = 20.0f;
constexpr Color StackTraceColor{0.6f, 0.6f, 0.6f, 1.0f};
constexpr Color DroppedNoteColor{0.6f, 0.6f, 0.6f, 1.0f};

// UTF-8 continuation bytes have the form 10xxxxxx: 0xA9 passes, while the lead byte 0xC3 does not.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

const std::map<LogType, Color> ConsoleLog::s_logTypeColors = {
    {LogType::Assert, Color::white}, {LogType::Error, Color::red},        {LogType::Exception, Color::red},
    {LogType::Log, Color::white},    {LogType::Warning, Color::yellow},
};

bool ConsoleLog::IsError(LogType type)
{
    switch (type) {
    case LogType::Error:
    case LogType::Assert:
    case LogType::Warning:
    case LogType::Exception: return true;
    case LogType::Log: return false;
    }
    return false;
}

LogType ConsoleLog::TypeOf(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
    case LogLevel::Info: return LogType::Log;
    case LogLevel::Warning: return LogType::Warning;
    case LogLevel::Error: return LogType::Error;
    case LogLevel::Exception: return LogType::Exception;
    }
    return LogType::Log;
}

// Counts characters by skipping continuation bytes. Once 1000 are counted, i stands on the first
// byte of the 1001st, so the cut falls between whole characters; a message of exactly 1000 runs
// out of the loop and comes back unchanged.
std::string ConsoleLog::Shortened(std::string_view message)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (IsContinuationByte(message[i])) continue;
        if (characters == MessageCharacters) return std::string(message.substr(0, i)) + "...";
        ++characters;
    }
    return std::string(message);
}

void ConsoleLog::Awake()
{
    Inst = this;
    GameObject::DontDestroyOnLoad(&GetGameObject());
}

void ConsoleLog::OnEnable()
{
    // Both callbacks capture this, so they must not outlive the component; the ids kept here let
    // OnDisable remove them.
    m_logListener = ::Log::AddListener([this](LogLevel level, const std::string& line) { HandleLog(line, {}, TypeOf(level)); });
    m_guiClient = DebugGui::AddClient([this] { OnGui(); });
}

void ConsoleLog::OnDisable()
{
    ::Log::RemoveListener(m_logListener);
    DebugGui::RemoveClient(m_guiClient);
    m_logListener = m_guiClient = 0;
}

void ConsoleLog::HandleLog(std::string_view message, std::string stackTrace, LogType type)
{
    if (m_logs.size() == KeptMessages) {
        m_logs.pop_front();
        m_measured.pop_front();
        ++m_dropped;
    }
    m_logs.push_back({Shortened(message), std::move(stackTrace), type});
    m_measured.push_back({});
}

void ConsoleLog::Clear()
{
    m_logs.clear();
    m_measured.clear();
    m_dropped = 0;
}

std::vector<std::size_t> ConsoleLog::ShownEntries() const
{
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < m_logs.size(); ++i) {
        // The comparison is with the neighbour in m_logs, so only unbroken runs fold: messages A,
        // A, B, A give the indices 0, 2 and 3.
        if (m_collapse && i > 0 && m_logs[i].Message == m_logs[i - 1].Message) continue;
        if (m_showErrors && !IsError(m_logs[i].Type)) continue;
        shown.push_back(i);
    }
    return shown;
}

float ConsoleLog::MeasuredHeight(std::size_t index, bool stackTrace, float width)
{
    // Heights depend on the width the text wraps at, so a new width throws away every cached one.
    if (width != m_measuredWidth) {
        std::fill(m_measured.begin(), m_measured.end(), Measured{});
        m_measuredWidth = width;
    }
    // Taken by reference, so a height worked out below stays in the cache until the width changes
    // or the entry goes.
    float& height = stackTrace ? m_measured[index].stackTrace : m_measured[index].message;
    if (height < 0.0f) height = DebugGui::CalcHeight(stackTrace ? m_logs[index].StackTrace : m_logs[index].Message, width);
    return height;
}

void ConsoleLog::OnGui()
{
    if (!m_show) return;
    // A width of zero means the window has not been placed yet. The first drawing fits it to the
    // screen less 20 pixels a side, so 1080 pixels across give 1040; afterwards the rectangle
    // returned by DebugGui::Window is carried over.
    if (m_windowRect.width <= 0.0f) {
        m_windowRect = {WindowMarginPixels, WindowMarginPixels, static_cast<float>(Screen::Width()) - 2.0f * WindowMarginPixels,
                        static_cast<float>(Screen::Height()) - 2.0f * WindowMarginPixels};
    }
    m_windowRect = DebugGui::Window(ConsoleWindowId, m_windowRect, [this](int id) { ConsoleWindow(id); }, "Console");
}

void ConsoleLog::ConsoleWindow(int /*windowId*/)
{
    const float padding = std::floor(static_cast<float>(DebugGui::FontSize()) / 3.0f);
    const float top = DebugGui::TitleBarHeight() + padding;
    const float rowHeight = DebugGui::ButtonSize(m_clearLabel).y;
    const Rect view{padding, top, m_windowRect.width - 2.0f * padding,
                    std::max(0.0f, m_windowRect.height - top - rowHeight - 2.0f * padding)};
    const float textWidth = std::max(1.0f, view.width - padding);   // room for the scroll bar

    // The whole list's height first, so the view knows its content; only what is in sight is drawn.
    const std::vector<std::size_t> shown = ShownEntries();
    const std::string droppedNote =
        m_dropped ? "(" + std::to_string(m_dropped) + " older messages were dropped)" : std::string();
    float contentHeight = droppedNote.empty() ? 0.0f : DebugGui::LineHeight();
    for (std::size_t index : shown) {
        contentHeight += MeasuredHeight(index, false, textWidth);
        if (m_showStack && !m_logs[index].StackTrace.empty()) contentHeight += MeasuredHeight(index, true, textWidth);
    }
    if (m_followEnd) m_scrollPosition.y = contentHeight;
    m_scrollPosition = DebugGui::BeginScrollView(view, m_scrollPosition, {0.0f, 0.0f, textWidth, contentHeight});
    // Following goes on while the view is within one pixel of the end: with 1000 of content in a
    // view of 300, from position 699 on. Scrolling up beyond that stops it, and returning to the
    // end resumes it.
    m_followEnd = m_scrollPosition.y >= contentHeight - view.height - 1.0f;
    const float visibleTop = m_scrollPosition.y, visibleBottom = m_scrollPosition.y + view.height;
    float y = 0.0f;
    // Entries out of sight are not drawn but still advance y, so the ones after them land where
    // the first pass counted them. Both passes must therefore use the same conditions and heights.
    auto place = [&](std::string_view text, float height, Color color) {
        if (y + height >= visibleTop && y <= visibleBottom) DebugGui::Label({0.0f, y, textWidth, height}, text, {.color = color});
        y += height;
    };
    if (!droppedNote.empty()) place(droppedNote, DebugGui::LineHeight(), DroppedNoteColor);
    for (std::size_t index : shown) {
        const Log& entry = m_logs[index];
        const auto colour = s_logTypeColors.find(entry.Type);
        place(entry.Message, MeasuredHeight(index, false, textWidth), colour == s_logTypeColors.end() ? Color::white : colour->second);
        if (m_showStack && !entry.StackTrace.empty()) place(entry.StackTrace, MeasuredHeight(index, true, textWidth), StackTraceColor);
    }
    DebugGui::EndScrollView();

    // The row under the list: Clear takes what the three switches leave. On a narrow
    // screen the gaps go first, then all four give up room alike, so none of them
    // loses its label alone.
    const float rowY = m_windowRect.height - rowHeight - padding;
    float stackWidth = DebugGui::ToggleSize(m_showStackLabel).x;
    float collapseWidth = DebugGui::ToggleSize(m_collapseLabel).x;
    float errorsWidth = DebugGui::ToggleSize(m_showErrorsLabel).x;
    float clearWidth = DebugGui::ButtonSize(m_clearLabel).x;
    const float natural = clearWidth + stackWidth + collapseWidth + errorsWidth;
    // Shares the spare width among three gaps of at most padding each. With a padding of 5, a view
    // of 400 and controls totalling 394, each gap is 2.
    const float gap = std::clamp((view.width - natural) / 3.0f, 0.0f, padding);
    const float rowWidth = std::max(0.0f, view.width - 3.0f * gap);
    // With controls totalling 500 in a view of 400 the gaps are 0 and every width is scaled by
    // 0.8. Since rowWidth is at least 0, natural is above zero here and can be divided by.
    if (natural > rowWidth) {
        const float scale = rowWidth / natural;
        clearWidth *= scale;
        stackWidth *= scale;
        collapseWidth *= scale;
        errorsWidth *= scale;
    } else {
        clearWidth += rowWidth - natural;
    }
    float x = padding;
    // Clearing has to wait until the list is drawn, because it leaves the indices in shown
    // pointing at entries that are gone.
    if (DebugGui::Button({x, rowY, clearWidth, rowHeight}, m_clearLabel)) Clear();
    x += clearWidth + gap;
    m_showStack = DebugGui::Toggle({x, rowY, stackWidth, rowHeight}, m_showStack, m_showStackLabel);
    x += stackWidth + gap;
    m_collapse = DebugGui::Toggle({x, rowY, collapseWidth, rowHeight}, m_collapse, m_collapseLabel);
    x += collapseWidth + gap;
    m_showErrors = DebugGui::Toggle({x, rowY, errorsWidth, rowHeight}, m_showErrors, m_showErrorsLabel);

    DebugGui::DragWindow(m_titleBarRect);
}
