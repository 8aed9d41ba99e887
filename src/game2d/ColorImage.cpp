/*
 * Drives one numbered colour swatch of the palette. Init gives it its colour and number, clicks
 * are passed on through OnClick with the swatch itself as argument, and Select, Unselect and
 * Disable change only its look and whether it can be pressed.
 */
#include "src/game2d/ColorImage.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/services/AudioManager.h"
#include "src/ui/kit/UIExtents.h"

namespace {
constexpr float SelectedTitleScale = 1.5f;
constexpr float DisabledAlpha = 0.5f;
}  // namespace

void ColorImage::SetImage(Image* image) { m_image = image; }
void ColorImage::SetTitle(Text* title) { m_title = title; }
void ColorImage::SetMark(GameObject* mark) { m_mark = mark; }

void ColorImage::Init(Color color, int number)
{
    m_color = color;
    m_colorIndex = number;
    // White on dark colours and black on light ones, to keep the number and the mark readable. The
    // mark is tinted now, though Disable is what shows it.
    const Color ink = UIExtents::IsDark(color) ? Color::white : Color::black;
    if (Image* image = m_image.Get()) image->SetColor(color);
    if (Text* title = m_title.Get()) {
        title->SetText(std::to_string(number));
        title->SetColor(ink);
    }
    if (GameObject* mark = m_mark.Get())
        if (Graphic* markGraphic = mark->GetComponent<Graphic>()) markGraphic->SetColor(ink);
}

void ColorImage::Click()
{
    OnClick.Invoke(this);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
}

void ColorImage::Select()
{
    // Sets the scale outright, so selecting twice still gives 1.5, not 2.25.
    if (Text* title = m_title.Get()) title->GetTransform().SetLocalScale({SelectedTitleScale, SelectedTitleScale, 1.0f});
}

void ColorImage::Unselect()
{
    if (Text* title = m_title.Get()) title->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void ColorImage::Disable()
{
    m_disabled = true;
    if (Image* image = m_image.Get()) {
        UIExtents::SetAlpha(image, DisabledAlpha);
        if (Button* button = image->GetComponent<Button>()) button->SetInteractable(false);
    }
    // The mark takes the place of the number.
    if (Text* title = m_title.Get()) title->GetGameObject().SetActive(false);
    if (GameObject* mark = m_mark.Get()) mark->SetActive(true);
}
