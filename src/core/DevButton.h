#pragma once
#include "engine/core/Component.h"

// A developer's button left in a scene: it hides its own object when it wakes.
class DevButton : public Component {
protected:
    void Awake() override;
};
