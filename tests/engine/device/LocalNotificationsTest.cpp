#include "engine/device/DesktopLocalNotifications.h"
#include "engine/device/RecordingLocalNotifications.h"

#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {
std::vector<int> IdsOf(const std::vector<LocalNotification>& notifications)
{
    std::vector<int> ids;
    for (const LocalNotification& notification : notifications) ids.push_back(notification.id);
    return ids;
}
}  // namespace

// Both keep the schedule the same way; the game behaves alike with either.
TEST(LocalNotifications, SendSchedulesCancelRemovesAndASentIdIsReplaced)
{
    const struct { const char* what; std::function<std::unique_ptr<LocalNotifications>()> make; } kinds[] = {
        {"recording", [] { return std::make_unique<RecordingLocalNotifications>(); }},
        {"desktop", [] { return std::make_unique<DesktopLocalNotifications>(); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        QuietLog log;
        const std::unique_ptr<LocalNotifications> notifications = kind.make();
        notifications->Send({11, 10800.0, "Mondrake", "Come back", "default"});
        notifications->Send({22, 60.0, "Mondrake", "Second", "default"});
        notifications->Send({33, 5.5, "Mondrake", "Third", "default"});
        notifications->Cancel(22);
        notifications->Cancel(999);   // never scheduled, or from an earlier run
        notifications->Send({11, 3600.0, "Mondrake", "Updated", "default"});

        const std::vector<LocalNotification> scheduled = notifications->Scheduled();
        EXPECT_EQ(IdsOf(scheduled), (std::vector<int>{11, 33}));
        ASSERT_EQ(scheduled.size(), 2u);
        EXPECT_EQ(scheduled[0], (LocalNotification{11, 3600.0, "Mondrake", "Updated", "default"}));
        EXPECT_EQ(log.ErrorCount(), 0);
    }
}

TEST(RecordingLocalNotifications, RecordsEveryCallInOrder)
{
    RecordingLocalNotifications notifications;
    notifications.Send({1, 10.0, "t", "m"});
    notifications.Cancel(1);
    notifications.Cancel(1);
    notifications.Send({2, 20.0, "t", "m"});
    EXPECT_EQ(IdsOf(notifications.SentCalls()), (std::vector<int>{1, 2}));
    EXPECT_EQ(notifications.CancelCalls(), (std::vector<int>{1, 1}));
    EXPECT_EQ(notifications.SentCalls()[0].channel, "default");
    EXPECT_EQ(IdsOf(notifications.Scheduled()), (std::vector<int>{2}));
}
