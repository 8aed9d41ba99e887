#pragma once

// The screen's density and safe-area insets.
class ScreenToolWrapper {
public:
    // A scale factor, not dots per inch: pixels per density-independent unit
    // (dots per inch / 160; 1 when the screen does not say). Sizes set in
    // pixels for a 160 dpi screen (drag thresholds, reserved heights) are
    // multiplied by it.
    static float Density();
    // Top and bottom safe-area insets in screen pixels.
    static float IphoneXExtraPixels();
    static float IphoneXExtraBottomPixels();
    static bool IsIphoneX() { return false; }
};
