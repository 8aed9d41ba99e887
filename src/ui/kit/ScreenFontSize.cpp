/*
 * Overrides the label's font size once, in Awake, when the aspect is below 1.45; 2048x1536 (1.33)
 * qualifies, 3:2 does not.
 */
#include "src/ui/kit/ScreenFontSize.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "src/ui/kit/ScreenAspect.h"

namespace {
constexpr float NearTabletAspect = 1.45f;
}  // namespace

void ScreenFontSize::Awake()
{
    if (ScreenAspect::Aspect() >= NearTabletAspect) return;
    if (Text* label = GetComponent<Text>()) label->SetFontSize(m_fontSize_3x4);
}
