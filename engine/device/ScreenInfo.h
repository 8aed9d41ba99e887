#pragma once

// Parts of the screen that system bars or a notch cover, in pixels from each edge.
struct SafeAreaInsets {
    float top = 0.0f, bottom = 0.0f, left = 0.0f, right = 0.0f;
    friend bool operator==(SafeAreaInsets, SafeAreaInsets) = default;
};

// The raw facts about the screen the game runs on. Judgements built on them
// (phone or tablet, density factors) belong to the game.
class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    virtual int WidthPixels() const = 0;
    virtual int HeightPixels() const = 0;
    virtual float Dpi() const = 0;   // dots per inch; 0 when the device does not say
    virtual SafeAreaInsets Insets() const = 0;
};
