#pragma once
#include "engine/core/Component.h"

// On a screen near 4:3 its aspect-ratio fitter takes the tablet ratio.
class ScreenFormatAspectRatioFitter : public Component {
public:
    float m_aspectRation4_3 = 100.0f;

protected:
    void Awake() override;
};
