/*
 * Works out the screen's diagonal in inches and caches whether it passes the tablet threshold.
 */
#include "src/core/MySystemInfo.h"

#include "engine/device/Device.h"
#include "engine/device/ScreenInfo.h"
#include "src/core/ScreenDensity.h"

#include <cmath>

namespace {
constexpr float TabletDiagonalInches = 6.5f;
}  // namespace

bool MySystemInfo::IsTablet()
{
    // A diagonal of exactly 6.5 inches is not a tablet.
    if (!s_IsTablet) s_IsTablet = DeviceDiagonalSizeInInches() > TabletDiagonalInches;
    return *s_IsTablet;
}

float MySystemInfo::DeviceDiagonalSizeInInches()
{
    const ScreenInfo& screen = Device::Screen();
    const float dpi = ScreenDensity::DotsPerInch();
    // 1200 x 1600 pixels at 160 dpi give 7.5 x 10 inches, a diagonal of 12.5.
    const float width = static_cast<float>(screen.WidthPixels()) / dpi;
    const float height = static_cast<float>(screen.HeightPixels()) / dpi;
    return std::sqrt(width * width + height * height);
}
