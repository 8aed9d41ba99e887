#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "src/core/TypeName.h"

#include <optional>
#include <string>

// Base of the game's single-instance scene components. Instance never answers
// empty: it hands out the live instance, else the first active component of
// the type in the loaded scenes, else a new one on the scene object named after
// the type (created when missing). An instance made that way belongs to the
// active scene and goes with it; the next read finds or makes another.
// Main thread only.
template <typename T>
class SceneSingleton : public Component {
public:
    static T* Instance();
    static T* instance() { return Instance(); }

    // Moves this object under the scene object of that name, creating an empty
    // one when none exists. No name, no move.
    void SetParent(const std::optional<std::string>& parentGOName);

    // Whether a live instance is known, without finding or creating one.
    static bool HasInstance() { return _instance.IsAlive(); }

protected:
    SceneSingleton() = default;
    void OnApplicationQuit() override { _instance.Reset(); }

private:
    static inline Handle<T> _instance;
};

template <typename T>
T* SceneSingleton<T>::Instance()
{
    if (T* live = _instance.Get()) return live;
    if (T* found = FindObjectOfType<T>()) {
        _instance = found;
        return found;
    }
    const std::string objectName = FullTypeName<T>();
    GameObject* host = GameObject::Find(objectName);
    if (!host) host = GameObject::Create(objectName);
    T* created = host->AddComponent<T>();
    _instance = created;
    return created;
}

template <typename T>
void SceneSingleton<T>::SetParent(const std::optional<std::string>& parentGOName)
{
    if (!parentGOName) return;
    GameObject* parent = GameObject::Find(*parentGOName);
    if (!parent) parent = GameObject::Create(*parentGOName);
    GetTransform().SetParent(&parent->GetTransform(), true);
}
