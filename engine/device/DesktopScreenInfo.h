#pragma once
#include "engine/device/ScreenInfo.h"

// The window as the game's screen. The platform layer sets the values from the
// window and the command-line options (--size, --dpi); until then it reads as
// the default 540 x 960 window of unknown density.
class DesktopScreenInfo : public ScreenInfo {
public:
    int WidthPixels() const override { return m_width; }
    int HeightPixels() const override { return m_height; }
    float Dpi() const override { return m_dpi; }
    SafeAreaInsets Insets() const override { return m_insets; }

    void SetSize(int widthPixels, int heightPixels) { m_width = widthPixels; m_height = heightPixels; }
    void SetDpi(float dpi) { m_dpi = dpi; }
    void SetInsets(SafeAreaInsets insets) { m_insets = insets; }
private:
    int m_width = 540, m_height = 960;
    float m_dpi = 0.0f;
    SafeAreaInsets m_insets;
};
