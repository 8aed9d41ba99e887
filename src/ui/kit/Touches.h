#pragma once
#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <vector>

// The fingers a gesture reads between pointer events.
namespace Touches {
// Below this many pixels apart two fingers give no usable ratio: a pinch that
// starts with both on one point (the desktop's mirrored finger at the screen
// centre) waits until they part instead of dividing by zero.
inline constexpr float LeastPinchPixels = 1.0f;

// Fingers still on the glass: one that lifted this frame is still listed, but
// no longer counts as down.
std::vector<Touch> Down();
// Where the pointer is between events: the first finger down, else the mouse.
Vector2 PointerPosition();
}  // namespace Touches
