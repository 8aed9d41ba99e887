#pragma once
#include <memory>

class DeviceCamera;
class Gallery;
class Leaderboard;
class LocalNotifications;
class Permissions;
class ScreenInfo;
class ShareIntent;
class SystemLanguage;
class UrlOpener;
class Vibration;

class RecordingDeviceCamera;
class RecordingGallery;
class RecordingLeaderboard;
class RecordingLocalNotifications;
class RecordingPermissions;
class RecordingScreenInfo;
class RecordingShareIntent;
class RecordingSystemLanguage;
class RecordingUrlOpener;
class RecordingVibration;

// The recording services UseRecording installed, for a test to set answers
// and read calls. Valid until one of them is replaced.
struct RecordingDevices {
    RecordingScreenInfo& screen;
    RecordingSystemLanguage& systemLanguage;
    RecordingVibration& vibration;
    RecordingGallery& gallery;
    RecordingDeviceCamera& camera;
    RecordingShareIntent& shareIntent;
    RecordingUrlOpener& urlOpener;
    RecordingLocalNotifications& localNotifications;
    RecordingLeaderboard& leaderboard;
    RecordingPermissions& permissions;
};

// Where the game finds the device's services. Each accessor returns the
// installed service, installing the desktop one on first use; read it for each
// call rather than keeping the reference, since tests swap services.
// A Set... with nullptr installs the desktop service again.
class Device {
public:
    static ::ScreenInfo& Screen();
    static ::SystemLanguage& SystemLanguage();
    static ::Vibration& Vibration();
    static ::Gallery& Gallery();
    static ::DeviceCamera& Camera();
    static ::ShareIntent& ShareIntent();
    static ::UrlOpener& UrlOpener();
    static ::LocalNotifications& LocalNotifications();
    static ::Leaderboard& Leaderboard();
    static ::Permissions& Permissions();

    static void SetScreen(std::unique_ptr<::ScreenInfo> service);
    static void SetSystemLanguage(std::unique_ptr<::SystemLanguage> service);
    static void SetVibration(std::unique_ptr<::Vibration> service);
    static void SetGallery(std::unique_ptr<::Gallery> service);
    static void SetCamera(std::unique_ptr<::DeviceCamera> service);
    static void SetShareIntent(std::unique_ptr<::ShareIntent> service);
    static void SetUrlOpener(std::unique_ptr<::UrlOpener> service);
    static void SetLocalNotifications(std::unique_ptr<::LocalNotifications> service);
    static void SetLeaderboard(std::unique_ptr<::Leaderboard> service);
    static void SetPermissions(std::unique_ptr<::Permissions> service);

    // Fresh recording services for all of them.
    static RecordingDevices UseRecording();
    // Fresh desktop services for all of them, with their defaults.
    static void UseDesktop();
};
