#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/EventHandlers.h"

#include <memory>
#include <vector>

class Graphic;
class Sprite;

enum class ButtonEffectType { Sprite = 0, Color = 1, HighlightColor = 2, OnOff = 3, OffOn = 4 };

// One graphic a press changes, and how.
struct ButtonEffect {
    Handle<Graphic> element;
    ButtonEffectType buttonEffectType = ButtonEffectType::Color;
    Color defaultColor = Color::white;
    Color activeColor = Color::white;
    std::shared_ptr<Sprite> defaultSprite;
    std::shared_ptr<Sprite> activeSprite;
};

// The pressed look of a button: on the button's object it follows the
// pointer's press and release. While disabled it changes nothing. All
// HighlightColor entries share one remembered colour, so with several of them
// every one returns to the colour the last one had.
class ButtonEffectComponent : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::vector<ButtonEffect> m_elements;

    void ButtonDownHandler();
    void ButtonUpHandler();

    void OnPointerDown(PointerEventData& /*eventData*/) override { ButtonDownHandler(); }
    void OnPointerUp(PointerEventData& /*eventData*/) override { ButtonUpHandler(); }

private:
    Color m_tempColor = Color::white;
};
