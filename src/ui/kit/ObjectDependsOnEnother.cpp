/*
 * Compares the target's state with prevValue on each update and switches the content on a
 * difference; a missing target counts as not shown.
 */
#include "src/ui/kit/ObjectDependsOnEnother.h"

#include "engine/core/GameObject.h"

void ObjectDependsOnEnother::Update()
{
    const Component* target = m_targetObject.Get();
    const bool shown = target && target->IsActiveAndEnabled();
    if (shown == prevValue) return;
    prevValue = shown;
    if (GameObject* content = m_content.Get()) content->SetActive(shown);
}
