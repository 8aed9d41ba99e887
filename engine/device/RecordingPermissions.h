#pragma once
#include "engine/device/Permissions.h"

#include <functional>
#include <map>
#include <vector>

// Nothing is granted at first, and a request is answered with what the test
// set for that permission (grant, at first); a granted answer makes the
// permission held. HoldAnswers(true) keeps answers back until ReleaseAnswers.
class RecordingPermissions : public Permissions {
public:
    bool HasPermission(Permission permission) const override;
    void Request(Permission permission, Answer onAnswer) override;

    void SetGranted(Permission permission, bool granted) { m_granted[permission] = granted; }
    void SetRequestAnswer(Permission permission, bool grants) { m_answers[permission] = grants; }
    void HoldAnswers(bool hold) { m_holdAnswers = hold; }
    void ReleaseAnswers();

    const std::vector<Permission>& Requests() const { return m_requests; }
private:
    std::map<Permission, bool> m_granted;
    std::map<Permission, bool> m_answers;
    bool m_holdAnswers = false;
    std::vector<Permission> m_requests;
    std::vector<std::function<void()>> m_held;
};
