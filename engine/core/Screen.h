#pragma once

// The drawing surface in pixels, as the platform reports it.
class Screen {
public:
    static int Width() { return s_width; }
    static int Height() { return s_height; }
    static float Dpi() { return s_dpi; }   // 0 when the display does not say
    static void SetSize(int width, int height) { s_width = width; s_height = height; }
    static void SetDpi(float dpi) { s_dpi = dpi; }
private:
    static inline int s_width = 540;
    static inline int s_height = 960;
    static inline float s_dpi = 0.0f;
};
