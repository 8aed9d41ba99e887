/*
 * Sends, cancels and lets fall due local notifications through a recording service and a desktop
 * one, checking that both keep the same schedule. The desktop service is given a file path, and
 * several services made on one path play the part of successive runs of the game. Its tests run on
 * a fixed clock, so a notification falls due only when a test advances time. What is shown goes
 * through a presenter into a vector owned by the test, after either a direct ShowDue or the
 * frame's poll hook.
 */
#include "engine/device/DesktopLocalNotifications.h"
#include "engine/device/RecordingLocalNotifications.h"

#include "engine/core/Clock.h"
#include "engine/core/FrameHooks.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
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
    TempDir dir;
    const std::string schedule = (dir / "notifications.xml").string();
    // Factories rather than ready objects, so each kind is built inside the loop, after its own
    // QuietLog exists. The desktop one holds the path by reference, so the string has to outlive
    // the table.
    const struct { const char* what; std::function<std::unique_ptr<LocalNotifications>()> make; } kinds[] = {
        {"recording", [] { return std::make_unique<RecordingLocalNotifications>(); }},
        {"desktop", [&schedule] { return std::make_unique<DesktopLocalNotifications>(schedule); }},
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
        // Sending id 11 again replaces its delay and text instead of adding a second entry, and 11
        // still comes before 33 in the result.
        notifications->Send({11, 3600.0, "Mondrake", "Updated", "default"});

        const std::vector<LocalNotification> scheduled = notifications->Scheduled();
        EXPECT_EQ(IdsOf(scheduled), (std::vector<int>{11, 33}));
        // Stops the test here on a wrong size, since the next check indexes the first element.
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
    // The id is no longer scheduled by now, yet the call is still recorded: the call lists keep
    // what was asked, while Scheduled keeps what is left.
    notifications.Cancel(1);
    notifications.Send({2, 20.0, "t", "m"});
    EXPECT_EQ(IdsOf(notifications.SentCalls()), (std::vector<int>{1, 2}));
    EXPECT_EQ(notifications.CancelCalls(), (std::vector<int>{1, 1}));
    // The notification was built without a channel, so this checks the default value of that
    // field.
    EXPECT_EQ(notifications.SentCalls()[0].channel, "default");
    EXPECT_EQ(IdsOf(notifications.Scheduled()), (std::vector<int>{2}));
}

namespace {
class DesktopNotifications : public ::testing::Test {
protected:
    // Noon on a fixed day. With the clock standing still, a slow test run cannot make a
    // notification due by itself.
    void SetUp() override { Clock::SetFixed(Clock::FromCivil(CivilTime{2024, 3, 5, 12, 0, 0, 0, 0})); }
    // The clock is shared by the whole test program, so it goes back to system time for the tests
    // that follow.
    void TearDown() override { Clock::UseSystem(); }

    std::string Schedule() const { return (m_dir / "notifications.xml").string(); }
    // A service whose shown notifications land in `shown`.
    std::unique_ptr<DesktopLocalNotifications> Make(std::vector<LocalNotification>& shown) const
    {
        auto service = std::make_unique<DesktopLocalNotifications>(Schedule());
        // The presenter keeps a reference to the vector. Tests declare the vector before the
        // service, so it is destroyed after it.
        service->SetPresenter([&shown](const LocalNotification& n) { shown.push_back(n); });
        return service;
    }

    // GoogleTest builds a new fixture for each test, so no schedule carries over between tests,
    // while all services made within one test share this folder.
    TempDir m_dir;
};
}  // namespace

TEST_F(DesktopNotifications, TheScheduleOutlivesTheRunThatSentIt)
{
    QuietLog log;
    std::vector<LocalNotification> shown;
    // The service is a temporary that is gone at the end of this statement, so the next one can
    // know the notification only from the file.
    Make(shown)->Send({7, 10800.0, "Mondrake", "Line one\nline two", "default"});
    // The next run still has it, body and all, and can cancel it.
    const std::unique_ptr<DesktopLocalNotifications> next = Make(shown);
    ASSERT_EQ(next->Scheduled().size(), 1u);
    EXPECT_EQ(next->Scheduled()[0], (LocalNotification{7, 10800.0, "Mondrake", "Line one\nline two", "default"}));
    next->Cancel(7);
    // A third service reads the file while the second is still alive, so the cancel must have been
    // written at once and not on destruction.
    EXPECT_TRUE(Make(shown)->Scheduled().empty());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(DesktopNotifications, ADueNotificationIsShownOnceInOrderAndLeavesTheSchedule)
{
    QuietLog log;
    std::vector<LocalNotification> shown;
    const std::unique_ptr<DesktopLocalNotifications> service = Make(shown);
    service->Send({1, 120.0, "Mondrake", "later", "default"});
    service->Send({2, 60.0, "Mondrake", "sooner", "default"});
    service->Send({3, 3600.0, "Mondrake", "much later", "default"});
    service->ShowDue();
    EXPECT_TRUE(shown.empty());

    // 121 seconds is past the delays of 60 and 120 but well short of 3600, so exactly two are due.
    // They are expected as 2, 1: by due time, not in the order they were sent.
    Clock::Advance(std::chrono::seconds{121});
    service->ShowDue();
    ASSERT_EQ(IdsOf(shown), (std::vector<int>{2, 1}));
    service->ShowDue();
    EXPECT_EQ(shown.size(), 2u);
    // A fresh service reads the schedule back, which shows that the two shown notifications left
    // the file and not just the memory of the first service.
    EXPECT_EQ(IdsOf(Make(shown)->Scheduled()), (std::vector<int>{3}));
}

TEST_F(DesktopNotifications, OneThatFellDueWhileTheGameWasClosedShowsAtTheNextStart)
{
    QuietLog log;
    std::vector<LocalNotification> shown;
    Make(shown)->Send({5, 10800.0, "Mondrake", "Come back", "default"});
    // Four hours are 14400 seconds, more than the 10800 asked for, and no service exists while
    // they pass.
    Clock::Advance(std::chrono::hours{4});
    const std::unique_ptr<DesktopLocalNotifications> next = Make(shown);
    // The frame's poll step looks at the schedule.
    FrameHooks::Run(FramePhase::Poll);
    EXPECT_EQ(IdsOf(shown), (std::vector<int>{5}));
}

TEST_F(DesktopNotifications, WithoutASessionBusTheNotificationIsALogLine)
{
    QuietLog log;
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied before the variable is unset, because the pointer from getenv need not stay valid
    // after the environment changes.
    const std::string saved = bus ? bus : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Made directly and not through Make, so no presenter is set and the service has to use its
    // own way of showing.
    DesktopLocalNotifications service(Schedule());
    service.Send({9, 1.0, "Mondrake", "Come back", "default"});
    Clock::Advance(std::chrono::seconds{2});
    service.ShowDue();
    // The pointer serves only as a flag here: a variable that was not set before stays unset,
    // instead of coming back as an empty one.
    if (bus) setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    EXPECT_TRUE(log.Contains("device: notification 9: Mondrake: Come back (no session bus; shown in the log only)"));
}

TEST_F(DesktopNotifications, ADamagedScheduleIsLoggedAndStartsEmpty)
{
    QuietLog log;
    // The text breaks off inside a tag, so it cannot be parsed as XML.
    WriteTextFile(m_dir / "notifications.xml", "<Notifications><Notification id=\"x\"");
    std::vector<LocalNotification> shown;
    const std::unique_ptr<DesktopLocalNotifications> service = Make(shown);
    EXPECT_TRUE(service->Scheduled().empty());
    EXPECT_GE(log.ErrorCount(), 1);
    service->Send({4, 10.0, "Mondrake", "fresh", "default"});
    // Sending after the failed load leaves a file that the next service can read again.
    EXPECT_EQ(IdsOf(Make(shown)->Scheduled()), (std::vector<int>{4}));
}
