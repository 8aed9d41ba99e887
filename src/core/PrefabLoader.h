#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"

#include <string>
#include <vector>

class Transform;

// The holder of the window templates. `windows` names the templates the first
// scene hands it (registered with Templates); Load makes a window from one.
// The loader's object survives scene loads.
class PrefabLoader : public Component {
public:
    std::vector<std::string> windows;

    static inline Handle<PrefabLoader> instance;

    // Whether a template of exactly that name is held.
    bool Has(const std::string& name) const;

    // A new window from the held template of exactly that name, under the
    // parent, as the window type T; nullptr when no held template has the name
    // (the caller decides). A template without a T on its root is our own
    // mistake: it is logged, the object is removed and nullptr comes back.
    template <typename T>
    T* Load(const std::string& name, Transform* parent = nullptr);

protected:
    void Awake() override;
};

template <typename T>
T* PrefabLoader::Load(const std::string& name, Transform* parent)
{
    if (!Has(name)) return nullptr;
    GameObject* made = Templates::Instantiate(name, parent);
    if (!made) return nullptr;
    if (T* window = made->GetComponent<T>()) return window;
    Log::Error("core: window template \"" + name + "\" has no component of the asked window type; nothing is opened");
    Object::DestroyImmediate(made);
    return nullptr;
}
