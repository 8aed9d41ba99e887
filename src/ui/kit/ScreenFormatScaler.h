#pragma once
#include "engine/core/Component.h"

// On a screen near 4:3 the element takes the tablet scale.
class ScreenFormatScaler : public Component {
public:
    float m_forceScaleX = 1.0f;
    float m_forceScaleY = 1.0f;

protected:
    void Awake() override;
};
