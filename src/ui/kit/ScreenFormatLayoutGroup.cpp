/*
 * Replaces the layout group's spacing once, in Awake; the 1.55 limit lets 3:2 screens (1.5)
 * through as well as 4:3 ones.
 */
#include "src/ui/kit/ScreenFormatLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "src/ui/kit/ScreenAspect.h"

namespace {
constexpr float WideTabletAspect = 1.55f;
}  // namespace

void ScreenFormatLayoutGroup::Awake()
{
    if (ScreenAspect::Aspect() >= WideTabletAspect) return;
    if (auto* group = GetComponent<HorizontalOrVerticalLayoutGroup>()) group->SetSpacing(m_spacing4_3);
}
