/*
 * Turns a canvas's hierarchy into a flat list of graphics in drawing order, and tests screen
 * points against entries of that list. Walk seeds a state from the canvas's own transform, and a
 * recursive visitor passes it down, narrowing clip, alpha and raycast blocking on the way. Each
 * visit keeps a copy of that state, so hit tests need no second look at the hierarchy. Clips are
 * screen rectangles, while a graphic's rectangle stays in its local space and needs the visit's
 * matrix to reach the screen.
 */
#include "engine/ui/CanvasWalker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <typeinfo>

namespace {
struct WalkState {
    Matrix4x4 localToWorld;
    Rect rect{};
    // Empty means nothing clips, which differs from a clip of zero size.
    std::optional<Rect> clip;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
};

// Rectangles that don't meet give zero size, not a negative one: x ranges 0..10 and 20..30 give
// xMin 20 and width max(0, 10 - 20) = 0.
Rect Intersect(Rect a, Rect b)
{
    const float xMin = std::max(a.xMin(), b.xMin());
    const float yMin = std::max(a.yMin(), b.yMin());
    const float xMax = std::min(a.xMax(), b.xMax());
    const float yMax = std::min(a.yMax(), b.yMax());
    return {xMin, yMin, std::max(0.0f, xMax - xMin), std::max(0.0f, yMax - yMin)};
}

// The comparisons are strict, so rectangles that only share an edge, such as 0..10 and 10..20,
// don't overlap.
bool Overlaps(Rect a, Rect b)
{
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Guards the shortcut in ChildToWorld: in the full product an infinite entry times zero gives NaN,
// which copying the parent's columns would miss.
bool AllFinite(const Matrix4x4& m)
{
    return std::all_of(std::begin(m.m), std::end(m.m), [](float v) { return std::isfinite(v); });
}

// parent * TRS(child's pose), bit for bit. Most of a canvas only moves its
// children: with no rotation and a scale of one, TRS is a translation, and of
// the product's sums of four terms only the last column is more than the
// parent's own entry (plus zeros, which leave a finite entry as it is, save
// that -0 comes out as +0, as 0 + -0 does).
Matrix4x4 ChildToWorld(const Matrix4x4& parent, bool parentFinite, const Transform& child)
{
    const Vector3 position = child.GetLocalPosition();
    const Quaternion rotation = child.GetLocalRotation();
    const Vector3 scale = child.GetLocalScale();
    if (!parentFinite || !(rotation == Quaternion::Identity()) || !(scale == Vector3{1.0f, 1.0f, 1.0f}))
        return parent * Matrix4x4::TRS(position, rotation, scale);
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) r.At(row, col) = parent.At(row, col) + 0.0f;
        // Float sums depend on their order, so the terms are added from column 0 to 3 to match the
        // full product exactly. A row 1, 0, 0, 100 with position x = 5 gives 105.
        float sum = 0.0f;
        sum += parent.At(row, 0) * position.x;
        sum += parent.At(row, 1) * position.y;
        sum += parent.At(row, 2) * position.z;
        sum += parent.At(row, 3);
        r.At(row, 3) = sum;
    }
    return r;
}

// Where a component type's Canvas, CanvasGroup, RectMask2D, Mask and Graphic
// parts sit, if it has them: one look-up a component rather than one a kind.
struct WalkedKinds {
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    RectMask2D* rectMask = nullptr;
    Mask* mask = nullptr;
    Graphic* graphic = nullptr;
};

WalkedKinds KindsOf(Component* component)
{
    using namespace ComponentCastDetail;
    struct Offsets {
        std::ptrdiff_t canvas = NotA, group = NotA, rectMask = NotA, mask = NotA, graphic = NotA;
    };
    // Shared by all walks and filled without a lock, so walks must not run on several threads at
    // once.
    static TypeTable<Offsets> table;
    const Offsets& found = table.Find(&typeid(*component), [component] {
        return Offsets{OffsetOf<Canvas>(component), OffsetOf<CanvasGroup>(component), OffsetOf<RectMask2D>(component),
                       OffsetOf<Mask>(component), OffsetOf<Graphic>(component)};
    });
    return {At<Canvas>(component, found.canvas), At<CanvasGroup>(component, found.group),
            At<RectMask2D>(component, found.rectMask), At<Mask>(component, found.mask), At<Graphic>(component, found.graphic)};
}
}  // namespace

class CanvasWalker::Walker {
public:
    std::vector<GraphicVisit> visits;

    // The state comes by value: what this object's components change reaches its children but not
    // its siblings.
    void Visit(const Transform& transform, WalkState state, bool isCanvasRoot)
    {
        const GameObject& object = transform.GetGameObject();
        if (!object.IsActiveInHierarchy() || object.IsDestroyRequested()) return;

        bool hideOwnGraphic = false;
        std::optional<Rect> childClip;
        for (const auto& component : object.Components()) {
            Component* c = component.get();
            const WalkedKinds kinds = KindsOf(c);
            // The root is exempt, or a canvas that sorts on its own would end its own walk here.
            if (!isCanvasRoot) {
                // Must come before the enabled check below, which would merely skip a disabled
                // canvas and still walk its children.
                if (Canvas* canvas = kinds.canvas; canvas && (!canvas->IsEnabled() || canvas->GetOverrideSorting())) return;
            }
            if (!c->IsEnabled()) continue;
            if (CanvasGroup* group = kinds.group) {
                // Alphas multiply down the tree: 0.5 under 0.5 gives 0.25, or 0.5 if the inner
                // group ignores its parents.
                state.alpha = group->GetIgnoreParentGroups() ? group->GetAlpha() : state.alpha * group->GetAlpha();
                state.blocksRaycasts = group->GetBlocksRaycasts() && (group->GetIgnoreParentGroups() || state.blocksRaycasts);
            } else if (kinds.rectMask) {
                const Rect bounds = CanvasWalker::ScreenBounds(state.localToWorld, state.rect);
                // Unlike Mask below, this narrows the clip for the object's own graphics too.
                state.clip = state.clip ? Intersect(*state.clip, bounds) : bounds;
            } else if (Mask* mask = kinds.mask) {
                // Only the children are clipped: the mask graphic is the shape itself.
                const Rect bounds = CanvasWalker::ScreenBounds(state.localToWorld, state.rect);
                childClip = state.clip ? Intersect(*state.clip, bounds) : bounds;
                hideOwnGraphic = !mask->GetShowMaskGraphic();
            }
        }

        // A second pass, so that groups and masks apply whatever their place in the component
        // list.
        for (const auto& component : object.Components()) {
            Graphic* graphic = KindsOf(component.get()).graphic;
            if (!graphic) continue;
            // Reset before the checks, so a disabled or culled graphic doesn't keep its index from
            // an earlier walk.
            graphic->m_depth = -1;
            if (!graphic->IsEnabled()) continue;
            if (state.clip && !Overlaps(*state.clip, CanvasWalker::ScreenBounds(state.localToWorld, state.rect))) continue;
            // Taken before the push, so it is the index of the new entry. A mask's hidden graphic
            // takes one as well.
            graphic->m_depth = static_cast<int>(visits.size());
            visits.push_back({graphic, state.localToWorld, state.rect, state.clip, state.alpha, state.blocksRaycasts,
                              !hideOwnGraphic});
        }

        // Nothing is lost by replacing the clip, as childClip was already cut to the inherited
        // one.
        if (childClip) state.clip = childClip;
        const std::vector<Transform*>& children = transform.Children();
        if (children.empty()) return;
        // Worked out once here for all children.
        const bool finite = AllFinite(state.localToWorld);
        for (const Transform* child : children) {
            // An inactive child is left out before its matrix is worked out.
            const GameObject& childObject = child->GetGameObject();
            if (!childObject.IsActiveInHierarchy() || childObject.IsDestroyRequested()) continue;
            WalkState childState = state;
            childState.localToWorld = ChildToWorld(state.localToWorld, finite, *child);
            const auto* rect = ComponentCast<const RectTransform>(child);
            // Without a RectTransform the child gets an empty rectangle, and its own children are
            // then placed against that.
            childState.rect = rect ? rect->RectInParent(state.rect) : Rect{};
            Visit(*child, childState, false);
        }
    }
};

std::vector<GraphicVisit> CanvasWalker::Walk(Canvas& canvas)
{
    Walker walker;
    const RectTransform& root = canvas.GetRectTransform();
    // Starts with alpha 1 and no clip, so groups and masks above the canvas's object have no
    // effect.
    WalkState state;
    state.localToWorld = root.LocalToWorldMatrix();
    state.rect = root.GetRect();
    walker.Visit(root, state, true);
    // A member of a local is not moved implicitly; without std::move the list would be copied.
    return std::move(walker.visits);
}

// Taking the minimum and maximum of all four corners keeps this right under rotation and
// mirroring: a 100 by 50 rectangle turned by 90 degrees gives a box 50 wide and 100 high.
Rect CanvasWalker::ScreenBounds(const Matrix4x4& localToWorld, Rect rect)
{
    const Vector3 corners[4] = {{rect.xMin(), rect.yMin(), 0.0f}, {rect.xMax(), rect.yMin(), 0.0f},
                                {rect.xMax(), rect.yMax(), 0.0f}, {rect.xMin(), rect.yMax(), 0.0f}};
    float xMin = INFINITY, yMin = INFINITY, xMax = -INFINITY, yMax = -INFINITY;
    for (const Vector3& corner : corners) {
        const Vector3 p = localToWorld.MultiplyPoint3x4(corner);
        xMin = std::min(xMin, p.x);
        yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x);
        yMax = std::max(yMax, p.y);
    }
    return {xMin, yMin, xMax - xMin, yMax - yMin};
}

std::optional<Vector2> CanvasWalker::ToLocal(const GraphicVisit& visit, Vector2 screenPoint)
{
    const Vector3 origin = visit.localToWorld.MultiplyPoint3x4({});
    // Not normalised, so its length carries the scale. With normal (1, 0, 1) and the origin at
    // zero, a screen point at x = 10 meets the plane at z = -10.
    const Vector3 normal = Vector3::Cross(visit.localToWorld.MultiplyVector(Vector3::Right()),
                                          visit.localToWorld.MultiplyVector(Vector3::Up()));
    // Also keeps the division below away from zero. Tiny scales end here too: 0.0005 on both axes
    // gives a z of 2.5e-7.
    if (std::fabs(normal.z) < 1e-6f) return std::nullopt;
    // The line through the screen point along z meets the plane here.
    const float z = origin.z - ((screenPoint.x - origin.x) * normal.x + (screenPoint.y - origin.y) * normal.y) / normal.z;
    const Vector3 local = visit.localToWorld.Inverse().MultiplyPoint3x4({screenPoint.x, screenPoint.y, z});
    return Vector2{local.x, local.y};
}

bool CanvasWalker::Hits(const GraphicVisit& visit, Vector2 screenPoint)
{
    // The clip is tested first, in screen space, which spares a matrix inverse for points outside
    // it. Neither visible nor blocksRaycasts is consulted, so those are left to the caller.
    if (visit.clip && !visit.clip->Contains(screenPoint)) return false;
    const std::optional<Vector2> local = ToLocal(visit, screenPoint);
    return local && visit.rect.Contains(*local);
}
