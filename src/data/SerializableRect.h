#pragma once
#include "engine/core/Math.h"

// An engine rectangle as stored inside records (the view rectangle of a work).
struct SerializableRect {
    float X = 0.0f, Y = 0.0f, Width = 0.0f, Height = 0.0f;
    friend bool operator==(const SerializableRect&, const SerializableRect&) = default;

    static SerializableRect FromRect(Rect rect) { return {rect.x, rect.y, rect.width, rect.height}; }
    Rect ToRect() const { return {X, Y, Width, Height}; }
};
