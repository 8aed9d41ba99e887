#pragma once
#include "engine/device/DeviceCamera.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// A virtual camera for tests: the test lists the devices and feeds the frames
// (PushFrame, for example pictures decoded from files). Start succeeds for a
// listed device unless the test makes starting fail.
class RecordingDeviceCamera : public DeviceCamera {
public:
    std::vector<CameraDevice> Devices() const override { return m_devices; }
    bool Start(const std::string& deviceName) override;
    void Stop() override;
    bool IsRunning() const override { return m_running; }
    std::optional<CameraFrame> LatestFrame() const override;

    void SetDevices(std::vector<CameraDevice> devices) { m_devices = std::move(devices); }
    void SetStartFails(bool fails) { m_startFails = fails; }
    // Becomes the latest frame while the camera runs; ignored while stopped.
    void PushFrame(CameraFrame frame);
    // The picture of a PNG or JPEG file as the next frame: a virtual camera
    // fed from image files. False (logged) when the file does not decode.
    bool PushFrameFromFile(const std::string& path, int rotationDegrees = 0);

    const std::vector<std::string>& StartCalls() const { return m_startCalls; }
    int StopCalls() const { return m_stopCalls; }
    const std::string& RunningDevice() const { return m_runningDevice; }
private:
    std::vector<CameraDevice> m_devices;
    bool m_startFails = false;
    bool m_running = false;
    std::string m_runningDevice;
    std::optional<CameraFrame> m_latest;
    std::vector<std::string> m_startCalls;
    int m_stopCalls = 0;
};
