#pragma once

// A stored 2-vector; kept for records that may carry one.
struct SerializableVector2 {
    float X = 0.0f, Y = 0.0f;
    friend bool operator==(const SerializableVector2&, const SerializableVector2&) = default;
};
