/*
 * Looks up window names and publishes the loader as the shared instance on waking.
 */
#include "src/core/PrefabLoader.h"

#include <algorithm>

bool PrefabLoader::Has(const std::string& name) const
{
    return std::find(windows.begin(), windows.end(), name) != windows.end();
}

void PrefabLoader::Awake()
{
    // A loader that wakes later replaces this one.
    instance = this;
    GameObject::DontDestroyOnLoad(&GetGameObject());
}
