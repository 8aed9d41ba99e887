#include "engine/core/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

#include <algorithm>

ObjectPool::ObjectPool(std::string templateName, int amount, bool willGrow, Transform* parent)
    : m_templateName(std::move(templateName)), m_amount(std::max(0, amount)), m_willGrow(willGrow), m_parent(parent),
      m_hasParent(parent != nullptr)
{
}

void ObjectPool::Awake()
{
    for (int i = 0; i < m_amount; ++i)
        if (!MakeCopy()) return;   // an unknown template was logged once; trying again logs the same
}

void ObjectPool::OnDestroy()
{
    for (const auto& copy : m_copies)
        if (GameObject* object = copy.Get()) Object::Destroy(object);
    m_copies.clear();
}

GameObject* ObjectPool::MakeCopy()
{
    Transform* parent = m_parent.Get();
    if (m_hasParent && !parent) return nullptr;   // its parent is gone: copies would land anywhere
    GameObject* copy = Templates::Instantiate(m_templateName, parent);
    if (!copy) return nullptr;
    copy->SetActive(false);
    m_copies.emplace_back(copy);
    return copy;
}

int ObjectPool::Count() const
{
    return static_cast<int>(std::count_if(m_copies.begin(), m_copies.end(), [](const Handle<GameObject>& h) {
        return h.IsAlive() && !h->IsDestroyRequested();
    }));
}

GameObject* ObjectPool::GetPooledObject()
{
    // Copies someone destroyed are dropped; below the first amount they are made again.
    std::erase_if(m_copies, [](const Handle<GameObject>& h) { return !h.IsAlive() || h->IsDestroyRequested(); });
    for (const auto& copy : m_copies)
        if (!copy->IsActiveSelf()) return copy.Get();
    if (!m_willGrow && static_cast<int>(m_copies.size()) >= m_amount) return nullptr;
    return MakeCopy();
}
