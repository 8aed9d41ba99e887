/*
 * Checks the reminder that is scheduled when the player leaves the game and withdrawn on return. A
 * pause makes LocalNotificationWrapper work out the moment three hours ahead, hand a notification
 * to the device if the local hour suits, and write its id to AppData. A resume cancels it, and
 * after a restart the stored id lets the new wrapper cancel what the old one left. The clock is
 * fixed first, because the decision depends on local time.
 */
#include "src/services/LocalNotificationWrapper.h"

#include "engine/core/Clock.h"
#include "engine/device/RecordingLocalNotifications.h"
#include "src/core/AppData.h"
#include "src/core/PrefsStore.h"
#include "src/ui/localisation/LocalizationManager.h"
#include "tests/src/core/CoreFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {
using namespace std::chrono;

// Both texts end up in the notification's message, joined by a line break; its title is the game's
// name and not ntfy_title.
constexpr const char* Texts = R"(<?xml version="1.0"?>
<LocalizationDocument><Pairs>
<TextPair><Key>ntfy_title</Key><Value><Text><Key>en-US</Key><Value>Your picture misses you</Value></Text></Value></TextPair>
<TextPair><Key>ntfy_body</Key><Value><Text><Key>en-US</Key><Value>Come back and colour</Value></Text></Value></TextPair>
</Pairs></LocalizationDocument>)";

class Reminder : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // The texts have to be loaded before a pause, because the message is put together from
        // them.
        LocalizationManager::Instance().Init(Texts);
    }

    // Local time; the local zone is two hours ahead of UTC.
    static void AtLocal(int hour, int minute)
    {
        Clock::SetUtcOffset(hours{2});
        // Taking off the offset turns local time into the UTC instant the clock holds: 10:00 local
        // is stored as 08:00 UTC and reads as 10:00 again through the offset.
        Clock::SetFixed(Clock::FromCivil(CivilTime{2024, 3, 5, hour, minute, 0, 0, 2}) - hours{2});
    }
    RecordingLocalNotifications& Notifications() { return Devices().localNotifications; }
};
}  // namespace

TEST_F(Reminder, OnlyAMomentThreeHoursOnBetweenNineAndTwentyFiftyNineGetsAReminder)
{
    // Three hours later these are 8:59, 9:00, 15:30, 20:59, 21:00 and 2:00 of the next day, so the
    // rows stand on both sides of each limit.
    const struct { int hour, minute; bool scheduled; } cases[] = {
        {5, 59, false}, {6, 0, true}, {12, 30, true}, {17, 59, true}, {18, 0, false}, {23, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        AtLocal(c.hour, c.minute);
        // The wrapper has to exist before the pause, or nobody would react to it.
        LocalNotificationWrapper* reminder = LocalNotificationWrapper::Instance();
        // The device keeps its sent calls over all cases, so only the growth is checked.
        const std::size_t before = Notifications().SentCalls().size();
        Platform().Pause();
        Platform().Step();
        ASSERT_EQ(Notifications().SentCalls().size(), before + (c.scheduled ? 1 : 0));
        EXPECT_EQ(AppData::GetLocalNotifications(), reminder->CurrentNotificationsIds());
        if (c.scheduled) {
            const LocalNotification& sent = Notifications().SentCalls().back();
            EXPECT_EQ(AppData::GetLocalNotifications(), std::vector<int>{sent.id});
            EXPECT_GE(sent.id, 0);
            EXPECT_NEAR(sent.delaySeconds, 3 * 3600.0, 1e-6);
            EXPECT_EQ(sent.title, "Mondrake");
            EXPECT_EQ(sent.message, "Your picture misses you\nCome back and colour");
            EXPECT_EQ(sent.channel, "default");
        } else {
            // The 18:00 case follows one that stored an id, so an empty list shows that a pause
            // overwrites the store even when it schedules nothing.
            EXPECT_TRUE(AppData::GetLocalNotifications().empty());
        }
        Platform().Resume();
        Platform().Step();
        EXPECT_TRUE(reminder->CurrentNotificationsIds().empty());
        EXPECT_TRUE(Notifications().Scheduled().empty());
    }
}

TEST_F(Reminder, TwoPausesWithoutAResumeScheduleOneReminder)
{
    AtLocal(10, 0);
    LocalNotificationWrapper* reminder = LocalNotificationWrapper::Instance();
    reminder->ApplicationQuitHandler();
    // Sets the flag by hand, so the second call is sure to meet it raised; the handler then
    // neither sends nor adds an id.
    reminder->notificationsCreated = true;
    reminder->ApplicationQuitHandler();
    EXPECT_EQ(Notifications().SentCalls().size(), 1u);
    EXPECT_EQ(reminder->CurrentNotificationsIds().size(), 1u);
}

TEST_F(Reminder, TheNextStartCancelsWhatTheLastRunLeftScheduled)
{
    AtLocal(10, 0);
    LocalNotificationWrapper::Instance();
    Platform().Pause();
    Platform().Step();
    // Copied before the restart, which replaces the engine, so that the cancelled id can be
    // compared with it.
    const int id = Notifications().SentCalls().at(0).id;

    RestartProcess();   // the old wrapper went with the old engine
    LocalNotificationWrapper* next = LocalNotificationWrapper::Instance();
    // The new wrapper lists no ids of its own, so CancelAll must take the one it cancels from the
    // stored list.
    EXPECT_TRUE(next->CurrentNotificationsIds().empty());
    next->CancelAll();
    EXPECT_EQ(Notifications().CancelCalls(), std::vector<int>{id});
    EXPECT_TRUE(Notifications().Scheduled().empty());
    // The stored list is written again only at the next pause.
    EXPECT_EQ(AppData::GetLocalNotifications(), std::vector<int>{id});
}
