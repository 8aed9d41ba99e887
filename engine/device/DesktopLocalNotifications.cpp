#include "engine/device/DesktopLocalNotifications.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
std::string SecondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}
}  // namespace

void DesktopLocalNotifications::Send(const LocalNotification& notification)
{
    Log::Info("device: notification " + std::to_string(notification.id) + " \"" + notification.title + "\" scheduled in "
              + SecondsText(notification.delaySeconds) + " s on channel \"" + notification.channel + "\"");
    const auto same = std::find_if(m_scheduled.begin(), m_scheduled.end(),
                                   [&](const LocalNotification& scheduled) { return scheduled.id == notification.id; });
    if (same != m_scheduled.end()) *same = notification;
    else m_scheduled.push_back(notification);
}

void DesktopLocalNotifications::Cancel(int id)
{
    if (std::erase_if(m_scheduled, [id](const LocalNotification& scheduled) { return scheduled.id == id; }) > 0)
        Log::Info("device: notification " + std::to_string(id) + " cancelled");
}
