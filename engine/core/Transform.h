#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

// Place of an object in the hierarchy: local position, rotation and scale
// relative to the parent, and the children in sibling order (drawing and
// layout follow it).
class Transform : public Component {
public:
    Vector3 GetLocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 position)
    {
        if (m_localPosition == position) return;   // an unchanged pose keeps the renderer's lists
        m_localPosition = position;
        WorldMoved();
    }
    Quaternion GetLocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion rotation)
    {
        if (m_localRotation == rotation) return;   // an unchanged pose keeps the renderer's lists
        m_localRotation = rotation;
        WorldMoved();
    }
    Vector3 GetLocalScale() const { return m_localScale; }
    void SetLocalScale(Vector3 scale)
    {
        if (m_localScale == scale) return;   // an unchanged pose keeps the renderer's lists
        m_localScale = scale;
        WorldMoved();
    }
    Vector3 GetLocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 GetPosition() const;
    void SetPosition(Vector3 position);
    Quaternion GetRotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 GetLossyScale() const;

    // Kept from the last time it was asked for until this transform or one of
    // its ancestors changes.
    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint3x4(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocalMatrix().MultiplyPoint3x4(world); }
    Vector3 TransformDirection(Vector3 local) const { return GetRotation() * local; }
    Vector3 Forward() const { return GetRotation() * Vector3::Forward(); }
    Vector3 Up() const { return GetRotation() * Vector3::Up(); }
    Vector3 Right() const { return GetRotation() * Vector3::Right(); }
    void Translate(Vector3 delta) { SetPosition(GetPosition() + delta); }   // in world space
    void Rotate(Vector3 eulerDegrees);                                      // about local axes

    Transform* GetParent() const { return m_parent; }
    // worldPositionStays keeps the world pose; false keeps the local values.
    // An object cannot become its own ancestor.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* GetRoot();
    std::size_t ChildCount() const { return m_children.size(); }
    Transform* GetChild(std::size_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }
    const std::vector<Transform*>& Children() const { return m_children; }
    bool IsChildOf(const Transform* ancestor) const;
    // A direct child by name, or a path "a/b" below this one.
    Transform* Find(std::string_view nameOrPath) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

protected:
    // Called after the parent changed (layout components react to it).
    virtual void OnParentChanged() {}

private:
    friend class GameObject;
    friend class World;
    void TakeOverFrom(Transform& old);
    // The world pose of this transform and every descendant changed.
    void WorldMoved();
    // Marks the kept world values of this transform and its descendants out of date.
    void ForgetWorld(bool evenIfForgotten);
    void UpdateWorld() const;

    Vector3 m_localPosition{};
    Quaternion m_localRotation{};
    Vector3 m_localScale{1.0f, 1.0f, 1.0f};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    // The world matrix and rotation, valid while m_worldKnown. Whenever a
    // transform's are known, so are its parent's: so an out-of-date one has
    // only out-of-date descendants, and marking stops at the first of them.
    mutable Matrix4x4 m_localToWorld;
    mutable Quaternion m_worldRotation;
    mutable bool m_worldKnown = false;
};
