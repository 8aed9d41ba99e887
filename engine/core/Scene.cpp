/*
 * Collects a scene's root objects by filtering the world's roots by scene id, skipping those
 * already due for destruction.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> roots;
    World::Get().ForEachRootObject([&](GameObject& root) {
        if (root.SceneId() == m_id && !root.IsDestroyRequested()) roots.push_back(&root);
    });
    return roots;
}
