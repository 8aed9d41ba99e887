/*
 * Keeps a pressed flag from left-button events and turns it, together with interactability, into a
 * tint on the target graphic. State changes end in ApplyTint, which also runs every frame; the
 * paths where it does nothing set the tint to white themselves.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

void Selectable::Awake()
{
    if (!m_targetGraphic.IsAlive()) m_targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const { return m_interactable && CanvasGroup::AllowsInteraction(GetGameObject()); }

void Selectable::SetInteractable(bool interactable)
{
    m_interactable = interactable;
    if (!interactable) m_pressed = false;
    ApplyTint();
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    // The old graphic no longer gets updates from here, so its tint is cleared before it is let
    // go.
    if (Graphic* old = m_targetGraphic.Get(); old && old != graphic) old->SetTint(Color::white);
    m_targetGraphic = graphic;
    ApplyTint();
}

void Selectable::SetColors(ColorBlock colors)
{
    m_colors = colors;
    ApplyTint();
}

void Selectable::SetTransition(Transition transition)
{
    m_transition = transition;
    if (transition == Transition::None) {
        if (Graphic* graphic = m_targetGraphic.Get()) graphic->SetTint(Color::white);
    }
    ApplyTint();
}

void Selectable::OnDisable()
{
    m_pressed = false;
    // ApplyTint ignores a disabled component, so the tint is reset directly.
    if (Graphic* graphic = m_targetGraphic.Get()) graphic->SetTint(Color::white);
}

void Selectable::OnPointerDown(PointerEventData& eventData)
{
    if (eventData.button != InputButton::Left || !IsInteractable()) return;
    m_pressed = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& eventData)
{
    // Interactability is not checked, so a press is released even if the control was disabled
    // meanwhile.
    if (eventData.button != InputButton::Left) return;
    m_pressed = false;
    ApplyTint();
}

void Selectable::ApplyTint()
{
    Graphic* graphic = m_targetGraphic.Get();
    if (!graphic || m_transition != Transition::ColorTint || !IsActiveAndEnabled()) return;
    // Disabled wins over pressed, since a canvas group can block a control while it is held.
    const Color state = !IsInteractable() ? m_colors.disabledColor : m_pressed ? m_colors.pressedColor : m_colors.normalColor;
    graphic->SetTint(state * m_colors.colorMultiplier);
}
