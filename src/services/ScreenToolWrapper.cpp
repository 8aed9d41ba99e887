/*
 * Forwards each question to the density helper or the device's current insets; nothing is cached,
 * so every call asks again.
 */
#include "src/services/ScreenToolWrapper.h"

#include "engine/device/Device.h"
#include "engine/device/ScreenInfo.h"
#include "src/core/ScreenDensity.h"

float ScreenToolWrapper::Density() { return ScreenDensity::Scale(); }

float ScreenToolWrapper::IphoneXExtraPixels() { return Device::Screen().Insets().top; }

float ScreenToolWrapper::IphoneXExtraBottomPixels() { return Device::Screen().Insets().bottom; }
