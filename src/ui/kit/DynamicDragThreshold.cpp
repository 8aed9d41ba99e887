#include "src/ui/kit/DynamicDragThreshold.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "src/services/ScreenToolWrapper.h"

void DynamicDragThreshold::Awake()
{
    EventSystem* events = GetComponent<EventSystem>();
    if (!events) return;
    events->SetPixelDragThreshold(static_cast<int>(static_cast<float>(events->GetPixelDragThreshold()) * ScreenToolWrapper::Density()));
}
