#include "engine/device/DesktopDeviceCamera.h"

#include "engine/core/Log.h"

bool DesktopDeviceCamera::Start(const std::string& deviceName)
{
    Log::Error("device: there is no camera \"" + deviceName + "\" on this computer; no frames will come");
    return false;
}
