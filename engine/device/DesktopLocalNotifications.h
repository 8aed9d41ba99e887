#pragma once
#include "engine/core/Clock.h"
#include "engine/device/LocalNotifications.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Notifications of a desktop game. The schedule is kept in the data folder, so
// what one run sent outlives it, as a phone's schedule does, and a later run
// can still cancel it. A notification whose moment has come is shown while the
// game runs (the frame's poll step looks once a second, and so does the main
// loop while the window is minimised) and leaves the schedule; one that fell
// due while the game was closed shows at the next start. It is shown through
// the desktop's notification service where a session bus exists, and as a log
// line where none does.
class DesktopLocalNotifications : public LocalNotifications {
public:
    using Presenter = std::function<void(const LocalNotification&)>;

    // The schedule file; empty for "notifications.xml" in the persistent data
    // folder as it is at first use.
    explicit DesktopLocalNotifications(std::string schedulePath = {});
    ~DesktopLocalNotifications() override;
    DesktopLocalNotifications(const DesktopLocalNotifications&) = delete;
    DesktopLocalNotifications& operator=(const DesktopLocalNotifications&) = delete;

    void Send(const LocalNotification& notification) override;
    void Cancel(int id) override;
    std::vector<LocalNotification> Scheduled() const override;

    // Shows, in order of their moments, every notification due by the clock now.
    void ShowDue();
    // What showing one does; the desktop's service by default (tests record instead).
    void SetPresenter(Presenter presenter);

    static constexpr const char* ScheduleFile = "notifications.xml";

private:
    struct State;
    std::shared_ptr<State> m_state;
};
