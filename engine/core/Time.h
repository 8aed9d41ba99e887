#pragma once
#include <cstdint>

// Frame time as the game reads it. The frame loop advances it once per frame,
// before anything else runs; values hold still for the rest of the frame.
// Totals are kept in double so waits of whole seconds land on whole frames.
class Time {
public:
    static float DeltaTime() { return static_cast<float>(s_deltaTime); }            // scaled
    static float UnscaledDeltaTime() { return static_cast<float>(s_unscaledDeltaTime); }
    // The scaled frame time smoothed over the last frames: a steady frame time
    // unchanged, a single slow frame spread out instead of a jump. For effects
    // that should flow evenly rather than keep exact time.
    static float SmoothDeltaTime() { return static_cast<float>(s_smoothDeltaTime); }
    static double SinceStart() { return s_time; }                                     // scaled seconds
    static double UnscaledSinceStart() { return s_unscaledTime; }
    static float TimeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0.0f ? 0.0f : scale; }
    static std::int64_t FrameCount() { return s_frameCount; }
    static int TargetFrameRate() { return s_targetFrameRate; }                        // -1: the platform default (60)
    static void SetTargetFrameRate(int framesPerSecond) { s_targetFrameRate = framesPerSecond; }

    // The frame loop's side.
    static void Advance(double unscaledSeconds);
    static void Reset();

private:
    static inline double s_deltaTime = 0.0;
    static inline double s_unscaledDeltaTime = 0.0;
    static inline double s_smoothDeltaTime = 0.0;
    static inline double s_time = 0.0;
    static inline double s_unscaledTime = 0.0;
    static inline float s_timeScale = 1.0f;
    static inline std::int64_t s_frameCount = 0;
    static inline int s_targetFrameRate = -1;
};
