#pragma once
#include "engine/core/Component.h"

// Scales the element between its 4:3 and its 16:9 scale by how tall the
// portrait screen is; landscape screens take the 4:3 scale.
class ScreenFormatScale : public Component {
public:
    float m_9x16Scale = 1.0f;
    float m_3x4Scale = 1.0f;

protected:
    void Start() override;
};
