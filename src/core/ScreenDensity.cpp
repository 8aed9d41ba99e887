/*
 * Replaces an unusable reported density with the baseline, so callers can divide by it.
 */
#include "src/core/ScreenDensity.h"

#include "engine/device/Device.h"
#include "engine/device/ScreenInfo.h"

#include <cmath>

float ScreenDensity::DotsPerInch()
{
    const float dpi = Device::Screen().Dpi();
    // NaN would pass the <= 0 test, hence isfinite.
    if (!std::isfinite(dpi) || dpi <= 0.0f) return BaselineDotsPerInch;
    return dpi;
}

float ScreenDensity::Scale() { return DotsPerInch() / BaselineDotsPerInch; }
