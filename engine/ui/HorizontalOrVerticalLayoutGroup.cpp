/*
 * Measures and places children for both rows and columns. CalcAlongAxis adds up the children's
 * sizes and stores the totals through SetLayoutInputForAxis; SetChildrenAlongAxis later reads
 * those totals back to share out the real size, so it must run after the calculation for the same
 * axis. Both take each child's sizes from GetChildSizes with the same flags, which keeps the
 * totals and the shares in agreement.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace {
RectTransform::Axis AxisOf(int axis) { return axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical; }
float Along(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(
    const RectTransform& child, int axis, bool controlSize, bool forceExpand) const
{
    ChildSizes sizes;
    // A child whose size is not controlled has equal minimum and preferred sizes, so only
    // force-expand can give it a slot larger than itself.
    if (!controlSize) {
        sizes.min = Along(child.GetSizeDelta(), axis);
        sizes.preferred = sizes.min;
    } else {
        sizes.min = LayoutUtility::GetMinSize(child, AxisOf(axis));
        sizes.preferred = LayoutUtility::GetPreferredSize(child, AxisOf(axis));
        sizes.flexible = LayoutUtility::GetFlexibleSize(child, AxisOf(axis));
    }
    if (forceExpand) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical)
{
    const RectOffset padding = GetPadding();
    const float combinedPadding = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
    const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;

    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // True when the axis runs across the group: the height of a row or the width of a column.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const std::vector<RectTransform*> children = RectChildren();
    for (const RectTransform* child : children) {
        const ChildSizes sizes = GetChildSizes(*child, axis, controlSize, forceExpand);
        if (alongOtherAxis) {
            totalMin = std::max(sizes.min + combinedPadding, totalMin);
            totalPreferred = std::max(sizes.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(sizes.flexible, totalFlexible);
        } else {
            // Each child brings one spacing and the surplus one comes off after the loop: children
            // of 100 and 50 with spacing 10 total 170, then 160.
            totalMin += sizes.min + m_spacing;
            totalPreferred += sizes.preferred + m_spacing;
            totalFlexible += sizes.flexible;
        }
    }
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= m_spacing;
        totalPreferred -= m_spacing;
    }
    // Keeps preferred from falling below minimum, so the interpolation in SetChildrenAlongAxis
    // never divides by a negative range.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical)
{
    const RectOffset padding = GetPadding();
    const Rect rect = GetRectTransform().GetRect();
    const float size = axis == 0 ? rect.width : rect.height;
    const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
    const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);

    std::vector<RectTransform*> children = RectChildren();
    // Reverses a local list only. CalcAlongAxis has no need of this, as its totals do not depend
    // on the order.
    if (m_reverseArrangement) std::reverse(children.begin(), children.end());

    if (alongOtherAxis) {
        const float innerSize = size - static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* child : children) {
            const ChildSizes sizes = GetChildSizes(*child, axis, controlSize, forceExpand);
            // With an inner size of 80, a child of minimum 20 and preferred 50 gets 50, or 80 if
            // it is flexible. A minimum of 90 wins over the inner size and the child overflows.
            // The inner std::max keeps the clamp's bounds in order.
            const float required = std::clamp(innerSize, sizes.min, std::max(sizes.min, sizes.flexible > 0.0f ? size : sizes.preferred));
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                const float offsetInCell = (required - Along(child->GetSizeDelta(), axis)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float position = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0.0f;
    // The stored totals include the padding, so they compare directly with the full size.
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.0f) {
        if (GetTotalFlexibleSize(axis) == 0.0f) {
            const float paddingAlong = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
            // Nothing can take up the surplus, so the whole run of children is aligned. The
            // padding is subtracted because the offset is asked for the content alone.
            position = GetStartOffset(axis, GetTotalPreferredSize(axis) - paddingAlong);
        } else if (GetTotalFlexibleSize(axis) > 0.0f) {
            // Space per unit of weight: a surplus of 60 over weights 1 and 2 gives 20 each, so the
            // children grow by 20 and 40.
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0.0f;
    // Equal totals would divide by zero. Otherwise a size of 150 between totals of 100 and 200
    // gives 0.5, putting each child halfway from minimum to preferred; below the total minimum the
    // children stay at their minimum and overflow.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));

    for (RectTransform* child : children) {
        const ChildSizes sizes = GetChildSizes(*child, axis, controlSize, forceExpand);
        float childSize = sizes.min + (sizes.preferred - sizes.min) * minMaxLerp;
        childSize += sizes.flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, position, childSize);
        } else {
            // Aligns the child inside its slot without resizing it: a child of 60 in a slot of 100
            // moves by 20 at alignment 0.5.
            const float offsetInCell = (childSize - Along(child->GetSizeDelta(), axis)) * alignment;
            SetChildAlongAxis(*child, axis, position + offsetInCell);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children stay evenly
        // spread.
        position += childSize + m_spacing;
    }
}
