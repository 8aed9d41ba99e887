#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

bool CanvasGroup::AllowsInteraction(const GameObject& object)
{
    for (const Transform* t = &object.GetTransform(); t; t = t->GetParent()) {
        for (const CanvasGroup* group : t->GetGameObject().GetComponents<CanvasGroup>()) {
            if (!group->IsActiveAndEnabled()) continue;
            if (!group->m_interactable) return false;
            if (group->m_ignoreParentGroups) return true;
        }
    }
    return true;
}
