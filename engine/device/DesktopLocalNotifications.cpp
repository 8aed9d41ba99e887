/*
 * Holds a schedule of notifications with their due moments, mirrors it in an XML file and shows
 * those whose moment has come. Send and Cancel change the list and write it out at once; ShowDue
 * takes the due entries off, saves, and hands them to the presenter, which by default goes through
 * libnotify. A frame hook added by the constructor calls ShowDue about once per poll period. The
 * hook and the public methods share one State, and its Load must run before the list is read or
 * changed.
 */
#include "engine/device/DesktopLocalNotifications.h"

#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Xml.h"

#include <libnotify/notify.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace {
using namespace std::chrono;

constexpr double PollPeriodSeconds = 1.0;

// The due moment is absolute and decides when to show, so a restart does not begin the wait again.
// The delay inside the notification stays as it was sent.
struct Entry {
    LocalNotification notification;
    Clock::TimePoint due;
};

// Written so that it reads back as the same double.
std::string ExactText(double seconds)
{
    // Seventeen significant digits are enough to restore any finite double: 0.1 is written as
    // 0.10000000000000001 and reads back as 0.1. The longest such text, exponent included, fits
    // the buffer.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", seconds);
    return text;
}

std::string SecondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

// The whole text must be a number in the range of T; trailing characters, an empty text or an
// overflow give nothing.
template <typename T>
std::optional<T> Number(const std::optional<std::string>& text)
{
    if (!text) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc{} || end != text->data() + text->size()) return std::nullopt;
    return value;
}

// Looks only at the variable and connects to nothing. It is asked before NotifyLibrary::Get, so a
// run without a bus does not open libnotify at all.
bool HasSessionBus()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return address && *address;
}

// libnotify, opened for the first notification shown: it brings GIO, D-Bus
// and gdk-pixbuf, which a run that shows none never loads. Null when it
// cannot be opened, which is logged once.
struct NotifyLibrary {
    // decltype takes the signatures from the headers without using the functions, so these
    // pointers create no link-time need for libnotify.
    decltype(&notify_is_initted) isInitted = nullptr;
    decltype(&notify_init) init = nullptr;
    decltype(&notify_notification_new) notificationNew = nullptr;
    decltype(&notify_notification_show) notificationShow = nullptr;
    decltype(&g_error_free) errorFree = nullptr;     // GLib's and GObject's, found through libnotify's own links
    decltype(&g_object_unref) objectUnref = nullptr;

    static const NotifyLibrary* Get()
    {
        // Open runs once, on the first call, and its result is kept, null included. Released from
        // its unique_ptr, the table is not destroyed at exit and stays valid for late callers.
        static const NotifyLibrary* const notify = Open().release();
        return notify;
    }

private:
    static std::unique_ptr<NotifyLibrary> Open()
    {
        // Static so that the library object outlives this call; the pointers found below lead into
        // it.
        static SharedLibrary library("libnotify.so.4");
        auto notify = std::make_unique<NotifyLibrary>();
        library.Find(notify->isInitted, "notify_is_initted");
        library.Find(notify->init, "notify_init");
        library.Find(notify->notificationNew, "notify_notification_new");
        library.Find(notify->notificationShow, "notify_notification_show");
        library.Find(notify->errorFree, "g_error_free");
        library.Find(notify->objectUnref, "g_object_unref");
        if (library.IsUsable()) return notify;
        Log::Error("device: libnotify.so.4 could not be loaded (" + library.Problem() + "); notifications show in the log only");
        return nullptr;
    }
};

// The desktop's notification service over the session bus; without a bus,
// or when the service refuses, the notification is a log line.
void ShowOnDesktop(const LocalNotification& notification)
{
    const std::string line = "device: notification " + std::to_string(notification.id) + ": " + notification.title +
                             ": " + notification.message;
    if (!HasSessionBus()) {
        Log::Info(line + " (no session bus; shown in the log only)");
        return;
    }
    const NotifyLibrary* notify = NotifyLibrary::Get();
    if (!notify) {
        Log::Info(line + " (shown in the log only)");
        return;
    }
    // Initialised once, by the first notification to get this far, whose title then serves as the
    // application name given to libnotify.
    if (!notify->isInitted() && !notify->init(notification.title.c_str())) {
        Log::Warning(line + " (the notification service cannot be reached; shown in the log only)");
        return;
    }
    NotifyNotification* shown = notify->notificationNew(notification.title.c_str(), notification.message.c_str(), nullptr);
    GError* error = nullptr;
    if (notify->notificationShow(shown, &error)) {
        Log::Info(line);
    } else {
        // The error can still be null after a refusal, so its message is read only when there is
        // one.
        Log::Warning(line + " (the notification service refused it: " + (error ? error->message : "no reason") +
                     "; shown in the log only)");
    }
    // Both belong to this function: the error if one was set, and the reference that
    // notify_notification_new returned.
    if (error) notify->errorFree(error);
    notify->objectUnref(shown);
}
}  // namespace

// Lives in a shared_ptr so that the frame hook can watch it through a weak_ptr and notice when the
// service is gone.
struct DesktopLocalNotifications::State {
    std::string path;
    bool loaded = false;
    std::vector<Entry> entries;
    Presenter presenter = ShowOnDesktop;
    // The minimum stands for "not polled yet". The hook tests for it before subtracting, since now
    // minus the minimum would overflow.
    Clock::TimePoint lastPoll = Clock::TimePoint::min();

    const std::string& Path()
    {
        if (path.empty()) path = Folders::PersistentDataPath() + "/" + ScheduleFile;
        return path;
    }

    void Load()
    {
        if (loaded) return;
        // Set first, so a file that is missing or unreadable is not tried again on each call.
        loaded = true;
        if (!Files::Exists(Path())) return;   // nothing was ever scheduled here
        XmlDocument document;
        if (!document.Load(Path()) || document.Root().Name() != "Notifications") {
            Log::Error("device: the notification schedule \"" + Path() + "\" cannot be read; it starts empty");
            return;
        }
        for (const XmlElement& element : document.Root().Children("Notification")) {
            const std::optional<int> id = Number<int>(element.Attribute("id"));
            const std::optional<long long> due = Number<long long>(element.Attribute("due"));
            const std::optional<double> delay = Number<double>(element.Attribute("delay"));
            // All three numbers must be readable for an entry to be kept, while a missing channel
            // just becomes "default".
            if (!id || !due || !delay) {
                Log::Warning("device: a notification of \"" + Path() + "\" lacks its id or moment; it is dropped");
                continue;
            }
            LocalNotification notification{*id, *delay, element.Child("Title").Text(), element.Child("Message").Text(),
                                           element.Attribute("channel").value_or("default")};
            entries.push_back({std::move(notification), Clock::TimePoint{milliseconds{*due}}});
        }
    }

    void Save()
    {
        XmlDocument document;
        XmlElement root = document.AppendRoot("Notifications");
        for (const Entry& entry : entries) {
            XmlElement element = root.AppendChild("Notification");
            element.SetAttribute("id", std::to_string(entry.notification.id));
            // Whole milliseconds since the clock's epoch, the unit Load reads back; any finer part
            // of the moment is cut off.
            element.SetAttribute("due", std::to_string(duration_cast<milliseconds>(entry.due.time_since_epoch()).count()));
            element.SetAttribute("delay", ExactText(entry.notification.delaySeconds));
            element.SetAttribute("channel", entry.notification.channel);
            element.AppendChild("Title").SetText(entry.notification.title);
            element.AppendChild("Message").SetText(entry.notification.message);
        }
        if (!document.Save(Path()))
            Log::Error("device: the notification schedule could not be written to \"" + Path() +
                       "\"; it is kept for this run only");
    }

    void ShowDue()
    {
        Load();
        const Clock::TimePoint now = Clock::UtcNow();
        // Direct calls count as polls too, so the hook waits a full period after them.
        lastPoll = now;
        std::vector<Entry> due;
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->due <= now) {
                due.push_back(std::move(*it));
                // erase returns the entry after the removed one, so the iterator advances only in
                // the other branch; advancing here as well would skip an entry.
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
        // Leaving here keeps the regular poll from rewriting the file when nothing has changed.
        if (due.empty()) return;
        // Off the schedule before it is shown, so a presenter that fails cannot show it twice.
        Save();
        std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return a.due < b.due; });
        // The loop runs over the local list, so a presenter may call Send or Cancel without
        // disturbing it.
        for (const Entry& entry : due)
            if (presenter) presenter(entry.notification);
    }
};

DesktopLocalNotifications::DesktopLocalNotifications(std::string schedulePath) : m_state(std::make_shared<State>())
{
    m_state->path = std::move(schedulePath);
    // The hook holds the schedule weakly and goes once the service has gone.
    auto hookId = std::make_shared<int>(0);
    // The hook's id exists only once Add has returned, after the lambda was built, so the lambda
    // reads it through the shared hookId.
    std::weak_ptr<State> weak = m_state;
    *hookId = FrameHooks::Add(FramePhase::Poll, [weak, hookId] {
        const std::shared_ptr<State> state = weak.lock();
        if (!state) {
            FrameHooks::Remove(*hookId);
            return;
        }
        const Clock::TimePoint now = Clock::UtcNow();
        // The first poll runs at once and so shows what fell due earlier. After a poll at 10.0 s,
        // one at 10.4 s is skipped and one at 11.0 s runs. If the clock was set back, now is below
        // lastPoll and the poll runs too, instead of waiting for the clock to catch up.
        if (state->lastPoll != Clock::TimePoint::min() && now >= state->lastPoll &&
            now - state->lastPoll < duration<double>(PollPeriodSeconds))
            return;
        state->ShowDue();
    });
}

// The frame hook finds the schedule gone and removes itself; removing it here
// could outlive the hook list when the service is a static's.
DesktopLocalNotifications::~DesktopLocalNotifications() = default;

void DesktopLocalNotifications::Send(const LocalNotification& notification)
{
    // Without this the Save below would write a list holding only what this run sent, and the
    // earlier entries in the file would be lost.
    m_state->Load();
    Log::Info("device: notification " + std::to_string(notification.id) + " \"" + notification.title + "\" scheduled in " +
              SecondsText(notification.delaySeconds) + " s on channel \"" + notification.channel + "\"");
    // A negative delay counts as zero: the notification is due now, but it appears with the next
    // ShowDue, not from here.
    const Clock::TimePoint due =
        Clock::UtcNow() + duration_cast<Clock::TimePoint::duration>(duration<double>(std::max(0.0, notification.delaySeconds)));
    std::vector<Entry>& entries = m_state->entries;
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [&](const Entry& entry) { return entry.notification.id == notification.id; });
    // Sending an id that is already scheduled replaces its content and moment in place, so
    // repeated sends do not pile up.
    if (same != entries.end()) *same = {notification, due};
    else entries.push_back({notification, due});
    m_state->Save();
}

void DesktopLocalNotifications::Cancel(int id)
{
    m_state->Load();
    // An unknown id ends here, with no log line and no file write.
    if (std::erase_if(m_state->entries, [id](const Entry& entry) { return entry.notification.id == id; }) == 0) return;
    Log::Info("device: notification " + std::to_string(id) + " cancelled");
    m_state->Save();
}

std::vector<LocalNotification> DesktopLocalNotifications::Scheduled() const
{
    m_state->Load();
    std::vector<LocalNotification> scheduled;
    // These are copies, and their delaySeconds is the delay as sent, not the time still left.
    for (const Entry& entry : m_state->entries) scheduled.push_back(entry.notification);
    return scheduled;
}

// Not held back by the poll period, which only the hook checks.
void DesktopLocalNotifications::ShowDue() { m_state->ShowDue(); }

// With an empty presenter, due notifications still leave the schedule but nothing shows them.
void DesktopLocalNotifications::SetPresenter(Presenter presenter) { m_state->presenter = std::move(presenter); }
