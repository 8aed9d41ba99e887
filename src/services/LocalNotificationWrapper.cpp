/*
 * Schedules a reminder when the app pauses and withdraws it on resume. ApplicationQuitHandler
 * picks the moment, draws an id, sends the notification and stores the id list; CancelAll works
 * through that list. The ids live in memory for this run and in AppData for the next one. Init has
 * to run before the first pause, because that pause overwrites the stored list and with it the ids
 * an earlier run left.
 */
#include "src/services/LocalNotificationWrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/LocalNotifications.h"
#include "src/core/AppData.h"
#include "src/ui/localisation/LocalizationManager.h"

#include <chrono>
#include <exception>
#include <random>

namespace {
using namespace std::chrono;

constexpr hours ReminderDelay{3};
constexpr int LargestId = 2147483646;
}  // namespace

LocalNotificationWrapper* LocalNotificationWrapper::Instance()
{
    if (LocalNotificationWrapper* instance = s_instance.Get()) return instance;
    GameObject* object = GameObject::Create("LocalNotificationWrapper");
    LocalNotificationWrapper* instance = object->AddComponent<LocalNotificationWrapper>();
    s_instance = instance;
    GameObject::DontDestroyOnLoad(object);
    return instance;
}

void LocalNotificationWrapper::OnDestroy()
{
    // Only the registered instance clears the handle, so destroying another one leaves Instance()
    // unaffected.
    if (s_instance.Get() == this) s_instance.Reset();
}

void LocalNotificationWrapper::OnApplicationPause(bool paused)
{
    if (paused) {
        // Has to come before the flag is set, since the handler returns at once while the flag is
        // true.
        ApplicationQuitHandler();
        notificationsCreated = true;
    } else {
        CancelAll();
        notificationsCreated = false;
    }
}

void LocalNotificationWrapper::CancelAll()
{
    if (m_currentNotificationsIds.empty()) {
        // The stored list stays as it is until the next pause writes it again.
        std::vector<int> stored = AppData::GetLocalNotifications();
        if (!stored.empty()) m_currentNotificationsIds = std::move(stored);
    }
    for (const int id : m_currentNotificationsIds) Device::LocalNotifications().Cancel(id);
    m_currentNotificationsIds.clear();
}

void LocalNotificationWrapper::Create(int id, Clock::TimePoint dt, const std::string& title, const std::string& message,
                                      bool repeat, const std::map<std::string, std::string>& /*dict*/)
{
    // Turns the moment into a delay from now: about 10800 seconds for the pause reminder, negative
    // for a moment already past.
    Schedule(id, duration<double>(dt - Clock::LocalNow()).count(), title, message, repeat);
}

void LocalNotificationWrapper::Create(int id, double seconds, const std::string& title, const std::string& message,
                                      bool repeat, const std::map<std::string, std::string>& /*dict*/)
{
    Schedule(id, seconds, title, message, repeat);
}

void LocalNotificationWrapper::Schedule(int id, double seconds, const std::string& title, const std::string& message,
                                        bool repeat)
{
    // The desktop's schedule has no repeating notifications; nothing asks for one.
    if (repeat) Log::Warning("services: notification " + std::to_string(id) + " cannot repeat here; it is sent once");
    Device::LocalNotifications().Send({id, seconds, title, message, Channel});
}

void LocalNotificationWrapper::ApplicationQuitHandler()
{
    if (notificationsCreated) return;
    try {
        const Clock::TimePoint t = Clock::LocalNow() + ReminderDelay;
        const int hour = Clock::ToCivil(t).hour;
        // Tests the hour of the reminder, not of the pause: 17:59 gives 20:59 and is scheduled,
        // 18:00 gives hour 21 and is not, and 22:30 wraps to hour 1 and is not.
        if (hour >= FirstHour && hour <= LastHour) {
            std::mt19937 generator{static_cast<std::mt19937::result_type>(
                steady_clock::now().time_since_epoch().count() ^ system_clock::now().time_since_epoch().count())};
            const int id = std::uniform_int_distribution<int>{0, LargestId}(generator);
            // Recorded before the send, so if a later step throws, the id is still in memory for
            // CancelAll.
            m_currentNotificationsIds.push_back(id);
            const LocalizationManager& texts = LocalizationManager::Instance();
            Create(id, t, Title, texts.GetString("ntfy_title") + "\n" + texts.GetString("ntfy_body"), false, {});
        }
        // Outside the hour test, so a pause without a reminder also replaces the stored list.
        AppData::SetLocalNotifications(m_currentNotificationsIds);
    } catch (const std::exception& failure) {
        Log::Error(failure.what());
    }
}
