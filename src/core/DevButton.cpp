/*
 * Deactivates the whole game object on waking, not just this component.
 */
#include "src/core/DevButton.h"

#include "engine/core/GameObject.h"

void DevButton::Awake() { GetGameObject().SetActive(false); }
