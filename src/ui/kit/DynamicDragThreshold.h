#pragma once
#include "engine/core/Component.h"

// Scales the event system's drag threshold on its object by the screen's
// density, so a drag starts after the same physical distance everywhere.
class DynamicDragThreshold : public Component {
protected:
    void Awake() override;
};
