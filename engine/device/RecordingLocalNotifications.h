#pragma once
#include "engine/device/LocalNotifications.h"

#include <vector>

// Keeps what is scheduled, and every send and cancel in order, for tests.
// Nothing is ever shown, so nothing leaves the schedule except by Cancel.
class RecordingLocalNotifications : public LocalNotifications {
public:
    void Send(const LocalNotification& notification) override;
    void Cancel(int id) override;
    std::vector<LocalNotification> Scheduled() const override { return m_scheduled; }

    const std::vector<LocalNotification>& SentCalls() const { return m_sent; }
    const std::vector<int>& CancelCalls() const { return m_cancelled; }
private:
    std::vector<LocalNotification> m_scheduled;
    std::vector<LocalNotification> m_sent;
    std::vector<int> m_cancelled;
};
