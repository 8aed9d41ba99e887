/*
 * Decides once, in Awake; an empty platform list matches nothing, so this component's own object
 * is hidden.
 */
#include "src/services/PlatformElement.h"

#include "engine/core/GameObject.h"

#include <algorithm>

void PlatformElement::Awake()
{
    if (std::find(platforms.begin(), platforms.end(), CurrentPlatform()) != platforms.end()) {
        if (GameObject* shown = target.Get()) shown->SetActive(true);
    } else {
        GetGameObject().SetActive(false);
    }
}
