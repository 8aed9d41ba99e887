/*
 * Blends linearly between two scales by height over width, once, in Start; unlike the aspect
 * checks, this depends on orientation.
 */
#include "src/ui/kit/ScreenFormatScale.h"

#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace {
constexpr float FourByThree = 1.33f;
constexpr float SixteenByNine = 1.78f;
}  // namespace

void ScreenFormatScale::Start()
{
    const float width = static_cast<float>(Screen::Width());
    const float tallness = width > 0.0f ? static_cast<float>(Screen::Height()) / width : FourByThree;
    // A tallness of 1.6 gives 0.27 / 0.45 = 0.6, so scales 0.8 and 1.0 blend to 0.92. Clamping
    // holds the end scales beyond either ratio.
    const float t = Mathf::Clamp01((tallness - FourByThree) / (SixteenByNine - FourByThree));
    const float scale = m_3x4Scale + (m_9x16Scale - m_3x4Scale) * t;
    GetTransform().SetLocalScale({scale, scale, 1.0f});
}
