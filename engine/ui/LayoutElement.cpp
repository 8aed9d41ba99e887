#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

void LayoutElement::SetDirty()
{
    // Also while disabled: the group around it must forget the old sizes.
    if (GetGameObject().IsActiveInHierarchy()) LayoutRebuilder::MarkLayoutForRebuild(EnsureRectTransform(GetGameObject()));
}
