/*
 * Builds objects around a transform that exists from the constructor on, and finds them by name,
 * path or tag. A component is given its owner before the World registers it, while activity and
 * persistence are handed on to the World. The lookups walk the World's roots or its components and
 * return only objects that are active in the hierarchy.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

GameObject* GameObject::Create(std::string name) { return World::Get().CreateObject(std::move(name)); }

GameObject::GameObject(std::string name) : m_name(std::move(name))
{
    // The transform goes in first, which makes it m_components[0], the slot ReplaceTransform
    // overwrites.
    auto transform = std::make_unique<Transform>();
    transform->m_gameObject = this;
    m_transform = transform.get();
    Component* attached = transform.get();
    m_components.push_back(std::move(transform));
    World::Get().RegisterComponent(*attached);
}

GameObject::~GameObject() = default;

Component* GameObject::AttachComponent(std::unique_ptr<Component> component)
{
    component->m_gameObject = this;
    Component* attached = component.get();
    m_components.push_back(std::move(component));
    World::Get().RegisterComponent(*attached);
    return attached;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> transform)
{
    transform->m_gameObject = this;
    // Must come before the assignment to slot 0, which frees the old transform this reads from.
    transform->TakeOverFrom(*m_transform);
    World::Get().Unregister(*m_transform);
    m_transform = transform.get();
    m_components[0] = std::move(transform);   // the old transform dies here; handles to it read empty
    World::Get().RegisterComponent(*m_transform);
}

std::size_t GameObject::ChildObjectCount() const { return m_transform->ChildCount(); }

GameObject* GameObject::ChildObject(std::size_t index) const { return &m_transform->GetChild(index)->GetGameObject(); }

GameObject* GameObject::ParentObject() const
{
    Transform* parent = m_transform->GetParent();
    return parent ? &parent->GetGameObject() : nullptr;
}

void GameObject::SetActive(bool active) { World::Get().SetActive(*this, active); }

void GameObject::SendMessage(const std::string& message, const std::string& text)
{
    // Copy: a handler may add components.
    std::vector<Handle<Component>> targets;
    // Handles, not raw pointers: one handler may destroy a later target, whose handle then reads
    // empty and is skipped. Components that have not awoken get no message.
    for (const auto& component : m_components) targets.emplace_back(component.get());
    for (const auto& handle : targets)
        if (Component* c = handle.Get(); c && c->m_awoken) c->OnMessage(message, text);
}

GameObject* GameObject::Find(std::string_view nameOrPath)
{
    // "A/B/C" splits into the root name "A" and the path "B/C" below it; without a slash, first is
    // the whole name.
    const std::size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    GameObject* found = nullptr;
    World::Get().ForEachRootObject([&](GameObject& root) {
        if (found || root.m_destroyRequested) return;
        if (slash == std::string_view::npos) {
            // A plain name matches at any depth, roots first.
            if (root.m_activeInHierarchy && root.m_name == first) found = &root;
            return;
        }
        if (root.m_name != first) return;
        // A root with the right name but without the path does not end the search: the next root
        // of that name is tried.
        Transform* t = root.m_transform->Find(nameOrPath.substr(slash + 1));
        if (t && t->GetGameObject().m_activeInHierarchy) found = &t->GetGameObject();
    });
    // A path that fails ends here and is not retried as a plain name.
    if (found || slash != std::string_view::npos) return found;
    World::Get().ForEachComponent([&](Component& c) {
        // An object has exactly one transform, so keeping only transforms visits each object once.
        if (found || !dynamic_cast<Transform*>(&c)) return;
        GameObject& object = c.GetGameObject();
        if (object.m_activeInHierarchy && !object.m_destroyRequested && object.m_name == first) found = &object;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag)
{
    const auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag)
{
    std::vector<GameObject*> found;
    World::Get().ForEachComponent([&](Component& c) {
        if (!dynamic_cast<Transform*>(&c)) return;
        GameObject& object = c.GetGameObject();
        if (object.m_activeInHierarchy && !object.m_destroyRequested && object.m_tag == tag) found.push_back(&object);
    });
    return found;
}

void GameObject::DontDestroyOnLoad(GameObject* object)
{
    if (!object) return;
    World::Get().MarkPersistent(*object);
}
