#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/EventHandlers.h"

#include <vector>

// Sending events to handler components by hand, as the event system does. A
// component can pass an event on, for example a child that hands its drag to
// the scroll view it sits in:
//   ExecuteEvents::ExecuteHierarchy(parent, data, &IBeginDragHandler::OnBeginDrag);
namespace ExecuteEvents {

template <typename Handler>
bool HasHandler(const GameObject& object)
{
    for (const auto& component : object.Components())
        if (ComponentCast<Handler>(component.get()) && component->IsActiveAndEnabled()) return true;
    return false;
}

// Calls the method on every enabled handler component of the object; true
// when there was one. Handlers may add or destroy components meanwhile.
template <typename Handler, typename Data>
bool Execute(GameObject* target, Data& data, void (Handler::*method)(Data&))
{
    if (!target || !target->IsActiveInHierarchy()) return false;
    std::vector<Handle<Component>> handlers;
    for (const auto& component : target->Components())
        if (ComponentCast<Handler>(component.get()) && component->IsActiveAndEnabled()) handlers.emplace_back(component.get());
    for (const Handle<Component>& handle : handlers) {
        Component* component = handle.Get();
        if (!component || !component->IsActiveAndEnabled()) continue;
        (ComponentCast<Handler>(component)->*method)(data);
    }
    return !handlers.empty();
}

// The object itself or its nearest ancestor that has an enabled handler.
template <typename Handler>
GameObject* GetEventHandler(GameObject* root)
{
    for (Transform* t = root ? &root->GetTransform() : nullptr; t; t = t->GetParent())
        if (GameObject& object = t->GetGameObject(); object.IsActiveInHierarchy() && HasHandler<Handler>(object)) return &object;
    return nullptr;
}

// Sends to GetEventHandler's object and answers it (null when none handles it).
template <typename Handler, typename Data>
GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*method)(Data&))
{
    GameObject* handler = GetEventHandler<Handler>(root);
    if (handler) Execute(handler, data, method);
    return handler;
}

}  // namespace ExecuteEvents
