#include "engine/physics/BoxCollider.h"

#include "engine/physics/Physics.h"

BoxCollider::~BoxCollider()
{
    // A collider destroyed without its OnDisable (its world reset) must not stay listed.
    if (m_registered) Physics::Unregister(*this);
}

void BoxCollider::SetCenter(Vector3 center)
{
    m_center = center;
    if (m_registered) Physics::MarkChanged(*this);
}

void BoxCollider::SetSize(Vector3 size)
{
    m_size = size;
    if (m_registered) Physics::MarkChanged(*this);
}

void BoxCollider::OnEnable()
{
    if (m_registered) return;
    m_registered = true;
    Physics::Register(*this);
}

void BoxCollider::OnDisable()
{
    if (!m_registered) return;
    m_registered = false;
    Physics::Unregister(*this);
}
