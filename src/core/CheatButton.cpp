/*
 * Deactivates the button's own object as soon as it wakes.
 */
#include "src/core/CheatButton.h"

#include "engine/core/GameObject.h"

void CheatButton::Awake() { GetGameObject().SetActive(false); }
