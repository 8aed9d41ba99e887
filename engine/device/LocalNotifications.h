#pragma once
#include <string>
#include <vector>

// A notification the device shows by itself later, even with the game closed.
struct LocalNotification {
    int id = 0;
    double delaySeconds = 0.0;   // from the moment it is sent
    std::string title;
    std::string message;
    std::string channel = "default";
    friend bool operator==(const LocalNotification&, const LocalNotification&) = default;
};

// Scheduling and cancelling local notifications. An id names one notification:
// sending with an id that is already scheduled replaces that one.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    virtual void Send(const LocalNotification& notification) = 0;
    // An id that is not scheduled is no error: ids stored by an earlier run
    // are cancelled without knowing whether they fired.
    virtual void Cancel(int id) = 0;
    // Still to be shown, in the order they were first sent.
    virtual std::vector<LocalNotification> Scheduled() const = 0;
};
