#pragma once
#include "engine/routine/Routine.h"
#include "src/core/SceneSingleton.h"

#include <optional>
#include <string>

// A scene object that runs routines for classes that are not components
// (navigation, for one). Its routines end with the scene it belongs to.
class SceneHelper : public SceneSingleton<SceneHelper> {
public:
    RoutineHandle StartCourutine(Routine routine) { return StartRoutine(std::move(routine)); }

    // The first active component of the type in the loaded scenes, else a new
    // object carrying a new one, named by objectName or by the type's full name.
    template <typename T>
    static T* FindOrCreate(const std::optional<std::string>& objectName = std::nullopt);

    // The component of that type on the helper's own object, added when missing.
    template <typename T>
    T* GetOrCreateComponent();
};

template <typename T>
T* SceneHelper::FindOrCreate(const std::optional<std::string>& objectName)
{
    if (T* found = FindObjectOfType<T>()) return found;
    GameObject* object = GameObject::Create(objectName ? *objectName : FullTypeName<T>());
    return object->AddComponent<T>();
}

template <typename T>
T* SceneHelper::GetOrCreateComponent()
{
    if (T* existing = GetComponent<T>()) return existing;
    return GetGameObject().AddComponent<T>();
}
