/*
 * Keeps template builders by name and makes object trees from them. Instantiate creates and
 * parents the root inside a world build, so the builder finds it already in place.
 */
#include "engine/core/Templates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <map>

namespace {
std::map<std::string, Templates::Builder>& Builders()
{
    static std::map<std::string, Templates::Builder> builders;
    return builders;
}
}  // namespace

// Registering a name again replaces its builder.
void Templates::Register(std::string name, Builder builder) { Builders()[std::move(name)] = std::move(builder); }

bool Templates::Has(const std::string& name) { return Builders().count(name) > 0; }

GameObject* Templates::Instantiate(const std::string& name, Transform* parent)
{
    const auto found = Builders().find(name);
    if (found == Builders().end()) {
        Log::Error("core: no template named \"" + name + "\"; nothing is made");
        return nullptr;
    }
    // Copied so that a builder which registers its own name again or clears the templates does not
    // destroy the function being run.
    const Builder builder = found->second;
    World& world = World::Get();
    world.BeginBuild();
    GameObject* root = GameObject::Create(name);
    if (parent) root->GetTransform().SetParent(parent, false);
    builder(*root);
    world.EndBuild();
    return root;
}

void Templates::Clear() { Builders().clear(); }
