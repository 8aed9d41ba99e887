#pragma once
#include "engine/core/Math.h"

// An engine rotation as stored inside records (the camera pose of a model).
struct SerializableQuaternion {
    float X = 0.0f, Y = 0.0f, Z = 0.0f, W = 0.0f;
    friend bool operator==(const SerializableQuaternion&, const SerializableQuaternion&) = default;

    static SerializableQuaternion FromQuaternion(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
    Quaternion ToQuaternion() const { return {X, Y, Z, W}; }
};
