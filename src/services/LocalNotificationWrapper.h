#pragma once
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <map>
#include <string>
#include <vector>

// The reminder: going to the background schedules one local notification
// three hours later, but only when that moment falls between 09:00 and 20:59
// local time; coming back cancels every reminder this run scheduled. The ids
// are stored ("local_notifs") so that the next start can cancel what an
// earlier run left scheduled.
class LocalNotificationWrapper : public Component {
public:
    static constexpr const char* Title = "Mondrake";
    static constexpr const char* Channel = "default";
    static constexpr int FirstHour = 9;
    static constexpr int LastHour = 20;

    // The one instance, made on first use on an object of its own that
    // survives scene loads.
    static LocalNotificationWrapper* Instance();

    // True from a pause to the next resume; while it is, a pause schedules nothing.
    bool notificationsCreated = false;

    // Cancels every reminder of this run, or, when this run has none, those
    // the stored list names.
    void CancelAll();
    void Init() { CancelAll(); }
    // Schedules a notification at a local moment, or after a delay.
    void Create(int id, Clock::TimePoint dt, const std::string& title, const std::string& message, bool repeat,
                const std::map<std::string, std::string>& dict);
    void Create(int id, double seconds, const std::string& title, const std::string& message, bool repeat,
                const std::map<std::string, std::string>& dict);
    // Schedules the reminder of a pause, when its moment is within the hours.
    void ApplicationQuitHandler();

    const std::vector<int>& CurrentNotificationsIds() const { return m_currentNotificationsIds; }

protected:
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void Schedule(int id, double seconds, const std::string& title, const std::string& message, bool repeat);

    std::vector<int> m_currentNotificationsIds;

    static inline Handle<LocalNotificationWrapper> s_instance;
};
