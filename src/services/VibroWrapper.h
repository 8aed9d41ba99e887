#pragma once

// One vibration pulse for right and wrong taps, each gated by its stored
// setting ("vibro_right", "vibro_wrong").
class VibroWrapper {
public:
    static void PlayVibroRight();
    static void PlayVibroWrong();
    // When either setting is on.
    static void PlayVibro();
    static bool IsVibroAvailable() { return true; }
};
