#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

class Transform;

// A row of dots that pulse while something loads: each grows from 0.3 to full
// size and shrinks back over 2 x m_time seconds, each a sixth of m_time
// behind the one before. It runs by itself while its object is active.
class ImageWaiter : public Component {
public:
    float m_timer = 0.0f;
    float m_time = 1.0f;   // the half-period, seconds
    std::vector<Handle<Transform>> m_indicators;

protected:
    void Update() override;
};
