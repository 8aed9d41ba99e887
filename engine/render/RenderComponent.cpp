/*
 * Keeps the list of enabled render components and each component's materials. Enabling registers,
 * disabling or destruction unregisters, and each component remembers its own index in the list.
 * Every material slot has a flag telling whether its material is this component's own copy; the
 * flags must stay as long as the material list.
 */
#include "engine/render/RenderComponent.h"

#include "engine/core/SceneChanges.h"
#include "engine/render/Material.h"

namespace {
std::vector<RenderComponent*>& Registry()
{
    static std::vector<RenderComponent*> components;
    return components;
}
}  // namespace

const std::vector<RenderComponent*>& RenderComponent::Enabled() { return Registry(); }

RenderComponent::~RenderComponent() { Unregister(); }

void RenderComponent::OnEnable() { Register(); }

void RenderComponent::OnDisable() { Unregister(); }

void RenderComponent::Register()
{
    // The stored index doubles as the registered mark, so a repeated call adds no second entry.
    if (m_registeredAt) return;
    SceneChanges::Note();
    m_registeredAt = Registry().size();
    Registry().push_back(this);
}

void RenderComponent::Unregister()
{
    if (!m_registeredAt) return;
    SceneChanges::Note();
    // Swap with the last one: removal costs the same with 50 000 cubes.
    auto& registry = Registry();
    const std::size_t at = *m_registeredAt;
    // Order is not kept: removing A from A, B, C leaves C, B. The moved component must learn its
    // new index.
    registry[at] = registry.back();
    registry[at]->m_registeredAt = at;
    registry.pop_back();
    // Comes last because, when this component is itself the last entry, the swap has just written
    // its index again.
    m_registeredAt.reset();
}

void RenderComponent::SetSharedMaterial(std::shared_ptr<Material> material)
{
    SceneChanges::Note();
    if (m_materials.empty()) {
        m_materials.push_back(std::move(material));
        m_ownInstance.push_back(false);
    } else {
        m_materials.front() = std::move(material);
        // The new material counts as shared, so the next material() call copies it.
        m_ownInstance.front() = false;
    }
}

void RenderComponent::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    SceneChanges::Note();
    m_materials = std::move(materials);
    m_ownInstance.assign(m_materials.size(), false);
}

std::shared_ptr<Material> RenderComponent::material()
{
    if (m_materials.empty() || !m_materials.front()) return nullptr;
    // Copies on first access, so changes made through the result don't reach others using the
    // shared material; later calls return the same copy.
    if (!m_ownInstance.front()) {
        m_materials.front() = std::make_shared<Material>(*m_materials.front());
        SceneChanges::Note();
        m_ownInstance.front() = true;
    }
    return m_materials.front();
}

std::vector<std::shared_ptr<Material>> RenderComponent::materials()
{
    for (std::size_t i = 0; i < m_materials.size(); ++i) {
        if (m_materials[i] && !m_ownInstance[i]) {
            m_materials[i] = std::make_shared<Material>(*m_materials[i]);
            SceneChanges::Note();
            m_ownInstance[i] = true;
        }
    }
    // The list is a copy, but its pointers are the materials in use.
    return m_materials;
}
