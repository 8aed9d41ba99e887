#pragma once

// Constants of the 3D game.
struct VoxConstants {
    // The test mode; only the debug frame-time display reads it.
    static inline bool isTest = false;
    // The tag of colourable cubes, which the tap test compares.
    static constexpr const char* Tag = "Player";
};
