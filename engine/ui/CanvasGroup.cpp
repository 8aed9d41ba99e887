/*
 * Climbs from an object towards the root and refuses interaction at the first active group that
 * forbids it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ComponentCast.h"

bool CanvasGroup::AllowsInteraction(const GameObject& object)
{
    for (const Transform* t = &object.GetTransform(); t; t = t->GetParent()) {
        for (const auto& component : t->GetGameObject().Components()) {
            const CanvasGroup* group = ComponentCast<CanvasGroup>(component.get());
            if (!group || !group->IsActiveAndEnabled()) continue;
            // Tested before the ignore flag, so a group that ignores its parents still applies its
            // own setting.
            if (!group->m_interactable) return false;
            if (group->m_ignoreParentGroups) return true;
        }
    }
    return true;
}
