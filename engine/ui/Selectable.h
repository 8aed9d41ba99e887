#pragma once
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/EventHandlers.h"

class Graphic;

// The look of a selectable in each state, as a multiplier on its target
// graphic's colour (Graphic::SetTint).
struct ColorBlock {
    Color normalColor = Color::white;
    Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    Color disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
    float colorMultiplier = 1.0f;
    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

// The base of controls: interactable (its own flag and every canvas group
// above it), pressed while a pointer holds it down, and tinted by state. The
// target graphic is the graphic on the same object unless set.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };

    bool IsInteractable() const;
    bool GetInteractable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    Graphic* GetTargetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& GetColors() const { return m_colors; }
    void SetColors(ColorBlock colors);
    Transition GetTransition() const { return m_transition; }
    void SetTransition(Transition transition);
    bool IsPressed() const { return m_pressed; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    // Canvas groups above may change without telling anyone: follow them.
    void Update() override { ApplyTint(); }
    void ApplyTint();

private:
    Handle<Graphic> m_targetGraphic;
    ColorBlock m_colors{};
    Transition m_transition = Transition::ColorTint;
    bool m_interactable = true;
    bool m_pressed = false;
};
