#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/device/DeviceCamera.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Texture2D;

// The device camera behind the photo page window: asks for the camera
// permission, starts the chosen camera, hands out the centre square of every
// frame with the angle it stands turned by, takes an upright square snapshot
// and switches between the device's cameras. Its lines go through the
// development-build logger, "[CameraPlugin] " first.
class CameraPlugin : public Component {
public:
    // (frame texture, angle in degrees) for each new frame while the camera runs.
    Event<std::shared_ptr<Texture2D>, float> OnUpdateTexture;
    Event<bool> InitComplete;
    // The window's quality slider value; kept, not used here.
    float Quality = 1.0f;

    // Init once the camera permission is granted (asked for when it is not).
    void Initilized();
    void Init();
    // The centre square of the newest frame, turned upright, in 24-bit RGB;
    // none without a running camera or before its first frame. Stops the camera.
    std::shared_ptr<Texture2D> TakeSnapshot();
    void ChangeCamera();
    void Stop();
    std::optional<CameraDevice> CurrentDevice() const;
    std::shared_ptr<Texture2D> GetTextureByQuality() const { return texture; }
    void ForceUpdate();

    bool IsAvalibleCam() const { return isAvalibleCam; }
    bool HasFeed() const { return m_feedRunning; }
    int IndexCam() const { return indexCam; }
    int Orient() const { return orient; }
    const std::vector<CameraDevice>& Devices() const { return devices; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void FrameStep();
    void StopFeed();

    bool m_feedRunning = false;
    std::string _deviceName;
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<Texture2D> gallery;
    bool isAvalibleCam = false;
    std::vector<CameraDevice> devices;
    int indexCam = 0;
    int orient = 0;
    bool m_force = false;
    // The missing feed is told once per Init, not every frame.
    bool m_missingFeedLogged = false;
};
