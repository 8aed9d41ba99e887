/*
 * Tests the replaceable device services behind Device and the recording versions that tests
 * install in their place. A test calls a service through Device, then asks the recording what
 * reached it, or sets beforehand what it will answer. Because the installed services are shared by
 * the whole program, the fixture restores the desktop ones after each of its tests. The tests of
 * the recording permissions, leaderboard and camera build their own objects and leave Device
 * alone.
 */
#include "engine/device/Device.h"

#include "engine/device/DesktopGallery.h"
#include "engine/device/DesktopVibration.h"
#include "engine/device/DeviceCamera.h"
#include "engine/device/Gallery.h"
#include "engine/device/Leaderboard.h"
#include "engine/device/Permissions.h"
#include "engine/device/RecordingDeviceCamera.h"
#include "engine/device/RecordingLeaderboard.h"
#include "engine/device/RecordingPermissions.h"
#include "engine/device/RecordingScreenInfo.h"
#include "engine/device/RecordingSystemLanguage.h"
#include "engine/device/RecordingVibration.h"
#include "engine/device/ScreenInfo.h"
#include "engine/device/SystemLanguage.h"
#include "engine/device/Vibration.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Leaves the desktop services installed for whatever test runs next.
class DeviceTest : public ::testing::Test {
protected:
    void TearDown() override { Device::UseDesktop(); }
};
}  // namespace

TEST_F(DeviceTest, CallsReachTheInstalledRecordingServices)
{
    // The returned members give access to the same objects that Device now hands out, so values
    // set here are seen by callers and their calls can be counted here.
    RecordingDevices devices = Device::UseRecording();
    devices.screen.SetSize(1080, 1920);
    devices.screen.SetDpi(420.0f);
    devices.systemLanguage.SetLanguage("de-DE");

    Device::Vibration().Vibrate();
    Device::Vibration().Vibrate();
    EXPECT_EQ(devices.vibration.Pulses(), 2);
    EXPECT_EQ(Device::Screen().Dpi(), 420.0f);
    EXPECT_EQ(Device::SystemLanguage().Language(), "de-DE");
    EXPECT_TRUE(Device::Camera().Devices().empty());

    // A second UseRecording starts from fresh recordings.
    RecordingDevices fresh = Device::UseRecording();
    Device::Vibration().Vibrate();
    // One, not three: the two earlier pulses went to the previous recording.
    EXPECT_EQ(fresh.vibration.Pulses(), 1);
}

TEST_F(DeviceTest, SettingNothingPutsTheDesktopServiceBack)
{
    Device::SetVibration(std::make_unique<RecordingVibration>());
    // A dynamic_cast of a pointer gives null when the type differs, so this tells which
    // implementation is installed.
    EXPECT_NE(dynamic_cast<RecordingVibration*>(&Device::Vibration()), nullptr);
    Device::SetVibration(nullptr);
    EXPECT_NE(dynamic_cast<DesktopVibration*>(&Device::Vibration()), nullptr);

    Device::UseRecording();
    Device::UseDesktop();
    EXPECT_NE(dynamic_cast<DesktopGallery*>(&Device::Gallery()), nullptr);
}

TEST(RecordingPermissions, AnswersAsSetAndAGrantStays)
{
    RecordingPermissions permissions;
    // Only Camera is given an answer. WriteStorage has none set and is granted, which shows the
    // default.
    permissions.SetRequestAnswer(Permission::Camera, false);
    std::vector<bool> answers;
    permissions.Request(Permission::Camera, [&](bool granted) { answers.push_back(granted); });
    permissions.Request(Permission::WriteStorage, [&](bool granted) { answers.push_back(granted); });
    // Checked right after the requests, so each callback has already run by the time Request
    // returns.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_FALSE(permissions.HasPermission(Permission::Camera));
    EXPECT_TRUE(permissions.HasPermission(Permission::WriteStorage));

    permissions.SetRequestAnswer(Permission::WriteStorage, false);   // already granted: no question is asked
    // A null callback is accepted. The request is still recorded as the third one, though the
    // grant is not asked for again.
    permissions.Request(Permission::WriteStorage, nullptr);
    EXPECT_TRUE(permissions.HasPermission(Permission::WriteStorage));
    EXPECT_EQ(permissions.Requests().size(), 3u);
}

TEST(RecordingLeaderboard, HeldAnswersArriveOnReleaseInOrder)
{
    RecordingLeaderboard leaderboard;
    // While answers are held, calls are noted but their callbacks wait, and even IsSignedIn()
    // stays false until the release.
    leaderboard.HoldAnswers(true);
    std::vector<int> order;
    leaderboard.SignIn([&](bool succeeded) {
        order.push_back(succeeded ? 1 : -1);
        // Asked from inside an answer: delivered by the same release.
        leaderboard.ReportScore(95, "daily", [&](bool reported) { order.push_back(reported ? 3 : -3); });
    });
    // Requested before the sign-in has been answered, yet it succeeds, because the sign-in's
    // answer is delivered first.
    leaderboard.ReportScore(120, "daily", [&](bool reported) { order.push_back(reported ? 2 : -2); });
    EXPECT_FALSE(leaderboard.IsSignedIn());
    EXPECT_TRUE(order.empty());

    leaderboard.ReleaseAnswers();
    EXPECT_TRUE(leaderboard.IsSignedIn());
    // Each callback adds its own number, negative on failure, so this shows both the success and
    // the order. The nested report comes last because it joined the queue during the release.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(leaderboard.Reports(), (std::vector<ScoreReport>{{120, "daily"}, {95, "daily"}}));
}

TEST(RecordingDeviceCamera, FramesArriveOnlyWhileAListedCameraRuns)
{
    RecordingDeviceCamera camera;
    camera.SetDevices({{"back", false}, {"front", true}});
    // Two pixels in one row at four bytes each, hence eight bytes.
    CameraFrame frame{RgbaImage{2, 1, {1, 2, 3, 255, 4, 5, 6, 255}}, 270};

    // Pushed while the camera is stopped, so it is dropped and does not turn up after the later
    // Start.
    camera.PushFrame(frame);
    EXPECT_FALSE(camera.LatestFrame());
    EXPECT_FALSE(camera.Start("webcam"));
    ASSERT_TRUE(camera.Start("front"));
    EXPECT_FALSE(camera.LatestFrame());   // nothing yet from this start
    camera.PushFrame(frame);
    ASSERT_TRUE(camera.LatestFrame());
    EXPECT_EQ(camera.LatestFrame()->rotationDegrees, 270);
    EXPECT_EQ(camera.LatestFrame()->image.rgba, frame.image.rgba);
    camera.Stop();
    EXPECT_FALSE(camera.LatestFrame());
    // The refused start with an unlisted name is recorded too.
    EXPECT_EQ(camera.StartCalls(), (std::vector<std::string>{"webcam", "front"}));
}
