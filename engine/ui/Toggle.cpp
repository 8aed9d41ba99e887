/*
 * Keeps the flag and the mark graphic in step: both setters end in ShowMark, and OnEnable applies
 * the state again.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

void Toggle::SetIsOn(bool on)
{
    // An equal value stops before Invoke, so a listener that sets the same value again cannot
    // loop.
    if (on == m_isOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(m_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    m_isOn = on;
    ShowMark();
}

void Toggle::SetGraphic(Graphic* mark)
{
    m_graphic = mark;
    ShowMark();
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    ShowMark();
}

void Toggle::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::ShowMark()
{
    if (Graphic* mark = m_graphic.Get()) mark->SetEnabled(m_isOn);
}
