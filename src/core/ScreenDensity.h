#pragma once

// The one place that turns the device's reported density into numbers the
// game divides by: a screen that does not say (0, or nonsense) counts as the
// baseline density of 160 dots per inch.
class ScreenDensity {
public:
    static constexpr float BaselineDotsPerInch = 160.0f;

    // Dots per inch, never 0.
    static float DotsPerInch();
    // Pixels per density-independent unit: dots per inch / 160 (1 when unknown).
    static float Scale();
};
