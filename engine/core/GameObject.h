/*
 * Declares the scene object and implements the templates that add and look up its components.
 * AddComponent builds a component and hands it to AttachComponent, or to ReplaceTransform when it
 * derives from Transform; from then on the object owns it. Lookups match by dynamic_cast, so
 * asking for a base type also finds derived components, and the earliest in list order wins.
 * Searches in children and parents follow the transform hierarchy, while the free functions scan
 * the World's components.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneChanges.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class Transform;

// A named object in a scene: a transform, components, an active flag, a tag
// and a layer. The scene owns it; everyone else holds a Handle.
class GameObject final : public Object {
public:
    // A new empty object at the root of the scene being built, or the active one.
    static GameObject* Create(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& GetTag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int GetLayer() const { return m_layer; }
    // The change is noted even when the layer stays the same.
    void SetLayer(int layer)
    {
        m_layer = layer;
        SceneChanges::Note();
    }

    bool IsActiveSelf() const { return m_activeSelf; }
    bool IsActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *m_transform; }

    // A component deriving from Transform replaces the object's transform,
    // keeping its place in the hierarchy.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Calls OnMessage on every component of this object.
    void SendMessage(const std::string& message, const std::string& text = {});

    int SceneId() const { return m_sceneId; }
    bool IsDestroyRequested() const { return m_destroyRequested; }

    // Active objects only. A name with '/' is a path from a root object.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // The object's root and everything under it outlive scene loads.
    static void DontDestroyOnLoad(GameObject* object);

private:
    friend class World;
    friend class Transform;
    // Private, so outside code goes through Create and the World ends up owning the object.
    explicit GameObject(std::string name);
    Component* AttachComponent(std::unique_ptr<Component> component);
    void ReplaceTransform(std::unique_ptr<Transform> transform);
    // Appends matches to found, depth first: this object's own components, then each child's whole
    // subtree in child order.
    template <typename T> void CollectInChildren(std::vector<T*>& found, bool includeInactive, bool firstOnly) const;
    // These three stand between the templates below and Transform, which is only forward-declared
    // where those templates are defined.
    std::size_t ChildObjectCount() const;
    GameObject* ChildObject(std::size_t index) const;
    GameObject* ParentObject() const;

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    // The flag the lookups test; m_activeSelf alone does not make an object findable.
    bool m_activeInHierarchy = true;
    // Set while the object still exists; lookups by plain name, tag or type skip it from then on.
    bool m_destroyRequested = false;
    bool m_dying = false;             // its destruction is under way
    int m_sceneId = 0;
    std::size_t m_slot = 0;           // index in the world's object list
    Transform* m_transform = nullptr;   // always m_components[0]
    // In the order they were attached, the transform first. The object owns them, so raw pointers
    // to them end with it at the latest.
    std::vector<std::unique_ptr<Component>> m_components;
};

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* added = component.get();
    // Decided at compile time, and true for Transform itself as well as for types derived from it.
    // A second transform therefore never joins the list: it takes over slot 0.
    if constexpr (std::is_base_of_v<Transform, T>) {
        ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(component.release())));
    } else {
        AttachComponent(std::move(component));
    }
    return added;
}

template <typename T>
T* GameObject::GetComponent() const
{
    // A component marked for destruction stays in the list for a while but is passed over, so a
    // replacement added in the meantime is the one found.
    for (const auto& component : m_components)
        if (!component->m_destroyRequested)
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> found;
    for (const auto& component : m_components)
        if (!component->m_destroyRequested)
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    return found;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& found, bool includeInactive, bool firstOnly) const
{
    // An inactive object ends the search for its whole subtree, and this holds for the starting
    // object too: called on an inactive object without includeInactive, the search finds nothing.
    if (!includeInactive && !m_activeInHierarchy) return;
    for (const auto& component : m_components) {
        if (component->m_destroyRequested) continue;
        if (auto* match = dynamic_cast<T*>(component.get())) {
            found.push_back(match);
            if (firstOnly) return;
        }
    }
    for (std::size_t i = 0; i < ChildObjectCount(); ++i) {
        ChildObject(i)->CollectInChildren(found, includeInactive, firstOnly);
        // With firstOnly, found must arrive empty; an entry already in it would end the search
        // after the first child.
        if (firstOnly && !found.empty()) return;
    }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, false);
    return found;
}

template <typename T>
T* GameObject::GetComponentInParent() const
{
    // Starts with this object itself, then climbs to the root. Activity is not checked, so
    // components on inactive objects count.
    for (const GameObject* object = this; object; object = object->ParentObject())
        if (T* found = object->GetComponent<T>()) return found;
    return nullptr;
}

// The first component of a type on an active object (any, with includeInactive).
template <typename T>
T* FindObjectOfType(bool includeInactive = false);
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// Defined here because it needs the complete GameObject. The owner is set only after the component
// is constructed, so this cannot be called from a component's constructor.
template <typename T>
T* Component::GetComponent() const
{
    return m_gameObject->GetComponent<T>();
}

#include "engine/core/Transform.h"
#include "engine/core/World.h"

template <typename T>
T* FindObjectOfType(bool includeInactive)
{
    T* found = nullptr;
    World::Get().ForEachComponent([&](Component& component) {
        // The walk over the World has no early exit, so once something is found the remaining
        // components are passed over here.
        if (found || component.GetGameObject().IsDestroyRequested()) return;
        if (!includeInactive && !component.GetGameObject().IsActiveInHierarchy()) return;
        // A failed cast stores null, which leaves the search open for the next component.
        found = dynamic_cast<T*>(&component);
    });
    return found;
}

// Results come in the order the World visits components; one object contributes several entries
// when several of its components match.
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive)
{
    std::vector<T*> found;
    World::Get().ForEachComponent([&](Component& component) {
        if (component.GetGameObject().IsDestroyRequested()) return;
        if (!includeInactive && !component.GetGameObject().IsActiveInHierarchy()) return;
        if (auto* match = dynamic_cast<T*>(&component)) found.push_back(match);
    });
    return found;
}
