/*
 * Simulates a camera as a small state machine driven by the test. Start and Stop both clear the
 * device name and the latest frame, so a frame from one run never shows up in the next.
 */
#include "engine/device/RecordingDeviceCamera.h"

#include "engine/io/Files.h"
#include "engine/io/JpegCodec.h"
#include "engine/io/PngCodec.h"

#include <algorithm>
#include <utility>

bool RecordingDeviceCamera::Start(const std::string& deviceName)
{
    // Recorded before the checks, so failed starts are listed too. The reset below ends a running
    // camera without counting as a Stop call.
    m_startCalls.push_back(deviceName);
    m_running = false;
    m_runningDevice.clear();
    m_latest.reset();
    const bool listed = std::any_of(m_devices.begin(), m_devices.end(),
                                    [&](const CameraDevice& device) { return device.name == deviceName; });
    if (!listed || m_startFails) return false;
    m_running = true;
    m_runningDevice = deviceName;
    return true;
}

void RecordingDeviceCamera::Stop()
{
    ++m_stopCalls;
    m_running = false;
    m_runningDevice.clear();
    m_latest.reset();
}

std::optional<CameraFrame> RecordingDeviceCamera::LatestFrame() const
{
    return m_running ? m_latest : std::nullopt;
}

void RecordingDeviceCamera::PushFrame(CameraFrame frame)
{
    if (m_running) m_latest = std::move(frame);
}

bool RecordingDeviceCamera::PushFrameFromFile(const std::string& path, int rotationDegrees)
{
    const std::optional<std::vector<std::uint8_t>> bytes = Files::ReadAllBytes(path);
    if (!bytes) return false;   // logged by Files
    // The content decides the codec, not the file extension; whatever does not look like PNG goes
    // to the JPEG decoder.
    std::optional<RgbaImage> image = LooksLikePng(*bytes) ? DecodePng(*bytes) : DecodeJpeg(*bytes);
    if (!image) return false;   // logged by the codec
    PushFrame({std::move(*image), rotationDegrees});
    return true;
}
