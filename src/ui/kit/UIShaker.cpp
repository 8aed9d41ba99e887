/*
 * Shakes the object by random offsets to its rotation that shrink by shake_decay each frame.
 * BeginCycle stores the base rotation and refills the intensity; Update spends it and starts the
 * next cycle once it has run out.
 */
#include "src/ui/kit/UIShaker.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace {
constexpr float JitterShare = 0.2f;

Quaternion Normalised(Quaternion q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Written as a negation so that a NaN length also ends here, not only zero.
    if (!(length > 0.0f)) return Quaternion::Identity();
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}
}  // namespace

void UIShaker::BeginCycle()
{
    originRotation = GetTransform().GetRotation();
    temp_shake_intensity = shake_intensity;
}

void UIShaker::Update()
{
    if (!running) return;
    if (temp_shake_intensity <= 0.0f) {
        BeginCycle();
        return;
    }
    auto jitter = [this] { return JitterShare * Random::Range(-temp_shake_intensity, temp_shake_intensity); };
    // Each frame starts from the stored base, so offsets do not pile up within a cycle. At
    // intensity 0.4 a component moves by at most 0.08, and the result needs normalising.
    const Quaternion shaken{originRotation.x + jitter(), originRotation.y + jitter(), originRotation.z + jitter(),
                            originRotation.w + jitter()};
    GetTransform().SetRotation(Normalised(shaken));
    temp_shake_intensity -= shake_decay;
}

void UIShaker::Pause()
{
    running = false;
    GetTransform().SetRotation(Quaternion::Identity());
    temp_shake_intensity = 0.0f;
}

void UIShaker::Resume()
{
    running = true;
    BeginCycle();
}
