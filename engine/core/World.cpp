/*
 * Owns the game objects and takes their components through life: Awake, OnEnable, Start, the
 * updates, OnDisable and OnDestroy. Both lists are in creation order, which is also the update
 * order; a destroyed entry turns null and the others keep their m_slot until FlushDestroyed
 * compacts the lists. Awake, Start and requested destruction go through queues of handles taken in
 * rounds, because a callback may create, disable or destroy further objects. Flags on the
 * component record what was delivered, so repeated or nested calls do not deliver it twice.
 */
#include "engine/core/World.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Transform.h"
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

World& World::Get()
{
    static World world;
    return world;
}

GameObject* World::CreateObject(std::string name)
{
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* created = object.get();
    created->m_sceneId = SceneIdForNewObjects();
    created->m_slot = m_objects.size();
    m_objects.push_back(std::move(object));
    return created;
}

void World::RegisterComponent(Component& component)
{
    component.m_slot = m_components.size();
    m_components.push_back(&component);
    // With a build open this only queues the component; otherwise Awake and OnEnable run before
    // registration returns.
    Wake(component);
}

void World::Unregister(Component& component)
{
    // Nulled rather than erased: a loop may be walking the list, and the slots of the other
    // components must stay right until Compact. OnDisable and OnDestroy are not delivered on this
    // path.
    m_components[component.m_slot] = nullptr;
    component.EndLife();
    m_needsCompact = true;
}

// Brings a component as far as its state allows: Awake once in its life, OnEnable each time it
// becomes enabled on an active object, then a place in the start queue until Start has run. A
// disabled component on an active object still gets its Awake.
void World::Wake(Component& c)
{
    if (c.m_destroyRequested || !c.m_gameObject->m_activeInHierarchy) return;
    if (m_buildDepth > 0) {
        m_awakeQueue.emplace_back(&c);
        return;
    }
    if (!c.m_awoken) {
        // Set before the call, so an Awake that toggles its own component and lands here again is
        // not awoken twice.
        c.m_awoken = true;
        c.Awake();
    }
    // Awake may have deactivated the object or disabled the component.
    if (c.m_enabled && !c.m_enableDelivered && !c.m_destroyRequested && c.m_gameObject->m_activeInHierarchy) {
        c.m_enableDelivered = true;
        c.OnEnable();
        if (!c.m_started) m_startQueue.emplace_back(&c);
    }
}

void World::Sleep(Component& c)
{
    // OnDisable answers a delivered OnEnable; a component that never had one gets neither.
    if (!c.m_enableDelivered) return;
    c.m_enableDelivered = false;
    c.OnDisable();
}

void World::RefreshEnabled(Component& c)
{
    if (c.m_enabled && c.m_gameObject->m_activeInHierarchy) {
        // During a build a component that has not awoken is already in the awake queue, so it is
        // not queued a second time.
        if (c.m_awoken || m_buildDepth == 0) Wake(c);
    } else {
        Sleep(c);
    }
}

void World::BeginBuild() { ++m_buildDepth; }

void World::EndBuild()
{
    // Closing an inner build only lowers the depth, from 2 to 1 for example; the queue is taken
    // when it reaches 0. A call without an open build does nothing.
    if (m_buildDepth == 0 || --m_buildDepth > 0) return;
    // Wake may start builds of its own (an Awake that instantiates a template);
    // those finish inside, so take the queue in rounds.
    while (!m_awakeQueue.empty()) {
        std::vector<Handle<Component>> round;
        round.swap(m_awakeQueue);
        for (const auto& handle : round)
            if (Component* c = handle.Get()) Wake(*c);
    }
}

// Parents enter the changed list before their children, so callbacks run from the top down. Under
// an inactive parent a child is inactive whatever its own flag says; m_activeSelf is left alone,
// so the child comes back as it was when the parent does.
void World::UpdateActiveInHierarchy(GameObject& object, bool parentActive, std::vector<GameObject*>& changed)
{
    const bool now = parentActive && object.m_activeSelf;
    if (now != object.m_activeInHierarchy) {
        object.m_activeInHierarchy = now;
        changed.push_back(&object);
    }
    for (Transform* child : object.m_transform->m_children) UpdateActiveInHierarchy(child->GetGameObject(), now, changed);
}

void World::SetActive(GameObject& object, bool active)
{
    if (object.m_activeSelf == active) return;
    object.m_activeSelf = active;
    SceneChanges::Note();
    // The object's own flag enters the same calculation as its parent's state, so the subtree is
    // worked out again in the same way as after a reparenting.
    OnParentChanged(object);
}

void World::OnParentChanged(GameObject& object)
{
    const Transform* parent = object.m_transform->GetParent();
    // Under a parent the object takes the parent's scene, along with its whole subtree; moved to
    // the top level it keeps the scene it was in.
    const int sceneId = parent ? parent->GetGameObject().m_sceneId : object.m_sceneId;
    if (sceneId != object.m_sceneId) {
        std::vector<GameObject*> stack{&object};
        while (!stack.empty()) {
            GameObject* next = stack.back();
            stack.pop_back();
            next->m_sceneId = sceneId;
            for (Transform* child : next->m_transform->m_children) stack.push_back(&child->GetGameObject());
        }
    }
    // Every flag of the subtree is right before the first callback runs.
    std::vector<GameObject*> changed;
    UpdateActiveInHierarchy(object, parent ? parent->GetGameObject().m_activeInHierarchy : true, changed);
    for (GameObject* next : changed) {
        for (const auto& component : next->m_components) {
            // The flag is read again here, because an earlier callback in this loop may have
            // switched the object back. Wake and Sleep skip what was already delivered.
            if (next->m_activeInHierarchy) {
                Wake(*component);
            } else {
                // Deactivating the object stops the component's routines; disabling only the
                // component, through RefreshEnabled, does not.
                RoutineScheduler::StopAll(*component);
                Sleep(*component);
            }
        }
    }
}

void World::MarkPersistent(GameObject& object)
{
    // The whole tree is marked from its root, since DestroySceneObjects picks roots by scene and
    // takes their children along.
    GameObject& root = object.m_transform->GetRoot()->GetGameObject();
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* next = stack.back();
        stack.pop_back();
        next->m_sceneId = PersistentSceneId;
        for (Transform* child : next->m_transform->m_children) stack.push_back(&child->GetGameObject());
    }
}

// The position among the parentless objects of the same scene, in creation order. With roots A and
// B in scene 1, C in scene 2 and D in scene 1, D has index 2. An object that is not a root gets 0.
int World::RootSiblingIndex(const GameObject& object) const
{
    int index = 0;
    for (const auto& other : m_objects) {
        if (!other || other->m_transform->GetParent() || other->m_sceneId != object.m_sceneId) continue;
        if (other.get() == &object) return index;
        ++index;
    }
    return 0;
}

// Marks the subtree at once, so routines stop and the update loops skip it, although the objects
// live on until they are finally destroyed.
void World::MarkDestroyRequested(GameObject& object)
{
    object.m_destroyRequested = true;
    for (const auto& component : object.m_components) RoutineScheduler::StopAll(*component);
    for (Transform* child : object.m_transform->m_children) MarkDestroyRequested(child->GetGameObject());
}

void World::RequestDestroy(Object* target)
{
    if (!target) return;
    SceneChanges::Note();
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        if (object->m_destroyRequested) return;
        MarkDestroyRequested(*object);
        m_destroyQueue.emplace_back(object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        // The hierarchy walks in this class use m_transform without a check, so a transform goes
        // only together with its object.
        if (dynamic_cast<Transform*>(component)) {
            Log::Error("core: a transform of \"" + component->GetName() + "\" cannot be destroyed alone; destroy its object");
            return;
        }
        if (component->m_destroyRequested) return;
        component->m_destroyRequested = true;
        RoutineScheduler::StopAll(*component);
        m_destroyQueue.emplace_back(component);
    }
}

void World::DestroyNow(Object* target)
{
    if (!target) return;
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        // Tests m_dying and not m_destroyRequested, so an object already waiting in the queue can
        // still be destroyed at once.
        if (object->m_dying) return;
        MarkDestroyRequested(*object);
        FinalDestroy(*object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(component)) return RequestDestroy(component);   // logs the refusal
        component->m_destroyRequested = true;
        RoutineScheduler::StopAll(*component);
        FinalDestroy(*component);
    }
}

void World::FinalDestroy(GameObject& object)
{
    if (object.m_dying) return;
    object.m_dying = true;
    object.m_destroyRequested = true;
    // The parent lets go of its whole child list at once (children of a dying
    // parent do not erase themselves one by one, which would be quadratic).
    std::vector<Transform*> children;
    children.swap(object.m_transform->m_children);
    // Children go first, so an object's OnDestroy runs after those of its descendants.
    for (Transform* child : children) FinalDestroy(child->GetGameObject());

    // Each component gets its OnDisable before the first OnDestroy of the object runs.
    for (const auto& component : object.m_components) {
        RoutineScheduler::StopAll(*component);
        Sleep(*component);
    }
    for (const auto& component : object.m_components)
        if (component->m_awoken) component->OnDestroy();

    if (Transform* parent = object.m_transform->m_parent; parent && !parent->GetGameObject().m_dying)
        std::erase(parent->m_children, object.m_transform);
    object.m_transform->m_parent = nullptr;
    // Children found here were attached by callbacks after the list was emptied above. They are
    // let go as roots instead of keeping a pointer to a deleted parent.
    for (Transform* child : object.m_transform->m_children) {
        child->m_parent = nullptr;
        child->WorldMoved();
    }
    object.m_transform->m_children.clear();

    for (const auto& component : object.m_components) {
        m_components[component->m_slot] = nullptr;
        component->EndLife();
    }
    object.EndLife();
    m_needsCompact = true;
    // Deletes the object, so nothing may touch it after this line.
    m_objects[object.m_slot].reset();
}

void World::FinalDestroy(Component& component)
{
    // The owner is fetched first, because the erase at the end lets go of the component.
    GameObject& object = *component.m_gameObject;
    Sleep(component);
    if (component.m_awoken) component.OnDestroy();
    m_components[component.m_slot] = nullptr;
    component.EndLife();
    m_needsCompact = true;
    std::erase_if(object.m_components, [&](const auto& c) { return c.get() == &component; });
}

void World::DestroySceneObjects(int sceneId)
{
    // Roots are gathered before any is destroyed, because the callbacks may change m_objects or
    // destroy another root of the list.
    std::vector<Handle<GameObject>> roots;
    for (const auto& object : m_objects)
        if (object && !object->m_transform->GetParent() && object->m_sceneId == sceneId) roots.emplace_back(object.get());
    for (const auto& handle : roots)
        if (GameObject* root = handle.Get()) DestroyNow(root);
    // Compacting waits for the frame's destroy step: a loop may be walking the lists.
}

void World::RunStarts()
{
    while (!m_startQueue.empty()) {
        std::vector<Handle<Component>> round;
        round.swap(m_startQueue);
        for (const auto& handle : round) {
            Component* c = handle.Get();
            // Things may have changed since queueing. A component disabled meanwhile is dropped
            // here, and Wake queues it again at its next OnEnable because m_started is still
            // false.
            if (!c || c->m_started || !c->m_enableDelivered || c->m_destroyRequested) continue;
            c->m_started = true;
            c->Start();
        }
    }
}

void World::RunUpdates()
{
    const std::size_t count = m_components.size();   // components added now update from next frame
    // Walks by index, since a callback may add components and make the vector reallocate; the
    // second bound covers a list that became shorter.
    for (std::size_t i = 0; i < count && i < m_components.size(); ++i) {
        Component* c = m_components[i];
        if (c && c->m_started && c->m_enableDelivered && !c->m_destroyRequested && !c->m_gameObject->m_destroyRequested)
            c->Update();
    }
}

void World::RunLateUpdates()
{
    // A component added during RunUpdates is within this count, but it is skipped until RunStarts
    // has started it.
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count && i < m_components.size(); ++i) {
        Component* c = m_components[i];
        if (c && c->m_started && c->m_enableDelivered && !c->m_destroyRequested && !c->m_gameObject->m_destroyRequested)
            c->LateUpdate();
    }
}

void World::FlushDestroyed()
{
    // Destruction requested from an OnDestroy joins a further round of the same flush.
    while (!m_destroyQueue.empty()) {
        std::vector<Handle<Object>> round;
        round.swap(m_destroyQueue);
        for (const auto& handle : round) {
            Object* target = handle.Get();
            if (auto* object = dynamic_cast<GameObject*>(target)) FinalDestroy(*object);
            else if (auto* component = dynamic_cast<Component*>(target)) FinalDestroy(*component);
        }
    }
    if (m_needsCompact) Compact();
}

void World::Compact()
{
    // Closes the gaps in order: A, null, C becomes A, C, and C's slot goes from 2 to 1.
    std::erase(m_components, nullptr);
    for (std::size_t i = 0; i < m_components.size(); ++i) m_components[i]->m_slot = i;
    std::erase(m_objects, nullptr);
    for (std::size_t i = 0; i < m_objects.size(); ++i) m_objects[i]->m_slot = i;
    m_needsCompact = false;
}

void World::SendApplicationPause(bool paused)
{
    ForEachComponent([paused](Component& c) {
        // Disabled components hear of it too: only Awake and an active object are asked for.
        if (c.m_awoken && c.m_gameObject->m_activeInHierarchy) c.OnApplicationPause(paused);
    });
}

void World::SendApplicationQuit()
{
    ForEachComponent([](Component& c) {
        if (c.m_awoken && c.m_gameObject->m_activeInHierarchy) c.OnApplicationQuit();
    });
}

void World::BroadcastMessage(const std::string& message, const std::string& text)
{
    ForEachComponent([&](Component& c) {
        if (c.m_awoken && c.m_gameObject->m_activeInHierarchy) c.OnMessage(message, text);
    });
}

void World::ForEachComponent(const std::function<void(Component&)>& visit) const
{
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count && i < m_components.size(); ++i)
        if (Component* c = m_components[i]) visit(*c);
}

void World::ForEachRootObject(const std::function<void(GameObject&)>& visit) const
{
    const std::size_t count = m_objects.size();
    for (std::size_t i = 0; i < count && i < m_objects.size(); ++i)
        if (GameObject* object = m_objects[i].get(); object && !object->m_transform->GetParent()) visit(*object);
}

std::size_t World::ObjectCount() const
{
    // Counted one by one, because destroyed objects leave nulls in the list until Compact.
    return static_cast<std::size_t>(std::count_if(m_objects.begin(), m_objects.end(), [](const auto& o) { return o != nullptr; }));
}

void World::Reset()
{
    std::vector<Handle<GameObject>> roots;
    for (const auto& object : m_objects)
        if (object && !object->m_transform->GetParent()) roots.emplace_back(object.get());
    // Destroyed the normal way, so OnDisable and OnDestroy still run before the lists are emptied.
    for (const auto& handle : roots)
        if (GameObject* root = handle.Get()) DestroyNow(root);
    m_objects.clear();
    m_components.clear();
    m_startQueue.clear();
    m_awakeQueue.clear();
    m_destroyQueue.clear();
    m_buildDepth = 0;
    m_activeSceneId = 1;
    m_buildSceneId = -1;
    m_needsCompact = false;
}
