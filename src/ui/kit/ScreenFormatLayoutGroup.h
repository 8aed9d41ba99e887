#pragma once
#include "engine/core/Component.h"

// On a screen below 1.55 (tablets and 3:2 phones) its row or column takes the tablet spacing.
class ScreenFormatLayoutGroup : public Component {
public:
    float m_spacing4_3 = 0.0f;

protected:
    void Awake() override;
};
