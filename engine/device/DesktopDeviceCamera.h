#pragma once
#include "engine/device/DeviceCamera.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The computer's webcams, through the kernel's video interface (V4L2): every
// "video<N>" node of the device folder that captures by streaming in YUYV or
// motion JPEG. A computer without one has no cameras. The kernel does not say
// which way a webcam faces, so none counts as front-facing.
//
// Frames are taken from the driver's queue without waiting: LatestFrame
// hands back the newest frame that has arrived by then (decoded once) and
// gives the older ones back to the driver.
class DesktopDeviceCamera : public DeviceCamera {
public:
    explicit DesktopDeviceCamera(std::string deviceFolder = "/dev");
    ~DesktopDeviceCamera() override;
    DesktopDeviceCamera(const DesktopDeviceCamera&) = delete;
    DesktopDeviceCamera& operator=(const DesktopDeviceCamera&) = delete;

    // Named "<card> (<node path>)", so two cameras of one model differ.
    std::vector<CameraDevice> Devices() const override;
    bool Start(const std::string& deviceName) override;
    void Stop() override;
    bool IsRunning() const override { return m_fd >= 0; }
    std::optional<CameraFrame> LatestFrame() const override;

private:
    struct Buffer {
        void* start = nullptr;
        std::size_t length = 0;
    };
    struct Node {
        std::string path;
        std::string name;
    };

    std::vector<Node> CaptureNodes() const;
    bool StartNode(const Node& node);
    // Drains the driver's queue; false once the camera has gone (it is then stopped).
    bool Poll() const;
    void Release() const;

    std::string m_deviceFolder;
    // The driver's queue changes under us whatever we do; reading the newest
    // frame is what drains it, so the stream's state lives with the reads.
    mutable int m_fd = -1;
    mutable std::vector<Buffer> m_buffers;
    mutable std::optional<CameraFrame> m_latest;
    std::uint32_t m_pixelFormat = 0;
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerLine = 0;
    std::string m_runningName;
};
