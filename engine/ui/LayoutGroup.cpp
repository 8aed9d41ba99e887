/*
 * Gives layout groups their common machinery: it gathers the children to lay out, places them from
 * the top-left corner and notices when a layout is out of date. Enabled groups sit in one static
 * list. MarkChangedGroups compares each of them with the snapshot taken by its last RememberState
 * and marks those that differ. RememberLayouts has to follow the rebuild, or the sizes a layout
 * itself wrote would count as new changes.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace {
std::vector<Handle<LayoutGroup>>& Enabled()
{
    static std::vector<Handle<LayoutGroup>> groups;
    return groups;
}

// One enabled ignorer that says yes is enough; a disabled one has no say.
bool IgnoresLayout(const GameObject& object)
{
    for (const auto& component : object.Components())
        if (auto* ignorer = ComponentCast<const ILayoutIgnorer>(component.get());
            ignorer && component->IsActiveAndEnabled() && ignorer->IgnoreLayout())
            return true;
    return false;
}
}  // namespace

RectTransform& LayoutGroup::GetRectTransform() const { return EnsureRectTransform(GetGameObject()); }

void LayoutGroup::SetPadding(RectOffset padding) { SetProperty(m_padding, padding); }

void LayoutGroup::SetChildAlignment(TextAnchor alignment) { SetProperty(m_childAlignment, alignment); }

void LayoutGroup::SetDirty()
{
    if (IsActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void LayoutGroup::OnEnable()
{
    std::erase_if(Enabled(), [](const Handle<LayoutGroup>& h) { return !h.IsAlive(); });
    Enabled().emplace_back(this);
    SetDirty();
}

void LayoutGroup::OnDisable()
{
    // Dead handles are dropped on the same pass, as in OnEnable.
    std::erase_if(Enabled(), [this](const Handle<LayoutGroup>& h) { return !h.IsAlive() || h.Get() == this; });
    m_laidOut.clear();
    // Back to the starting values, so a layout from before the disabling is not compared against
    // later.
    m_laidOutSize = {-1.0f, -1.0f};
    // The parent's layout may have counted this group's sizes.
    if (RectTransform* parent = GetRectTransform().GetParentRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*parent);
}

std::vector<RectTransform*> LayoutGroup::RectChildren() const
{
    std::vector<RectTransform*> children;
    for (Transform* child : GetTransform().Children()) {
        auto* rect = ComponentCast<RectTransform>(child);
        if (!rect || !rect->GetGameObject().IsActiveInHierarchy() || IgnoresLayout(rect->GetGameObject())) continue;
        children.push_back(rect);
    }
    return children;
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis)
{
    (axis == 0 ? m_totalMin.x : m_totalMin.y) = totalMin;
    (axis == 0 ? m_totalPreferred.x : m_totalPreferred.y) = totalPreferred;
    (axis == 0 ? m_totalFlexible.x : m_totalFlexible.y) = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const
{
    return axis == 0 ? HorizontalFraction(m_childAlignment) : VerticalFraction(m_childAlignment);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    const float padding = static_cast<float>(axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
    const Rect rect = GetRectTransform().GetRect();
    const float available = axis == 0 ? rect.width : rect.height;
    // Negative when the content is larger than the group; a fraction of 0.5 then lets it spill
    // over both ends equally. For example, width 200, padding 10 on each side and content 100
    // leave 80, so at 0.5 the content starts at 10 + 40 = 50.
    const float surplus = available - (requiredSpaceWithoutPadding + padding);
    return static_cast<float>(axis == 0 ? m_padding.left : m_padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position) const
{
    // The child's sizeDelta is passed on as its size; moving the anchors afterwards does not alter
    // it.
    const Vector2 size = child.GetSizeDelta();
    SetChildAlongAxis(child, axis, position, axis == 0 ? size.x : size.y);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) const
{
    // Top-left anchors on both axes, so the other axis's placement stays valid.
    const Vector2 topLeft{0.0f, 1.0f};
    if (child.GetAnchorMin() != topLeft || child.GetAnchorMax() != topLeft) child.SetAnchors(topLeft, topLeft);
    // Positions on the vertical axis count downwards from the top edge, so larger values place a
    // child lower.
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position, size);
}

namespace {
Vector2 SizeOf(const RectTransform& rect)
{
    const Rect r = rect.GetRect();
    return {r.width, r.height};
}

// Children that count for the check: ignoring layout is reported by its setter.
template <typename Visit>
void ForEachActiveRectChild(const Transform& parent, Visit visit)
{
    for (Transform* child : parent.Children())
        if (auto* rect = ComponentCast<RectTransform>(child); rect && rect->GetGameObject().IsActiveInHierarchy()) visit(*rect);
}
}  // namespace

bool LayoutGroup::IsStateAsLaidOut() const
{
    if (SizeOf(GetRectTransform()) != m_laidOutSize) return false;
    std::size_t index = 0;
    bool same = true;
    ForEachActiveRectChild(GetTransform(), [&](const RectTransform& child) {
        // The visitor cannot stop the walk, so after the first difference the remaining children
        // are passed over. Order matters: two swapped siblings differ at the first swapped place.
        if (!same) return;
        same = index < m_laidOut.size() && m_laidOut[index] == ChildState{child.InstanceId(), child.GetSizeDelta()};
        ++index;
    });
    // The count catches children gone from the end: with three remembered and two left, both match
    // but index is 2.
    return same && index == m_laidOut.size();
}

void LayoutGroup::RememberState()
{
    m_laidOutSize = SizeOf(GetRectTransform());
    m_laidOut.clear();
    ForEachActiveRectChild(GetTransform(), [&](const RectTransform& child) {
        m_laidOut.push_back({child.InstanceId(), child.GetSizeDelta()});
    });
}

void LayoutGroup::MarkChangedGroups()
{
    std::erase_if(Enabled(), [](const Handle<LayoutGroup>& h) { return !h.IsAlive(); });
    // The loop runs over a copy, so a change to the list meanwhile cannot upset it.
    const std::vector<Handle<LayoutGroup>> groups = Enabled();
    for (const Handle<LayoutGroup>& handle : groups) {
        LayoutGroup* group = handle.Get();
        if (!group || !group->IsActiveAndEnabled()) continue;
        // The snapshot stays as it was, so the group keeps counting as changed until
        // RememberLayouts runs.
        if (!group->IsStateAsLaidOut()) group->SetDirty();
    }
}

// Takes the present state of each active group, rebuilt or not. A change made after the rebuild
// but before this call is therefore recorded as laid out and will not be noticed.
void LayoutGroup::RememberLayouts()
{
    for (const Handle<LayoutGroup>& handle : Enabled())
        if (LayoutGroup* group = handle.Get(); group && group->IsActiveAndEnabled()) group->RememberState();
}
