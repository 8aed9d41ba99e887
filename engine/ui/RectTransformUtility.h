#pragma once
#include "engine/core/Math.h"

#include <optional>

class RectTransform;

// Conversions between screen pixels and UI rectangles. Canvases draw over the
// cameras with their world space in screen pixels, so no camera is involved:
// a screen point is the line through (x, y) along the view direction.
namespace RectTransformUtility {

// The point of the rectangle's plane under the screen point, in the
// rectangle's local space; empty when the plane is seen edge-on.
std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint);
// The same point in world space.
std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint);
// Whether the screen point falls inside the rectangle (lower and left edges included).
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
Vector2 WorldToScreenPoint(Vector3 worldPoint);

}  // namespace RectTransformUtility
