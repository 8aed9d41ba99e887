/*
 * Passes every answer through Deliver, which runs it at once or queues it while answers are held.
 */
#include "engine/device/RecordingLeaderboard.h"

#include <utility>

void RecordingLeaderboard::Deliver(std::function<void()> answer)
{
    if (m_holdAnswers) m_held.push_back(std::move(answer));
    else answer();
}

void RecordingLeaderboard::SignIn(Answer onAnswer)
{
    ++m_signInCalls;
    // The outcome is fixed when asked, so a later SetSignInAnswer does not change a held answer.
    const bool succeeds = m_signInAnswer;
    Deliver([this, succeeds, onAnswer = std::move(onAnswer)] {
        if (succeeds) m_signedIn = true;
        if (onAnswer) onAnswer(succeeds);
    });
}

void RecordingLeaderboard::ReportScore(std::int64_t score, const std::string& leaderboardId, Answer onAnswer)
{
    m_reports.push_back({score, leaderboardId});
    const bool succeeds = m_reportAnswer;
    Deliver([succeeds, onAnswer = std::move(onAnswer)] {
        if (onAnswer) onAnswer(succeeds);
    });
}

void RecordingLeaderboard::ReleaseAnswers()
{
    // Answers may ask again; those held meanwhile are delivered in this call too.
    while (!m_held.empty()) {
        // Emptying m_held first lets an answer queue another one without disturbing the loop over
        // this batch.
        std::vector<std::function<void()>> batch = std::exchange(m_held, {});
        for (auto& answer : batch) answer();
    }
}
