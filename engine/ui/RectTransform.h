#pragma once
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <array>
#include <string>

class GameObject;

// The rectangle of a UI element, placed against its parent's rectangle by two
// anchors (fractions of the parent's size), a pivot (a fraction of its own
// size), an anchored position (pivot minus the anchors' reference point) and a
// size delta (its size minus the distance between the anchors).
//
// The anchored values are the truth; the local position of the transform is
// kept in step with them, also when the parent's rectangle changes. Code that
// moves the transform directly (SetLocalPosition, SetPosition) is honoured:
// the anchored position is worked out again from it on the next read.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    // A new object with a rectangle, under parent (keeping its anchored values).
    static RectTransform* Create(std::string name, Transform* parent = nullptr);

    Vector2 GetAnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 GetAnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 anchorMin, Vector2 anchorMax);
    Vector2 GetPivot() const { return m_pivot; }
    void SetPivot(Vector2 pivot);   // the anchored position stays, so the rectangle moves

    Vector2 GetAnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    Vector3 GetAnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 position);
    Vector2 GetSizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 sizeDelta);

    // Corners relative to the anchors: offsetMin is the lower-left corner's,
    // offsetMax the upper-right corner's.
    Vector2 GetOffsetMin() const;
    void SetOffsetMin(Vector2 offset);
    Vector2 GetOffsetMax() const;
    void SetOffsetMax(Vector2 offset);

    // In local space: the pivot is at (0, 0).
    Rect GetRect() const;
    // Lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors both ends of the axis to one edge of the parent and places the
    // rectangle inset units in from it, size units long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    RectTransform* GetParentRectTransform() const;

    // The rectangle this transform has under a parent of the given rectangle.
    Rect RectInParent(Rect parentRect) const;

protected:
    void Awake() override;
    void OnParentChanged() override;

private:
    void Sync() const;                 // takes in direct moves of the transform
    void SyncSubtree() const;          // before this rectangle changes under its children
    void ApplyLocalPosition();
    void RectChanged();                // re-places the children
    Rect ParentRect() const;
    Vector2 AnchorReference(Rect parentRect) const;
    template <typename Change> void ChangeRect(Change change);

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    // Caches of the transform's local position: reading one never changes
    // where anything is.
    mutable Vector2 m_anchoredPosition{};
    mutable Vector2 m_appliedLocal{};   // the local position last written
    mutable bool m_synced = false;      // false until the first read or write
};

// The object's rectangle, added in place of its plain transform when it has none.
RectTransform& EnsureRectTransform(GameObject& object);
