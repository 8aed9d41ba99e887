/*
 * Pulses a row of dots from one shared timer that each dot reads with its own delay.
 */
#include "src/ui/ImageWaiter.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
constexpr float SmallestScale = 0.3f;
constexpr float DotLagShare = 1.0f / 6.0f;

float Lerp(float from, float to, float t) { return from + (to - from) * t; }
}  // namespace

void ImageWaiter::Update()
{
    m_timer += Time::DeltaTime();
    if (m_timer > 2.0f * m_time) m_timer = 0.0f;
    if (!(m_time > 0.0f)) return;   // a template without a period has nothing to animate
    for (std::size_t i = 0; i < m_indicators.size(); ++i) {
        Transform* dot = m_indicators[i].Get();
        if (!dot) continue;
        float t = (m_timer - static_cast<float>(i) * m_time * DotLagShare) / m_time;
        // A dot still behind the timer's restart belongs to the end of the previous pulse: with
        // m_time 1 and the timer at 0.1, dot 1 gets -0.07, lifted to 1.93, nearly shrunk.
        if (t < 0.0f) t += 2.0f;
        const float scale = t < 1.0f ? Lerp(SmallestScale, 1.0f, t) : Lerp(1.0f, SmallestScale, t - 1.0f);
        dot->SetLocalScale({scale, scale, 1.0f});
    }
}
