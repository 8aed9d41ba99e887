/*
 * Turns an image by counting its angle down, with long frames capped at 0.05 seconds.
 */
#include "src/ui/ImageWaiterNew.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace {
constexpr float MaxStepSeconds = 0.05f;
constexpr float FullTurnDegrees = 360.0f;
constexpr float WrapBelowDegrees = 10.0f;
constexpr float SlowingDegrees = 90.0f;
constexpr float TurnDegreesPerSecond = 270.0f;
constexpr float SlowingFactor = 3.0f;
}  // namespace

void ImageWaiterNew::Update()
{
    // The slow part only creeps towards zero, so the turn is ended at 10 degrees.
    if (m_angle <= WrapBelowDegrees) m_angle += FullTurnDegrees;
    const float dt = std::min(MaxStepSeconds, Time::DeltaTime());
    // Both speeds meet at 90 degrees: 3 x 90 = 270.
    if (m_angle < SlowingDegrees)
        m_angle -= SlowingFactor * m_angle * dt;
    else
        m_angle -= TurnDegreesPerSecond * dt;
    if (Transform* image = m_image.Get()) image->SetEulerAngles({0.0f, 0.0f, m_angle});
}
