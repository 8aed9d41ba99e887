#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// On a screen below 1.51 (tablets and 3:2 phones) the element moves to its tablet position.
class ScreenFormatPos : public Component {
public:
    Vector2 m_pos_4x3{};

protected:
    void Awake() override;
};
