/*
 * Turns a left click into onClick while the button is active and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"

void Button::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}
