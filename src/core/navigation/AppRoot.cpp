/*
 * Finds the registered root by casting its component across to AppRoot, and passes each static
 * lookup on to it; with no live root each lookup answers null.
 */
#include "src/core/navigation/AppRoot.h"

#include "engine/core/Component.h"

AppRoot* AppRoot::Instance() { return dynamic_cast<AppRoot*>(s_root.Get()); }

SavedWorksList* AppRoot::SavedWorks()
{
    const AppRoot* root = Instance();
    return root ? root->GetSavedWorksList() : nullptr;
}

FilterManager* AppRoot::Filters()
{
    const AppRoot* root = Instance();
    return root ? root->GetFilterManager() : nullptr;
}

FreeImageSaver* AppRoot::Exporter()
{
    const AppRoot* root = Instance();
    return root ? root->GetFreeImageSaver() : nullptr;
}

void AppRoot::Register(Component& root) { s_root = &root; }
