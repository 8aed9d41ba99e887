/*
 * Overwrites the local scale once, in Awake, when the aspect is below 1.45; x and y may differ and
 * z becomes 1.
 */
#include "src/ui/kit/ScreenFormatScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "src/ui/kit/ScreenAspect.h"

namespace {
constexpr float NearTabletAspect = 1.45f;
}  // namespace

void ScreenFormatScaler::Awake()
{
    if (ScreenAspect::Aspect() >= NearTabletAspect) return;
    GetTransform().SetLocalScale({m_forceScaleX, m_forceScaleY, 1.0f});
}
