#pragma once
#include "engine/device/DeviceCamera.h"

#include <optional>
#include <string>
#include <vector>

// No webcam support yet: a desktop has no cameras, so the photo page window
// offers the gallery only.
class DesktopDeviceCamera : public DeviceCamera {
public:
    std::vector<CameraDevice> Devices() const override { return {}; }
    bool Start(const std::string& deviceName) override;
    void Stop() override {}
    bool IsRunning() const override { return false; }
    std::optional<CameraFrame> LatestFrame() const override { return std::nullopt; }
};
