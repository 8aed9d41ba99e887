/*
 * Keeps one camera feed running and turns its newest frame into a centre square for listeners.
 * Initilized reaches Init directly or through the permission answer, Init starts the chosen
 * device, and Update then drives FrameStep, which passes the square and its angle to
 * OnUpdateTexture. Two flags steer this: isAvalibleCam lets Update run, while m_feedRunning
 * records that Start succeeded and a Stop is owed. TakeSnapshot ends the feed, so live frames need
 * another Init afterwards.
 */
#include "src/photo/CameraPlugin.h"

#include "engine/device/Device.h"
#include "engine/device/Permissions.h"
#include "engine/render/Texture2D.h"
#include "src/core/DebugLogger.h"
#include "src/core/GameHelper.h"
#include "src/photo/PhotoTextures.h"

#include <string>

void CameraPlugin::Initilized()
{
    ::Permissions& permissions = Device::Permissions();
    if (permissions.HasPermission(Permission::Camera)) {
        Init();
        return;
    }
    // The answer may come after this component is gone, so the callback holds a handle and checks
    // it instead of keeping a raw pointer.
    Handle<CameraPlugin> self = this;
    permissions.Request(Permission::Camera, [self](bool granted) {
        CameraPlugin* plugin = self.Get();
        if (!plugin) return;
        if (granted) {
            DebugLogger::Log("[CameraPlugin] RequestPremission complete");
            plugin->Init();
        } else {
            DebugLogger::LogError("[CameraPlugin] RequestPremission Error");
            plugin->InitComplete.Invoke(false);
        }
    });
}

void CameraPlugin::Init()
{
    // Raised before any camera is tried, so after a failed start Update still reaches FrameStep,
    // which logs the missing feed once.
    isAvalibleCam = true;
    m_missingFeedLogged = false;
    StopFeed();
    devices = Device::Camera().Devices();
    if (devices.empty()) {
        DebugLogger::LogError("[CameraPlugin] devices == null || devices.Length == 0");
        return;
    }
    // A camera unplugged since the last switch leaves the index past the end.
    if (indexCam >= static_cast<int>(devices.size())) indexCam = 0;
    _deviceName = devices[static_cast<std::size_t>(indexCam)].name;
    if (_deviceName.empty()) {
        DebugLogger::LogError("[CameraPlugin] _deviceName == null");
        return;
    }
    if (!Device::Camera().Start(_deviceName)) {   // the device layer logged why
        DebugLogger::LogError("[CameraPlugin] the camera \"" + _deviceName + "\" did not start; there is no live picture");
        return;
    }
    m_feedRunning = true;
    DebugLogger::Log("[CameraPlugin] Init Camera");
    InitComplete.Invoke(true);
}

void CameraPlugin::StopFeed()
{
    // Makes repeated calls harmless: the device is stopped once for each successful Start.
    if (!m_feedRunning) return;
    m_feedRunning = false;
    Device::Camera().Stop();
}

void CameraPlugin::Stop()
{
    isAvalibleCam = false;
    StopFeed();
}

void CameraPlugin::ChangeCamera()
{
    StopFeed();
    // Wraps round the list of the last Init: with two cameras, index 1 becomes (1 + 1) % 2 = 0.
    // The empty case avoids a modulo by zero.
    indexCam = devices.empty() ? 0 : (indexCam + 1) % static_cast<int>(devices.size());
    Init();
}

std::optional<CameraDevice> CameraPlugin::CurrentDevice() const
{
    if (indexCam < 0 || indexCam >= static_cast<int>(devices.size())) return std::nullopt;
    return devices[static_cast<std::size_t>(indexCam)];
}

void CameraPlugin::Update()
{
    if (isAvalibleCam) FrameStep();
}

void CameraPlugin::ForceUpdate()
{
    m_force = true;
    FrameStep();
}

void CameraPlugin::FrameStep()
{
    // The device is asked as well as the flag, because the flag only tells that this class started
    // it.
    if (!m_feedRunning || !Device::Camera().IsRunning()) {
        if (!m_missingFeedLogged) DebugLogger::LogError("[CameraPlugin] there is no camera feed; no frame is shown");
        m_missingFeedLogged = true;
        return;
    }
    const std::optional<CameraFrame> frame = Device::Camera().LatestFrame();
    if (!frame) return;   // the first frame is still on its way
    // The pixels stay unturned here and listeners get the angle: a frame rotated by 90 is reported
    // as -90.
    orient = -frame->rotationDegrees;
    std::shared_ptr<Texture2D> square = PhotoTextures::CentreSquare(frame->image, TextureFormat::RGBA32);
    if (!square) return;
    // The previous frame's texture goes with this assignment unless a shower still holds it.
    texture = std::move(square);
    OnUpdateTexture.Invoke(texture, static_cast<float>(orient));
}

std::shared_ptr<Texture2D> CameraPlugin::TakeSnapshot()
{
    if (!isAvalibleCam || !m_feedRunning || !Device::Camera().IsRunning()) return nullptr;
    const std::optional<CameraFrame> frame = Device::Camera().LatestFrame();
    if (!frame) return nullptr;
    orient = -frame->rotationDegrees;
    std::shared_ptr<Texture2D> shot = PhotoTextures::CentreSquare(frame->image, TextureFormat::RGB24);
    if (!shot) return nullptr;
    // Stopped only once a square exists, so an attempt that returned null above leaves the feed
    // running for another try.
    isAvalibleCam = false;
    StopFeed();
    DebugLogger::Log("[CameraPlugin] snapshot orient " + std::to_string(orient));
    // Angles a full turn apart share a case, such as 90 and -270. A half turn is two quarter turns
    // the same way, and 0 returns the square as it is.
    switch (orient) {
    case 90:
    case -270: return GameHelper::Rotate(*shot, false);
    case 270:
    case -90: return GameHelper::Rotate(*shot, true);
    case 180: return GameHelper::Rotate(*GameHelper::Rotate(*shot, false), false);
    case -180: return GameHelper::Rotate(*GameHelper::Rotate(*shot, true), true);
    default: return shot;
    }
}

void CameraPlugin::OnDestroy() { StopFeed(); }
