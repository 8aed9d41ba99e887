#pragma once
#include "engine/core/Math.h"

// A half-line in world space. Cameras make them from screen points; physics
// casts them against colliders. The direction is normalised by whoever makes one.
struct Ray {
    Vector3 origin{};
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    friend bool operator==(Ray, Ray) = default;
};
