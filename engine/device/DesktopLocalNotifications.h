#pragma once
#include "engine/device/LocalNotifications.h"

#include <vector>

// For now the schedule lives in memory and is only logged: a desktop game is
// rarely closed for hours with a reminder due, and showing one needs the
// desktop's notification service, which comes later.
class DesktopLocalNotifications : public LocalNotifications {
public:
    void Send(const LocalNotification& notification) override;
    void Cancel(int id) override;
    std::vector<LocalNotification> Scheduled() const override { return m_scheduled; }
private:
    std::vector<LocalNotification> m_scheduled;
};
