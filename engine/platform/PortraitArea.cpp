#include "engine/platform/PortraitArea.h"

#include <algorithm>

PixelRect PortraitArea(int windowWidth, int windowHeight)
{
    windowWidth = std::max(windowWidth, 0);
    windowHeight = std::max(windowHeight, 0);
    // Whole pixels, rounded down: 3 * height / 4 never makes the area wider than 3:4.
    const long widest = static_cast<long>(windowHeight) * 3 / 4;
    if (windowWidth <= widest) return {0, 0, windowWidth, windowHeight};
    const int width = static_cast<int>(widest);
    return {(windowWidth - width) / 2, 0, width, windowHeight};
}
