#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Transform;

// An image that turns at 270 degrees a second and slows down over the last
// 90 degrees of each turn, then jumps ahead by a whole turn. It runs by
// itself while its object is active.
class ImageWaiterNew : public Component {
public:
    float m_angle = 0.0f;   // degrees
    Handle<Transform> m_image;

protected:
    void Update() override;
};
