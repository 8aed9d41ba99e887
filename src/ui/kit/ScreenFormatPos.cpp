/*
 * Overwrites the anchored position once, in Awake, when the aspect is below 1.51, a limit just
 * above 3:2 (1.5).
 */
#include "src/ui/kit/ScreenFormatPos.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/kit/ScreenAspect.h"

namespace {
constexpr float TabletAspect = 1.51f;
}  // namespace

void ScreenFormatPos::Awake()
{
    if (ScreenAspect::Aspect() >= TabletAspect) return;
    if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform())) rect->SetAnchoredPosition(m_pos_4x3);
}
