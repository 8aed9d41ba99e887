/*
 * Shows the daily board in a game window. Show opens the window through the scene's WindowManager
 * and then calls Init, which fetches the scores and spreads them over the labels. SetParts has to
 * run before Init, because Init writes only to labels the window already holds.
 */
#include "src/daily/LeaderboardWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/Leaderboard.h"
#include "engine/ui/Text.h"
#include "src/daily/DailyGame.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/AudioManager.h"
#include "src/ui/WindowManager.h"

#include <chrono>
#include <cstdio>

namespace {
constexpr const char* LeaderboardTemplate = LeaderboardWindow::TemplateName;

// Formats one row. A negative time counts as 0, so 75 seconds gives "01:15" and 6000 gives
// "100:00", the minutes growing past two digits. The date is the UTC day of the report, and
// snprintf cuts a long player name at the buffer's end.
std::string Line(std::size_t rank, const LeaderboardScore& score)
{
    const auto seconds = score.score < 0 ? 0 : score.score;
    const std::chrono::sys_days day =
        std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds{std::chrono::seconds{score.reportedUnixSeconds}});
    const std::chrono::year_month_day date{day};
    char text[160];
    std::snprintf(text, sizeof text, "%zu.  %02lld:%02lld   %s   %04d-%02u-%02u", rank, static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60), score.player.c_str(), static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}
}  // namespace

LeaderboardWindow* WindowManager::OpenLeaderboardWindow()
{
    return dynamic_cast<LeaderboardWindow*>(OpenFromTemplate(LeaderboardTemplate, m_leaderboardWindow, "LeaderboardWindow"));
}

void LeaderboardWindow::SetParts(std::vector<Text*> lines, Text* empty)
{
    m_lines.clear();
    for (Text* line : lines) m_lines.emplace_back(line);
    m_empty = empty;
}

void LeaderboardWindow::Init()
{
    const std::vector<LeaderboardScore> scores = Device::Leaderboard().Scores(DailyGame::LeaderboardId);
    // Row i takes scores[i] as it comes, without sorting. With 3 scores and 10 labels, rows 4 to
    // 10 are hidden; scores beyond the last label are not shown.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        Text* line = m_lines[i].Get();
        if (!line) continue;
        line->GetGameObject().SetActive(i < scores.size());
        if (i < scores.size()) line->SetText(Line(i + 1, scores[i]));
    }
    if (Text* empty = m_empty.Get()) empty->GetGameObject().SetActive(scores.empty());
}

void LeaderboardWindow::CloseButtonClick()
{
    // The lines after this one touch no member, so they do not depend on the window outliving
    // CloseMe.
    if (WindowManager* windows = WindowManager::Instance()) windows->CloseMe(this);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->BackButtonClicked();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
}

void LeaderboardWindow::Show()
{
    WindowManager* windows = WindowManager::Instance();
    LeaderboardWindow* window = windows ? windows->OpenLeaderboardWindow() : nullptr;
    if (!window) {
        Log::Warning("daily: no leaderboard window in this scene; the board is not shown");
        return;
    }
    window->Init();
}
