/*
 * Works out the sizes a rectangle asks for by merging its enabled layout elements. One template
 * does the merging, and the public functions differ in the getter they hand it. Nothing is cached,
 * so each call walks the components again, twice for a preferred size.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/ILayoutElement.h"

#include <algorithm>
#include <limits>

namespace {
// Take elements with (priority, size) of (0, 50), (1, -1), (1, 30) and (1, 40). The 50 is taken
// first, -1 is skipped, 30 replaces 50 for its higher priority, and 40 wins the tie.
template <typename Getter>
float LayoutProperty(const RectTransform& rect, Getter getter, float defaultValue)
{
    float value = defaultValue;
    // The lowest int, so that elements with negative priorities count too.
    int bestPriority = std::numeric_limits<int>::min();
    for (const auto& component : rect.GetGameObject().Components()) {
        const auto* element = ComponentCast<const ILayoutElement>(component.get());
        if (!element || !component->IsActiveAndEnabled()) continue;
        const int priority = element->GetLayoutPriority();
        if (priority < bestPriority) continue;
        const float property = getter(*element);
        // Leaves bestPriority alone, so an element without this size does not shut out a later one
        // of lower priority.
        if (property < 0.0f) continue;
        if (priority > bestPriority) {
            value = property;
            bestPriority = priority;
        } else if (property > value) {
            value = property;
        }
    }
    return value;
}
}  // namespace

namespace LayoutUtility {

float GetMinWidth(const RectTransform& rect)
{
    return LayoutProperty(rect, [](const ILayoutElement& e) { return e.GetMinWidth(); }, 0.0f);
}

float GetPreferredWidth(const RectTransform& rect)
{
    // The two sizes are merged separately and may come from different elements: a minimum of 80
    // and a preferred 50 give 80.
    return std::max(GetMinWidth(rect),
                    LayoutProperty(rect, [](const ILayoutElement& e) { return e.GetPreferredWidth(); }, 0.0f));
}

float GetFlexibleWidth(const RectTransform& rect)
{
    return LayoutProperty(rect, [](const ILayoutElement& e) { return e.GetFlexibleWidth(); }, 0.0f);
}

float GetMinHeight(const RectTransform& rect)
{
    return LayoutProperty(rect, [](const ILayoutElement& e) { return e.GetMinHeight(); }, 0.0f);
}

float GetPreferredHeight(const RectTransform& rect)
{
    return std::max(GetMinHeight(rect),
                    LayoutProperty(rect, [](const ILayoutElement& e) { return e.GetPreferredHeight(); }, 0.0f));
}

float GetFlexibleHeight(const RectTransform& rect)
{
    return LayoutProperty(rect, [](const ILayoutElement& e) { return e.GetFlexibleHeight(); }, 0.0f);
}

float GetMinSize(const RectTransform& rect, RectTransform::Axis axis)
{
    return axis == RectTransform::Axis::Horizontal ? GetMinWidth(rect) : GetMinHeight(rect);
}

float GetPreferredSize(const RectTransform& rect, RectTransform::Axis axis)
{
    return axis == RectTransform::Axis::Horizontal ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}

float GetFlexibleSize(const RectTransform& rect, RectTransform::Axis axis)
{
    return axis == RectTransform::Axis::Horizontal ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}

}  // namespace LayoutUtility
