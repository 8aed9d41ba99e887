#pragma once
#include <functional>
#include <string>

class GameObject;
class Transform;

// Object templates: builders registered by name that make an object tree.
// Instantiate makes the root (named after the template) under the parent,
// runs the builder on it, and only then wakes the new objects.
class Templates {
public:
    using Builder = std::function<void(GameObject& root)>;

    static void Register(std::string name, Builder builder);
    static bool Has(const std::string& name);
    // nullptr, with a logged error, when no template has the name.
    static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
    static void Clear();
};
