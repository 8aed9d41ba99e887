#include "src/data/History.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "src/core/SystemExtends.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {
// A damaged log could hold thousands of bad cells; a few lines tell the story.
constexpr int MaxLoggedBadCells = 10;
// The largest picture the game opens has 1 048 576 cells; painted cell by cell
// at up to 12 bytes a cell its log stays far below this. A larger file is no log of ours.
constexpr std::size_t MaxLogBytes = std::size_t{64} << 20;
constexpr std::size_t BatchBytes = 64 * 1024;

std::vector<std::string_view> SplitDroppingEmpty(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(separator, start);
        const std::string_view piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!piece.empty()) pieces.push_back(piece);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return pieces;
}

// A 16-bit signed decimal: an optional '-' and digits, nothing else (no '+', no spaces).
std::optional<std::int16_t> ParseShort(std::string_view text)
{
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int16_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
}  // namespace

bool History::Init(const std::string& fileName)
{
    m_fileName = fileName;
    Steps.clear();
    if (Files::Exists(m_fileName) && !ReadLog()) {
        Log::Error("data: the history log \"" + m_fileName + "\" cannot be read; it is left as it is, and the steps of this work are kept in memory only");
        return false;
    }
    // A last line that a kill cut short is cut from the file too (and logged
    // there), so the next step starts a line of its own.
    return m_streamWriter.Open(m_fileName, TextAppender::PartialLine::Cut);   // a failure is logged by the appender
}

bool History::ReadLog()
{
    std::optional<std::string> text = Files::ReadAllText(m_fileName, MaxLogBytes);
    if (!text) return false;   // the file layer logged why
    // An unended last line is a write cut off by a kill: it would read as a wrong cell.
    const std::size_t lastEnd = text->find_last_of("\r\n");
    text->resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    const std::vector<std::string> lines = Files::SplitLines(*text);
    int badCells = 0;
    for (std::size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        const std::string& line = lines[lineIndex];
        if (line.empty()) continue;
        HistoryStep step;
        for (std::string_view piece : SplitDroppingEmpty(line, ';')) {
            const std::vector<std::string_view> parts = SplitDroppingEmpty(piece, ':');
            std::optional<std::int16_t> x, y;
            if (parts.size() == 2) {
                x = ParseShort(parts[0]);
                y = ParseShort(parts[1]);
            }
            if (x && y) {
                step.Add(ShortVector2(*x, *y));
                continue;
            }
            if (++badCells <= MaxLoggedBadCells)
                Log::Warning("data: history log \"" + m_fileName + "\" line " + std::to_string(lineIndex + 1) + " holds the cell \"" +
                             std::string(piece) + "\", which is not two 16-bit numbers; the cell is skipped");
        }
        Steps.push_back(std::move(step));
    }
    if (badCells > MaxLoggedBadCells)
        Log::Warning("data: history log \"" + m_fileName + "\" had " + std::to_string(badCells) + " bad cells in all; all were skipped");
    return true;
}

bool History::AddStep(HistoryStep step)
{
    const std::string line = step.ToString();
    Steps.push_back(std::move(step));
    if (!m_streamWriter.IsOpen()) return false;
    return m_streamWriter.WriteLine(line) && m_streamWriter.Flush();
}

bool History::AddSteps(std::vector<HistoryStep> steps)
{
    // Whole lines in batches: a log rebuilt from a large preview is a line per cell.
    bool written = m_streamWriter.IsOpen();
    std::string batch;
    for (HistoryStep& step : steps) {
        batch += step.ToString();
        batch += '\n';
        if (batch.size() >= BatchBytes) {
            written = written && m_streamWriter.Write(batch);
            batch.clear();
        }
        Steps.push_back(std::move(step));
    }
    if (!batch.empty()) written = written && m_streamWriter.Write(batch);
    return written && m_streamWriter.Flush();
}

bool History::Save()
{
    if (!m_streamWriter.IsOpen()) return false;
    // Each step is already flushed when it is added; this catches a flush that failed then.
    return m_streamWriter.Flush();
}

void History::Close() { m_streamWriter.Close(); }

void History::Shuffle() { SystemExtends::Shuffle(Steps); }
