/*
 * Decides each request when it is made, then delivers the answer at once or from the held queue.
 */
#include "engine/device/RecordingPermissions.h"

#include <utility>

bool RecordingPermissions::HasPermission(Permission permission) const
{
    const auto found = m_granted.find(permission);
    return found != m_granted.end() && found->second;
}

void RecordingPermissions::Request(Permission permission, Answer onAnswer)
{
    m_requests.push_back(permission);
    const auto answer = m_answers.find(permission);
    // A permission already granted stays granted whatever answer is set, and one without a set
    // answer is granted too.
    const bool grants = HasPermission(permission) || answer == m_answers.end() || answer->second;
    auto deliver = [this, permission, grants, onAnswer = std::move(onAnswer)] {
        // Stored before the callback, so HasPermission is already true inside it. A refusal
        // changes nothing in m_granted.
        if (grants) m_granted[permission] = true;
        if (onAnswer) onAnswer(grants);
    };
    if (m_holdAnswers) m_held.push_back(std::move(deliver));
    else deliver();
}

void RecordingPermissions::ReleaseAnswers()
{
    // Answers may ask again; those held meanwhile are delivered in this call too.
    while (!m_held.empty()) {
        std::vector<std::function<void()>> batch = std::exchange(m_held, {});
        for (auto& answer : batch) answer();
    }
}
