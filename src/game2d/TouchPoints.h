#pragma once
#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <vector>

// What both games' touch input reads of the fingers between pointer events.
namespace TouchPoints {
// Fingers still on the glass: one that lifted this frame is still listed, but
// no longer counts as down.
inline std::vector<Touch> TouchesDown()
{
    std::vector<Touch> down;
    for (const Touch& touch : Input::Touches())
        if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) down.push_back(touch);
    return down;
}

// Where the pointer is between events: the first finger down, else the mouse.
inline Vector2 PointerPosition()
{
    const std::vector<Touch> down = TouchesDown();
    return down.empty() ? Input::MousePosition() : down.front().position;
}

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
