#pragma once
#include "engine/core/Component.h"

// After m_takts frames (so the layout has placed the element), on a screen
// below 1.51 the element takes its tablet size, also as a layout element.
// Then it stops watching.
class ScreenFormatRectSize : public Component {
public:
    int taktsCounter = 0;
    float m_forceWidth4_3 = 100.0f;
    float m_forceHeight4_3 = 100.0f;
    int m_takts = 0;

protected:
    void Update() override;
};
