#pragma once
#include "engine/device/ScreenInfo.h"

// A screen whose values are set from outside: by the platform layer on the
// desktop, by the test in the recording screen.
class SettableScreenInfo : public ScreenInfo {
public:
    int WidthPixels() const override { return m_width; }
    int HeightPixels() const override { return m_height; }
    float Dpi() const override { return m_dpi; }
    SafeAreaInsets Insets() const override { return m_insets; }

    void SetSize(int widthPixels, int heightPixels) { m_width = widthPixels; m_height = heightPixels; }
    void SetDpi(float dpi) { m_dpi = dpi; }
    void SetInsets(SafeAreaInsets insets) { m_insets = insets; }

protected:
    SettableScreenInfo(int widthPixels, int heightPixels) : m_width(widthPixels), m_height(heightPixels) {}

private:
    int m_width = 0, m_height = 0;
    float m_dpi = 0.0f;   // 0: unknown
    SafeAreaInsets m_insets;
};
