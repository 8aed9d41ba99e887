/*
 * Keeps a rectangle given by anchors, pivot, sizeDelta and anchored position in step with the
 * transform's plain local position. The rectangle itself is not stored but worked out from the
 * parent's when asked. m_appliedLocal holds the local position last written or read back, which
 * lets Sync notice a transform moved directly and derive the anchored position from it. Changes to
 * anchors, pivot or size go through ChangeRect, which reads positions back, makes the change, then
 * writes positions down the tree.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ComponentCast.h"

#include <cmath>
#include <limits>

namespace {
float Unclamped(float a, float b, float t) { return a + (b - a) * t; }

// A child whose anchors meet on both axes keeps its size when the parent's changes, so nothing
// below it moves. The walks over the subtree stop at such children.
bool Stretches(const RectTransform& rect)
{
    return rect.GetAnchorMin().x != rect.GetAnchorMax().x || rect.GetAnchorMin().y != rect.GetAnchorMax().y;
}

template <typename Visit>
void ForEachRectChild(const Transform& parent, Visit visit)
{
    for (Transform* child : parent.Children())
        if (auto* rect = ComponentCast<RectTransform>(child)) visit(*rect);
}
}  // namespace

RectTransform* RectTransform::Create(std::string name, Transform* parent)
{
    GameObject* object = GameObject::Create(std::move(name));
    RectTransform* rect = object->AddComponent<RectTransform>();
    if (parent) rect->SetParent(parent, false);
    return rect;
}

RectTransform& EnsureRectTransform(GameObject& object)
{
    if (auto* rect = ComponentCast<RectTransform>(&object.GetTransform())) return *rect;
    return *object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::GetParentRectTransform() const { return ComponentCast<RectTransform>(GetParent()); }

Rect RectTransform::ParentRect() const
{
    const RectTransform* parent = GetParentRectTransform();
    // Without a parent rectangle the anchors add nothing: the size is sizeDelta, and the anchored
    // position equals the local one.
    return parent ? parent->GetRect() : Rect{};
}

// The origin is the pivot. With a parent 400 wide, anchors at 0.25 and 0.75, sizeDelta -20 and
// pivot 0.5, the width is 200 - 20 = 180 and x is -90.
Rect RectTransform::RectInParent(Rect parentRect) const
{
    const Vector2 size{parentRect.width * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x,
                       parentRect.height * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y};
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// Climbs through the parent rectangles on each call, so the result follows a change above at once.
Rect RectTransform::GetRect() const { return RectInParent(ParentRect()); }

// The point the anchored position counts from, in the parent's space: as far between the two
// anchors as the pivot lies within the rectangle.
Vector2 RectTransform::AnchorReference(Rect parentRect) const
{
    return {parentRect.x + parentRect.width * Unclamped(m_anchorMin.x, m_anchorMax.x, m_pivot.x),
            parentRect.y + parentRect.height * Unclamped(m_anchorMin.y, m_anchorMax.y, m_pivot.y)};
}

void RectTransform::Sync() const
{
    const Vector3 local = GetLocalPosition();
    // An exact match means nobody has moved the transform since the last write or read.
    if (local.x == m_appliedLocal.x && local.y == m_appliedLocal.y) return;
    // Valid only while the parent still has the rectangle this position was set in, which is why
    // ChangeRect syncs before it changes anything.
    m_anchoredPosition = Vector2{local.x, local.y} - AnchorReference(ParentRect());
    m_appliedLocal = {local.x, local.y};
}

void RectTransform::SyncSubtree() const
{
    ForEachRectChild(*this, [](RectTransform& child) {
        child.Sync();
        if (Stretches(child)) child.SyncSubtree();
    });
}

void RectTransform::ApplyLocalPosition()
{
    const Vector2 wanted = AnchorReference(ParentRect()) + m_anchoredPosition;
    const Vector3 local = GetLocalPosition();
    if (local.x != wanted.x || local.y != wanted.y) SetLocalPosition({wanted.x, wanted.y, local.z});
    // Recorded even when nothing was written, so the next Sync finds nothing to read back.
    m_appliedLocal = wanted;
}

// Visits the same children as SyncSubtree, so within ChangeRect each position rewritten here was
// read back first.
void RectTransform::RectChanged()
{
    ForEachRectChild(*this, [](RectTransform& child) {
        child.ApplyLocalPosition();
        if (Stretches(child)) child.RectChanged();
    });
}

// Without the two syncs, a position set directly on a transform would be overwritten from an
// outdated anchored position by the last two steps.
template <typename Change>
void RectTransform::ChangeRect(Change change)
{
    // Everything below must hold its anchored values from before the change.
    Sync();
    SyncSubtree();
    change();
    ApplyLocalPosition();
    RectChanged();
}

void RectTransform::Awake()
{
    // An object that had a parent before it got its rectangle keeps its place:
    // its anchored position is taken from where it stands.
    const Vector2 wanted = AnchorReference(ParentRect()) + m_anchoredPosition;
    const Vector3 local = GetLocalPosition();
    if (std::fabs(local.x - wanted.x) > 1e-4f || std::fabs(local.y - wanted.y) > 1e-4f) {
        // NaN equals nothing, so the comparison in Sync is bound to fail and the position is read
        // back.
        m_appliedLocal = {std::numeric_limits<float>::quiet_NaN(), 0.0f};
        Sync();
    }
}

void RectTransform::OnParentChanged()
{
    // An unchanged local position means the local values were kept, so the
    // anchored ones are too; otherwise the world position was kept and the
    // anchored position follows it.
    const Vector3 local = GetLocalPosition();
    if (local.x == m_appliedLocal.x && local.y == m_appliedLocal.y) {
        ApplyLocalPosition();
    } else {
        Sync();
    }
    SyncSubtree();
    RectChanged();
}

void RectTransform::SetAnchorMin(Vector2 anchor)
{
    if (anchor == m_anchorMin) return;
    ChangeRect([&] { m_anchorMin = anchor; });
}

void RectTransform::SetAnchorMax(Vector2 anchor)
{
    if (anchor == m_anchorMax) return;
    ChangeRect([&] { m_anchorMax = anchor; });
}

void RectTransform::SetAnchors(Vector2 anchorMin, Vector2 anchorMax)
{
    if (anchorMin == m_anchorMin && anchorMax == m_anchorMax) return;
    // Both anchors change in one step, so children are placed once and never for a half-set pair.
    ChangeRect([&] {
        m_anchorMin = anchorMin;
        m_anchorMax = anchorMax;
    });
}

void RectTransform::SetPivot(Vector2 pivot)
{
    if (pivot == m_pivot) return;
    // The anchored position is kept, so the rectangle shifts: with meeting anchors and width 100,
    // moving the pivot's x from 0 to 1 takes it from 0..100 to -100..0 around the same point.
    ChangeRect([&] { m_pivot = pivot; });
}

Vector2 RectTransform::GetAnchoredPosition() const
{
    Sync();
    return m_anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 position)
{
    Sync();
    m_anchoredPosition = position;
    // The children need no update, since the rectangle keeps its size and they are placed relative
    // to this transform.
    ApplyLocalPosition();
}

Vector3 RectTransform::GetAnchoredPosition3D() const
{
    const Vector2 position = GetAnchoredPosition();
    return {position.x, position.y, GetLocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 position)
{
    SetAnchoredPosition({position.x, position.y});
    const Vector3 local = GetLocalPosition();
    SetLocalPosition({local.x, local.y, position.z});
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta)
{
    if (sizeDelta == m_sizeDelta) return;
    ChangeRect([&] { m_sizeDelta = sizeDelta; });
}

Vector2 RectTransform::GetOffsetMin() const
{
    const Vector2 position = GetAnchoredPosition();
    // The corner's distance from the lower anchor; the spread between the anchors cancels out.
    // Position 10, sizeDelta 100 and pivot 0.5 give -40 here and 60 for the maximum.
    return {position.x - m_sizeDelta.x * m_pivot.x, position.y - m_sizeDelta.y * m_pivot.y};
}

Vector2 RectTransform::GetOffsetMax() const
{
    const Vector2 position = GetAnchoredPosition();
    return {position.x + m_sizeDelta.x * (1.0f - m_pivot.x), position.y + m_sizeDelta.y * (1.0f - m_pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 offset)
{
    const Vector2 move = offset - GetOffsetMin();
    ChangeRect([&] {
        m_sizeDelta -= move;
        // Keeps the opposite corner still. Going from -40 to -20 in that example, sizeDelta
        // becomes 80 and the position 20, so the maximum stays at 20 + 40 = 60.
        m_anchoredPosition += Vector2{move.x * (1.0f - m_pivot.x), move.y * (1.0f - m_pivot.y)};
    });
}

void RectTransform::SetOffsetMax(Vector2 offset)
{
    const Vector2 move = offset - GetOffsetMax();
    ChangeRect([&] {
        m_sizeDelta += move;
        m_anchoredPosition += Vector2{move.x * m_pivot.x, move.y * m_pivot.y};
    });
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const
{
    const Rect r = GetRect();
    // Clockwise from the lower left; GetWorldCorners keeps this order.
    return {Vector3{r.xMin(), r.yMin(), 0.0f}, Vector3{r.xMin(), r.yMax(), 0.0f}, Vector3{r.xMax(), r.yMax(), 0.0f},
            Vector3{r.xMax(), r.yMin(), 0.0f}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const
{
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Matrix4x4 toWorld = LocalToWorldMatrix();
    for (Vector3& corner : corners) corner = toWorld.MultiplyPoint3x4(corner);
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const Rect parent = ParentRect();
    Vector2 sizeDelta = m_sizeDelta;
    if (axis == Axis::Horizontal) {
        // RectInParent solved for sizeDelta: a size of 150 in a parent 400 wide with anchors 0.25
        // and 0.75 needs 150 - 200 = -50.
        sizeDelta.x = size - parent.width * (m_anchorMax.x - m_anchorMin.x);
    } else {
        sizeDelta.y = size - parent.height * (m_anchorMax.y - m_anchorMin.y);
    }
    SetSizeDelta(sizeDelta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    const bool farEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = farEnd ? 1.0f : 0.0f;
    ChangeRect([&] {
        float& anchorMin = vertical ? m_anchorMin.y : m_anchorMin.x;
        float& anchorMax = vertical ? m_anchorMax.y : m_anchorMax.x;
        float& sizeDelta = vertical ? m_sizeDelta.y : m_sizeDelta.x;
        float& position = vertical ? m_anchoredPosition.y : m_anchoredPosition.x;
        const float pivot = vertical ? m_pivot.y : m_pivot.x;
        // With both anchors on the edge, sizeDelta is the size itself, whatever the parent's size.
        // The other axis is left alone.
        anchorMin = anchorMax = anchor;
        sizeDelta = size;
        // The inset counts inwards, hence the minus at the top and right. Inset 10, size 100 and
        // pivot 0.5 give 60 from the left edge and -60 from the right.
        position = farEnd ? -inset - size * (1.0f - pivot) : inset + size * pivot;
    });
}
