#pragma once
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <vector>

// What both games' touch input shares of a finger's drag.
namespace TouchPoints {
// The points a brush stroke paints for one drag event: one per screen pixel
// along the longer axis from where the last event ended, never that start
// point (the last event painted it), always the end point.
template <typename Paint>
void ForEachStrokePoint(Vector2 position, Vector2 delta, Paint paint)
{
    const Vector2 start = position - delta;
    const float steps = std::max({1.0f, std::fabs(delta.x), std::fabs(delta.y)});
    const Vector2 step = delta / steps;
    for (int i = 1; static_cast<float>(i) < steps; ++i) paint(start + step * static_cast<float>(i));
    paint(position);
}
}  // namespace TouchPoints
