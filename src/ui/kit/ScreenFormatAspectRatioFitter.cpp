/*
 * Replaces the fitter's ratio once, in Awake, when the screen's aspect is below 1.45; on longer
 * screens, or without a fitter, nothing changes.
 */
#include "src/ui/kit/ScreenFormatAspectRatioFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "src/ui/kit/ScreenAspect.h"

namespace {
constexpr float NearTabletAspect = 1.45f;
}  // namespace

void ScreenFormatAspectRatioFitter::Awake()
{
    if (ScreenAspect::Aspect() >= NearTabletAspect) return;
    if (AspectRatioFitter* fitter = GetComponent<AspectRatioFitter>()) fitter->SetAspectRatio(m_aspectRation4_3);
}
