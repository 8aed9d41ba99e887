#pragma once
#include "engine/device/ScreenInfo.h"

// A screen whose every value a test sets; starts as a 1080 x 1920 phone
// screen of unknown density with no insets.
class RecordingScreenInfo : public ScreenInfo {
public:
    int WidthPixels() const override { return m_width; }
    int HeightPixels() const override { return m_height; }
    float Dpi() const override { return m_dpi; }
    SafeAreaInsets Insets() const override { return m_insets; }

    void SetSize(int widthPixels, int heightPixels) { m_width = widthPixels; m_height = heightPixels; }
    void SetDpi(float dpi) { m_dpi = dpi; }
    void SetInsets(SafeAreaInsets insets) { m_insets = insets; }
private:
    int m_width = 1080, m_height = 1920;
    float m_dpi = 0.0f;
    SafeAreaInsets m_insets;
};
