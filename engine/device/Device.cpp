/*
 * Owns one service object per device feature and hands out references to it. Each static slot
 * starts empty; an accessor fills it with the desktop service on first use, a setter swaps in
 * another one, and UseRecording or UseDesktop replaces the whole set. Replacing a service destroys
 * the old one, so references obtained earlier end there. The header only forward-declares the
 * service types, so their full definitions are included here, where the objects are created and
 * destroyed.
 */
#include "engine/device/Device.h"

#include "engine/device/DesktopDeviceCamera.h"
#include "engine/device/DesktopGallery.h"
#include "engine/device/DesktopLeaderboard.h"
#include "engine/device/DesktopLocalNotifications.h"
#include "engine/device/DesktopPermissions.h"
#include "engine/device/DesktopScreenInfo.h"
#include "engine/device/DesktopShareIntent.h"
#include "engine/device/DesktopSystemLanguage.h"
#include "engine/device/DesktopUrlOpener.h"
#include "engine/device/DesktopVibration.h"
#include "engine/device/RecordingDeviceCamera.h"
#include "engine/device/RecordingGallery.h"
#include "engine/device/RecordingLeaderboard.h"
#include "engine/device/RecordingLocalNotifications.h"
#include "engine/device/RecordingPermissions.h"
#include "engine/device/RecordingScreenInfo.h"
#include "engine/device/RecordingShareIntent.h"
#include "engine/device/RecordingSystemLanguage.h"
#include "engine/device/RecordingUrlOpener.h"
#include "engine/device/RecordingVibration.h"

#include <utility>

namespace {
// One slot per service: the installed one, or the desktop one made on first use.
template <typename Service, typename Desktop>
class Slot {
public:
    // Builds the desktop service only while the slot is empty, so installing another service
    // before the first call means no desktop object is made here. The slot keeps ownership of what
    // it returns: the reference lasts only until the next Set or InstallRecording.
    Service& Get()
    {
        if (!m_service) m_service = std::make_unique<Desktop>();
        return *m_service;
    }
    // Takes ownership and destroys the previous service. A null pointer empties the slot, which
    // leaves it to the next Get to build a desktop service.
    void Set(std::unique_ptr<Service> service) { m_service = std::move(service); }

    template <typename Recording>
    Recording& InstallRecording()
    {
        auto recording = std::make_unique<Recording>();
        // Keeps the concrete Recording type, which m_service loses by holding it as a Service.
        // Moving the pointer changes the owner but not the object's address, so this reference
        // stays valid after the move.
        Recording& installed = *recording;
        m_service = std::move(recording);
        return installed;
    }
private:
    std::unique_ptr<Service> m_service;
};

// An empty slot needs no run-time construction, so the slots themselves are ready even while
// globals of other files are still being initialized.
Slot<ScreenInfo, DesktopScreenInfo> s_screen;
Slot<SystemLanguage, DesktopSystemLanguage> s_systemLanguage;
Slot<Vibration, DesktopVibration> s_vibration;
Slot<Gallery, DesktopGallery> s_gallery;
Slot<DeviceCamera, DesktopDeviceCamera> s_camera;
Slot<ShareIntent, DesktopShareIntent> s_shareIntent;
Slot<UrlOpener, DesktopUrlOpener> s_urlOpener;
Slot<LocalNotifications, DesktopLocalNotifications> s_localNotifications;
Slot<Leaderboard, DesktopLeaderboard> s_leaderboard;
Slot<Permissions, DesktopPermissions> s_permissions;
}  // namespace

::ScreenInfo& Device::Screen() { return s_screen.Get(); }
::SystemLanguage& Device::SystemLanguage() { return s_systemLanguage.Get(); }
::Vibration& Device::Vibration() { return s_vibration.Get(); }
::Gallery& Device::Gallery() { return s_gallery.Get(); }
::DeviceCamera& Device::Camera() { return s_camera.Get(); }
::ShareIntent& Device::ShareIntent() { return s_shareIntent.Get(); }
::UrlOpener& Device::UrlOpener() { return s_urlOpener.Get(); }
::LocalNotifications& Device::LocalNotifications() { return s_localNotifications.Get(); }
::Leaderboard& Device::Leaderboard() { return s_leaderboard.Get(); }
::Permissions& Device::Permissions() { return s_permissions.Get(); }

void Device::SetScreen(std::unique_ptr<::ScreenInfo> service) { s_screen.Set(std::move(service)); }
void Device::SetSystemLanguage(std::unique_ptr<::SystemLanguage> service) { s_systemLanguage.Set(std::move(service)); }
void Device::SetVibration(std::unique_ptr<::Vibration> service) { s_vibration.Set(std::move(service)); }
void Device::SetGallery(std::unique_ptr<::Gallery> service) { s_gallery.Set(std::move(service)); }
void Device::SetCamera(std::unique_ptr<::DeviceCamera> service) { s_camera.Set(std::move(service)); }
void Device::SetShareIntent(std::unique_ptr<::ShareIntent> service) { s_shareIntent.Set(std::move(service)); }
void Device::SetUrlOpener(std::unique_ptr<::UrlOpener> service) { s_urlOpener.Set(std::move(service)); }
void Device::SetLocalNotifications(std::unique_ptr<::LocalNotifications> service) { s_localNotifications.Set(std::move(service)); }
void Device::SetLeaderboard(std::unique_ptr<::Leaderboard> service) { s_leaderboard.Set(std::move(service)); }
void Device::SetPermissions(std::unique_ptr<::Permissions> service) { s_permissions.Set(std::move(service)); }

RecordingDevices Device::UseRecording()
{
    // The results bind to the members of RecordingDevices by position, so this order must match
    // the struct. Braces evaluate left to right, so the slots are replaced from screen to
    // permissions.
    return RecordingDevices{
        s_screen.InstallRecording<RecordingScreenInfo>(),
        s_systemLanguage.InstallRecording<RecordingSystemLanguage>(),
        s_vibration.InstallRecording<RecordingVibration>(),
        s_gallery.InstallRecording<RecordingGallery>(),
        s_camera.InstallRecording<RecordingDeviceCamera>(),
        s_shareIntent.InstallRecording<RecordingShareIntent>(),
        s_urlOpener.InstallRecording<RecordingUrlOpener>(),
        s_localNotifications.InstallRecording<RecordingLocalNotifications>(),
        s_leaderboard.InstallRecording<RecordingLeaderboard>(),
        s_permissions.InstallRecording<RecordingPermissions>(),
    };
}

void Device::UseDesktop()
{
    // Unlike setting null, this builds the services right away. It also replaces desktop services
    // already in place, so any state those objects held is dropped.
    s_screen.Set(std::make_unique<DesktopScreenInfo>());
    s_systemLanguage.Set(std::make_unique<DesktopSystemLanguage>());
    s_vibration.Set(std::make_unique<DesktopVibration>());
    s_gallery.Set(std::make_unique<DesktopGallery>());
    s_camera.Set(std::make_unique<DesktopDeviceCamera>());
    s_shareIntent.Set(std::make_unique<DesktopShareIntent>());
    s_urlOpener.Set(std::make_unique<DesktopUrlOpener>());
    s_localNotifications.Set(std::make_unique<DesktopLocalNotifications>());
    s_leaderboard.Set(std::make_unique<DesktopLeaderboard>());
    s_permissions.Set(std::make_unique<DesktopPermissions>());
}
