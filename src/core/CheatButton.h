#pragma once
#include "engine/core/Component.h"

// A cheat button left in a scene: it hides its own object when it wakes.
class CheatButton : public Component {
protected:
    void Awake() override;
};
