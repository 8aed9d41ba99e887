/*
 * Changes the look of the listed graphics on a press and changes it back on the release. The two
 * handlers walk the same list and mirror each other case by case, so a new effect type needs a
 * branch in both. HighlightColor is the one type that carries state from press to release; the
 * others go back to the entry's default values or to a fixed on/off state.
 */
#include "src/ui/kit/ButtonEffectComponent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace {
// A graphic that isn't an Image has no sprite to change, so its entry has no effect.
void SetSprite(Graphic& graphic, const std::shared_ptr<Sprite>& sprite)
{
    if (auto* image = dynamic_cast<Image*>(&graphic)) image->SetSprite(sprite);
}
}  // namespace

void ButtonEffectComponent::ButtonDownHandler()
{
    if (!IsEnabled()) return;
    for (ButtonEffect& effect : m_elements) {
        Graphic* element = effect.element.Get();
        if (!element) continue;
        switch (effect.buttonEffectType) {
        case ButtonEffectType::Sprite: SetSprite(*element, effect.activeSprite); break;
        case ButtonEffectType::Color: element->SetColor(effect.activeColor); break;
        case ButtonEffectType::HighlightColor:
            // Read before the next line overwrites it: the release puts back this value, not
            // defaultColor.
            m_tempColor = element->GetColor();
            element->SetColor(effect.activeColor);
            break;
        case ButtonEffectType::OnOff: element->GetGameObject().SetActive(false); break;
        case ButtonEffectType::OffOn: element->GetGameObject().SetActive(true); break;
        }
    }
}

void ButtonEffectComponent::ButtonUpHandler()
{
    if (!IsEnabled()) return;
    for (ButtonEffect& effect : m_elements) {
        Graphic* element = effect.element.Get();
        if (!element) continue;
        switch (effect.buttonEffectType) {
        case ButtonEffectType::Sprite: SetSprite(*element, effect.defaultSprite); break;
        case ButtonEffectType::Color: element->SetColor(effect.defaultColor); break;
        case ButtonEffectType::HighlightColor: element->SetColor(m_tempColor); break;
        case ButtonEffectType::OnOff: element->GetGameObject().SetActive(true); break;
        case ButtonEffectType::OffOn: element->GetGameObject().SetActive(false); break;
        }
    }
}
