/*
 * Derives the tap-blocking plane's active state from the scroll's vertical speed and touches the
 * plane only when that state changes.
 */
#include "src/ui/RowPool.h"

#include "engine/ui/ScrollRect.h"

void RowPool::BlockWhileFast(GameObject* plane, const ScrollRect* scroll, float unitsPerSecond)
{
    if (!plane) return;
    const float speed = scroll ? scroll->GetVelocity().y : 0.0f;
    const bool fast = speed > unitsPerSecond || speed < -unitsPerSecond;
    if (plane->IsActiveSelf() != fast) plane->SetActive(fast);
}
