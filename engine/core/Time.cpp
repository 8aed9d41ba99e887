#include "engine/core/Time.h"

namespace {
// Each frame moves the smoothed time a fifth of the way to the frame's own:
// after a hitch it is back within a tenth of the step in about ten frames.
constexpr double SmoothingShare = 0.2;
}  // namespace

void Time::Advance(double unscaledSeconds)
{
    if (unscaledSeconds < 0.0) unscaledSeconds = 0.0;
    s_unscaledDeltaTime = unscaledSeconds;
    s_deltaTime = unscaledSeconds * s_timeScale;
    s_smoothDeltaTime = s_frameCount == 0 ? s_deltaTime : s_smoothDeltaTime + (s_deltaTime - s_smoothDeltaTime) * SmoothingShare;
    s_unscaledTime += s_unscaledDeltaTime;
    s_time += s_deltaTime;
    ++s_frameCount;
}

void Time::Reset()
{
    s_deltaTime = s_unscaledDeltaTime = s_smoothDeltaTime = s_time = s_unscaledTime = 0.0;
    s_timeScale = 1.0f;
    s_frameCount = 0;
    s_targetFrameRate = -1;
}
