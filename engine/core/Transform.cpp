/*
 * Keeps each object's local pose and works out its world pose on demand. The world setters convert
 * into the parent's space and go through the local setters, which mark the kept world values of
 * the whole subtree out of date; the next read rebuilds them, ancestors first. Changes of the
 * hierarchy keep m_parent and the parent's child list in step, and SetParent also tells World, so
 * that active state and scene follow the new parent.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/World.h"

#include <algorithm>

Vector3 Transform::GetPosition() const
{
    // The local position is a point in the parent's space, so the parent's matrix alone places it:
    // (1, 0, 0) under an unrotated parent at (5, 0, 0) with scale 2 is at (7, 0, 0).
    return m_parent ? m_parent->LocalToWorldMatrix().MultiplyPoint3x4(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vector3 position)
{
    SetLocalPosition(m_parent ? m_parent->WorldToLocalMatrix().MultiplyPoint3x4(position) : position);
}

Quaternion Transform::GetRotation() const
{
    if (!m_parent) return m_localRotation;
    UpdateWorld();
    return m_worldRotation;
}

void Transform::SetRotation(Quaternion rotation)
{
    SetLocalRotation(m_parent ? m_parent->GetRotation().Inverse() * rotation : rotation);
}

Vector3 Transform::GetLossyScale() const
{
    // Multiplied axis by axis up the chain without regard to rotation, so under a rotated,
    // unevenly scaled parent it is an approximation.
    return m_parent ? Vector3::Scale(m_parent->GetLossyScale(), m_localScale) : m_localScale;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const
{
    UpdateWorld();
    return m_localToWorld;
}

void Transform::UpdateWorld() const
{
    if (m_worldKnown) return;
    const Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    if (m_parent) {
        // Asking the parent brings its values up to date first, which keeps the rule ForgetWorld
        // relies on: a known transform has a known parent.
        m_localToWorld = m_parent->LocalToWorldMatrix() * local;
        m_worldRotation = m_parent->GetRotation() * m_localRotation;
    } else {
        m_localToWorld = local;
        m_worldRotation = m_localRotation;
    }
    m_worldKnown = true;
}

void Transform::WorldMoved()
{
    // Forced for the topmost one, because TakeOverFrom calls this on a transform whose own values
    // may be unknown while the children it adopted still hold known ones.
    ForgetWorld(true);
    SceneChanges::Note();
}

void Transform::ForgetWorld(bool evenIfForgotten)
{
    if (!m_worldKnown && !evenIfForgotten) return;
    m_worldKnown = false;
    for (Transform* child : m_children) child->ForgetWorld(false);
}

void Transform::Rotate(Vector3 eulerDegrees)
{
    SetLocalRotation(m_localRotation * Quaternion::Euler(eulerDegrees));
}

bool Transform::IsChildOf(const Transform* ancestor) const
{
    // The walk starts at this transform itself, so SetParent's check also refuses an object as its
    // own parent.
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == m_parent) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("core: \"" + GetName() + "\" cannot be parented under its own descendant \"" +
                   parent->GetName() + "\"; the parent is kept");
        return;
    }
    // Read before relinking; afterwards these would answer relative to the new parent.
    const Vector3 worldPosition = GetPosition();
    const Quaternion worldRotation = GetRotation();
    const Vector3 worldScale = GetLossyScale();

    if (m_parent) std::erase(m_parent->m_children, this);
    m_parent = parent;
    if (m_parent) m_parent->m_children.push_back(this);
    WorldMoved();

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = m_parent ? m_parent->GetLossyScale() : Vector3::One();
        // World scale 6 under a parent of 2 gives 3; a parent axis of 0 cannot be divided out, so
        // the world value is taken as it is.
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)});
    }
    World::Get().OnParentChanged(GetGameObject());
    OnParentChanged();
}

Transform* Transform::GetRoot()
{
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

Transform* Transform::Find(std::string_view nameOrPath) const
{
    const std::size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    for (Transform* child : m_children) {
        if (child->GetGameObject().IsDestroyRequested() || child->GetName() != first) continue;
        if (slash == std::string_view::npos) return child;
        // A dead end below one child is not final: a later sibling of the same name is tried too.
        if (Transform* deeper = child->Find(nameOrPath.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const
{
    if (!m_parent) return World::Get().RootSiblingIndex(GetGameObject());
    const auto& siblings = m_parent->m_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!m_parent) return;   // root order is creation order
    auto& siblings = m_parent->m_children;
    std::erase(siblings, this);
    // Clamped after the erase, so with four children an index of 4 becomes 3, the end of the list;
    // SetAsLastSibling counts on this.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    SceneChanges::Note();
}

void Transform::SetAsLastSibling()
{
    if (m_parent) SetSiblingIndex(static_cast<int>(m_parent->m_children.size()));
}

void Transform::TakeOverFrom(Transform& old)
{
    m_localPosition = old.m_localPosition;
    m_localRotation = old.m_localRotation;
    m_localScale = old.m_localScale;
    m_parent = old.m_parent;
    m_children = std::move(old.m_children);
    old.m_children.clear();
    if (m_parent)
        std::replace(m_parent->m_children.begin(), m_parent->m_children.end(), &old, this);
    for (Transform* child : m_children) child->m_parent = this;
    old.m_parent = nullptr;
    WorldMoved();
}
