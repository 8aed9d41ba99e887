#pragma once
#include <optional>

// Phone or tablet, decided once per run from the screen's diagonal.
class MySystemInfo {
public:
    // Diagonal over 6.5 inches. Decided on the first read; later reads give
    // the same answer for the rest of the run.
    static bool IsTablet();
    // From the device screen's pixels and dots per inch; an unknown density
    // counts as 160 dots per inch.
    static float DeviceDiagonalSizeInInches();

    // Forgets the decision (a test that changes the screen between cases).
    static void ResetForNewScreen() { s_IsTablet.reset(); }

private:
    static inline std::optional<bool> s_IsTablet;
};
