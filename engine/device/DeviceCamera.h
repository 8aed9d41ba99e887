#pragma once
#include "engine/io/RgbaImage.h"

#include <optional>
#include <string>
#include <vector>

struct CameraDevice {
    std::string name;
    bool isFrontFacing = false;
    friend bool operator==(const CameraDevice&, const CameraDevice&) = default;
};

// One picture from a running camera, as the sensor delivers it (rows top
// first); rotationDegrees is how far it must turn clockwise to stand upright.
struct CameraFrame {
    RgbaImage image;
    int rotationDegrees = 0;
};

// The device's cameras: which there are, and live frames from one of them.
// Permission is asked for separately (Permissions).
class DeviceCamera {
public:
    virtual ~DeviceCamera() = default;
    virtual std::vector<CameraDevice> Devices() const = 0;
    // Stops a running camera first. False (logged) when there is no camera of
    // that name or it does not start.
    virtual bool Start(const std::string& deviceName) = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
    // The newest frame; none while stopped or before the first frame arrives.
    virtual std::optional<CameraFrame> LatestFrame() const = 0;
};
