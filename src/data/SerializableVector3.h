#pragma once
#include "engine/core/Math.h"

// An engine 3-vector as stored inside records (the camera pose of a model).
struct SerializableVector3 {
    float X = 0.0f, Y = 0.0f, Z = 0.0f;
    friend bool operator==(const SerializableVector3&, const SerializableVector3&) = default;

    static SerializableVector3 FromVector3(Vector3 v) { return {v.x, v.y, v.z}; }
    Vector3 ToVector3() const { return {X, Y, Z}; }
};
