/*
 * Casts a line from a screen point along the forward axis onto the plane of a rectangle, takes the
 * hit into local space and tests it against the rectangle; without a hit, the point conversions
 * return empty and the containment test false.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/ui/RectTransform.h"

#include <cmath>

namespace RectTransformUtility {

std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint)
{
    const Vector3 origin{screenPoint.x, screenPoint.y, 0.0f};
    const Vector3 direction = Vector3::Forward();
    const Vector3 normal = rect.GetRotation() * Vector3::Forward();
    const float facing = Vector3::Dot(normal, direction);
    if (std::fabs(facing) < 1e-6f) return std::nullopt;
    // Distance along the line to the plane through the pivot: with an unrotated rectangle at z = 5
    // it is 5 / 1 = 5. It may be negative, for a plane at z below 0.
    const float distance = Vector3::Dot(rect.GetPosition() - origin, normal) / facing;
    return origin + direction * distance;
}

std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint)
{
    const std::optional<Vector3> world = ScreenPointToWorldPointInRectangle(rect, screenPoint);
    if (!world) return std::nullopt;
    const Vector3 local = rect.InverseTransformPoint(*world);
    return Vector2{local.x, local.y};
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint)
{
    const std::optional<Vector2> local = ScreenPointToLocalPointInRectangle(rect, screenPoint);
    return local && rect.GetRect().Contains(*local);
}

Vector2 WorldToScreenPoint(Vector3 worldPoint) { return {worldPoint.x, worldPoint.y}; }

}  // namespace RectTransformUtility
