#include "engine/core/Time.h"

void Time::Advance(double unscaledSeconds)
{
    if (unscaledSeconds < 0.0) unscaledSeconds = 0.0;
    s_unscaledDeltaTime = unscaledSeconds;
    s_deltaTime = unscaledSeconds * s_timeScale;
    s_unscaledTime += s_unscaledDeltaTime;
    s_time += s_deltaTime;
    ++s_frameCount;
}

void Time::Reset()
{
    s_deltaTime = s_unscaledDeltaTime = s_time = s_unscaledTime = 0.0;
    s_timeScale = 1.0f;
    s_frameCount = 0;
    s_targetFrameRate = -1;
}
