#pragma once
#include "engine/device/SettableScreenInfo.h"

// The window as the game's screen. The platform layer sets the values from the
// window and the command-line options (--size, --dpi); until then it reads as
// the default 540 x 960 window of unknown density.
class DesktopScreenInfo : public SettableScreenInfo {
public:
    DesktopScreenInfo() : SettableScreenInfo(540, 960) {}
};
