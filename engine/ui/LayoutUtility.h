#pragma once
#include "engine/ui/RectTransform.h"

// The sizes an object asks for, merged over its enabled layout elements: the
// value of the element with the highest priority that has one (>= 0); among
// equal priorities the largest. Preferred sizes are never below the minimum.
namespace LayoutUtility {

float GetMinSize(const RectTransform& rect, RectTransform::Axis axis);
float GetPreferredSize(const RectTransform& rect, RectTransform::Axis axis);
float GetFlexibleSize(const RectTransform& rect, RectTransform::Axis axis);

float GetMinWidth(const RectTransform& rect);
float GetPreferredWidth(const RectTransform& rect);
float GetFlexibleWidth(const RectTransform& rect);
float GetMinHeight(const RectTransform& rect);
float GetPreferredHeight(const RectTransform& rect);
float GetFlexibleHeight(const RectTransform& rect);

}  // namespace LayoutUtility
