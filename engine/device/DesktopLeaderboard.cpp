/*
 * Keeps a list of scores per board id in memory, backed by one XML file. Whatever reads or adds
 * scores calls Load first, which reads the file at most once per object; ReportScore then inserts
 * into the sorted list and Save writes the whole map back. SignIn has to come before ReportScore,
 * which otherwise drops the score. The lists stay in ascending order and are cut to KeptScores, so
 * the highest numbers are the ones that go.
 */
#include "engine/device/DesktopLeaderboard.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Xml.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {
// The whole text must be a decimal integer that fits 64 bits: "-5" is read, while "12x", " 12", an
// empty text and an overflowing number give nothing.
std::optional<std::int64_t> Number(const std::optional<std::string>& text)
{
    if (!text) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc{} || end != text->data() + text->size() || text->empty()) return std::nullopt;
    return value;
}
}  // namespace

DesktopLeaderboard::DesktopLeaderboard(std::string boardsPath) : m_path(std::move(boardsPath)) {}

std::string DesktopLeaderboard::LocalPlayerName()
{
    if (const char* user = std::getenv("USER"); user && *user) return user;
    // The name is copied into the returned string, which matters because a later getpwuid call may
    // overwrite the record it points to.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name) return entry->pw_name;
    return "Player";
}

const std::string& DesktopLeaderboard::Path() const
{
    // Resolved on first use and then kept, so a later change of the data folder does not move the
    // boards of this object. The member is mutable because const readers get here too.
    if (m_path.empty()) m_path = Folders::PersistentDataPath() + "/" + BoardsFile;
    return m_path;
}

void DesktopLeaderboard::Load() const
{
    if (m_loaded) return;
    // Set before the reading starts, so a missing or unreadable file is tried once and not again
    // on every call.
    m_loaded = true;
    if (!Files::Exists(Path())) return;   // no score was ever reported here
    XmlDocument document;
    if (!document.Load(Path()) || document.Root().Name() != "Leaderboards") {
        Log::Error("device: the leaderboards \"" + Path() + "\" cannot be read; they start empty");
        return;
    }
    for (const XmlElement& board : document.Root().Children("Leaderboard")) {
        const std::string id = board.Attribute("id").value_or("");
        if (id.empty()) continue;
        // Creates the board even if none of its lines turns out usable, which is why
        // LeaderboardIds skips empty lists. Two elements with the same id fill one list.
        std::vector<LeaderboardScore>& scores = m_boards[id];
        for (const XmlElement& line : board.Children("Score")) {
            const std::optional<std::int64_t> score = Number(line.Attribute("score"));
            if (!score) {
                Log::Warning("device: a score of leaderboard \"" + id + "\" is not a number; it is dropped");
                continue;
            }
            // Only the score itself is required; a missing player becomes an empty name and a
            // missing or malformed time becomes 0.
            scores.push_back({line.Attribute("player").value_or(""), *score, Number(line.Attribute("reported")).value_or(0)});
        }
        // ReportScore searches by halves and needs ascending order, so the order in the file is
        // not relied on. The stable sort leaves equal scores as the file has them, earlier reports
        // first.
        std::stable_sort(scores.begin(), scores.end(),
                         [](const LeaderboardScore& a, const LeaderboardScore& b) { return a.score < b.score; });
        if (scores.size() > KeptScores) scores.resize(KeptScores);
    }
}

bool DesktopLeaderboard::Save() const
{
    XmlDocument document;
    XmlElement root = document.AppendRoot("Leaderboards");
    for (const auto& [id, scores] : m_boards) {
        XmlElement board = root.AppendChild("Leaderboard");
        board.SetAttribute("id", id);
        for (const LeaderboardScore& score : scores) {
            XmlElement line = board.AppendChild("Score");
            line.SetAttribute("player", score.player);
            line.SetAttribute("score", std::to_string(score.score));
            line.SetAttribute("reported", std::to_string(score.reportedUnixSeconds));
        }
    }
    if (document.Save(Path())) return true;
    Log::Error("device: the leaderboards could not be written to \"" + Path() + "\"; the score is kept for this run only");
    return false;
}

void DesktopLeaderboard::SignIn(Answer onAnswer)
{
    m_player = LocalPlayerName();
    m_signedIn = true;
    Log::Info("device: leaderboard: signed in as \"" + m_player + "\"");
    // Name and state are set before the answer, so the handler can report a score right away.
    if (onAnswer) onAnswer(true);
}

void DesktopLeaderboard::ShowLeaderboard()
{
    if (const std::function<void()>& screen = Screen()) {
        screen();
        return;
    }
    const std::vector<std::string> ids = LeaderboardIds();
    if (ids.empty()) Log::Info("device: leaderboard: no scores yet");
    for (const std::string& id : ids)
        for (const LeaderboardScore& score : Scores(id))
            Log::Info("device: leaderboard \"" + id + "\": " + score.player + " " + std::to_string(score.score));
}

void DesktopLeaderboard::ReportScore(std::int64_t score, const std::string& leaderboardId, Answer onAnswer)
{
    if (!m_signedIn) {
        Log::Warning("device: score " + std::to_string(score) + " for leaderboard \"" + leaderboardId +
                     "\" reported while signed out; it is dropped");
        if (onAnswer) onAnswer(false);
        return;
    }
    Load();
    std::vector<LeaderboardScore>& scores = m_boards[leaderboardId];
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(Clock::UtcNow().time_since_epoch()).count();
    // After the equal ones already there: an earlier report of the same score keeps its place.
    const auto at = std::upper_bound(scores.begin(), scores.end(), score,
                                     [](std::int64_t value, const LeaderboardScore& line) { return value < line.score; });
    // With 30, 42, 50 on the board, a new 42 goes in before the 50, giving 30, 42, 42, 50. On a
    // full board, a score equal to or above the last one lands in eleventh place and the resize
    // cuts it off again.
    scores.insert(at, {m_player, score, now});
    if (scores.size() > KeptScores) scores.resize(KeptScores);
    const bool saved = Save();
    // The answer tells whether the file was written, not whether the score made the list. After a
    // failed write the score still stands in memory.
    if (onAnswer) onAnswer(saved);
}

std::vector<std::string> DesktopLeaderboard::LeaderboardIds() const
{
    Load();
    std::vector<std::string> ids;
    for (const auto& [id, scores] : m_boards)
        if (!scores.empty()) ids.push_back(id);
    return ids;
}

std::vector<LeaderboardScore> DesktopLeaderboard::Scores(const std::string& leaderboardId) const
{
    Load();
    const auto board = m_boards.find(leaderboardId);
    // Looks up with find, since operator[] would add an empty board for every unknown id asked
    // about. The caller gets a copy.
    return board == m_boards.end() ? std::vector<LeaderboardScore>{} : board->second;
}
