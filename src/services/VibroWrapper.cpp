/*
 * Reads the stored settings at each call, so a changed setting applies from the next pulse on.
 */
#include "src/services/VibroWrapper.h"

#include "engine/device/Device.h"
#include "engine/device/Vibration.h"
#include "src/core/AppData.h"

void VibroWrapper::PlayVibroRight()
{
    if (AppData::GetVibroRightEnabled()) Device::Vibration().Vibrate();
}

void VibroWrapper::PlayVibroWrong()
{
    if (AppData::GetVibroWrongEnabled()) Device::Vibration().Vibrate();
}

void VibroWrapper::PlayVibro()
{
    // Gives a single pulse even when both settings are on.
    if (AppData::GetVibroRightEnabled() || AppData::GetVibroWrongEnabled()) Device::Vibration().Vibrate();
}
