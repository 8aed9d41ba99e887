/*
 * Keeps full call histories beside the current schedule, which holds at most one entry per id.
 */
#include "engine/device/RecordingLocalNotifications.h"

#include <algorithm>

void RecordingLocalNotifications::Send(const LocalNotification& notification)
{
    m_sent.push_back(notification);
    const auto same = std::find_if(m_scheduled.begin(), m_scheduled.end(),
                                   [&](const LocalNotification& scheduled) { return scheduled.id == notification.id; });
    // Overwriting in place keeps the entry's position, so Scheduled stays in the order of first
    // sending.
    if (same != m_scheduled.end()) *same = notification;
    else m_scheduled.push_back(notification);
}

void RecordingLocalNotifications::Cancel(int id)
{
    m_cancelled.push_back(id);
    std::erase_if(m_scheduled, [id](const LocalNotification& scheduled) { return scheduled.id == id; });
}
