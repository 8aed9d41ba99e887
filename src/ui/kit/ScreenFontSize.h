#pragma once
#include "engine/core/Component.h"

// On a screen near 4:3 (a tablet) its label takes the tablet font size.
class ScreenFontSize : public Component {
public:
    int m_fontSize_3x4 = 100;

protected:
    void Awake() override;
};
