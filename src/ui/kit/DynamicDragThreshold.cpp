/*
 * Multiplies the drag threshold of the EventSystem beside it by the screen density once, on
 * waking, cut to whole pixels: 10 at 2.55 gives 25.
 */
#include "src/ui/kit/DynamicDragThreshold.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "src/core/ScreenDensity.h"

void DynamicDragThreshold::Awake()
{
    EventSystem* events = GetComponent<EventSystem>();
    if (!events) return;
    // ScreenDensity::Scale is the density ScreenToolWrapper::Density reports.
    events->SetPixelDragThreshold(static_cast<int>(static_cast<float>(events->GetPixelDragThreshold()) * ScreenDensity::Scale()));
}
