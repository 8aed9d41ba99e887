#pragma once
#include "engine/device/Leaderboard.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ScoreReport {
    std::int64_t score = 0;
    std::string leaderboardId;
    friend bool operator==(const ScoreReport&, const ScoreReport&) = default;
};

// Records sign-ins, screens shown and reports. Answers come at once with the
// values the test set (sign-in and reports succeed at first), or, after
// HoldAnswers(true), wait until ReleaseAnswers, to try what happens meanwhile.
// A successful sign-in signs the player in when its answer is delivered.
class RecordingLeaderboard : public Leaderboard {
public:
    void SignIn(Answer onAnswer) override;
    bool IsSignedIn() const override { return m_signedIn; }
    void ShowLeaderboard() override { ++m_shown; }
    void ReportScore(std::int64_t score, const std::string& leaderboardId, Answer onAnswer) override;

    void SetSignedIn(bool signedIn) { m_signedIn = signedIn; }
    void SetSignInAnswer(bool succeeds) { m_signInAnswer = succeeds; }
    void SetReportAnswer(bool succeeds) { m_reportAnswer = succeeds; }
    void HoldAnswers(bool hold) { m_holdAnswers = hold; }
    // Delivers the held answers in the order they were asked for, including
    // any that those answers ask for in turn.
    void ReleaseAnswers();

    int SignInCalls() const { return m_signInCalls; }
    int ShownCount() const { return m_shown; }
    const std::vector<ScoreReport>& Reports() const { return m_reports; }
private:
    void Deliver(std::function<void()> answer);

    bool m_signedIn = false;
    bool m_signInAnswer = true;
    bool m_reportAnswer = true;
    bool m_holdAnswers = false;
    int m_signInCalls = 0;
    int m_shown = 0;
    std::vector<ScoreReport> m_reports;
    std::vector<std::function<void()>> m_held;
};
