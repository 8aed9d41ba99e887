/*
 * Swaps a tab button's sprite and label colour together.
 */
#include "src/ui/LibraryTabButton.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Only stores the parts; they show from the next SetHighlighted.
void LibraryTabButton::SetParts(const Parts& parts)
{
    m_image = parts.image;
    m_activeSprite = parts.activeSprite;
    m_nonactiveSprite = parts.nonactiveSprite;
    m_text = parts.text;
    m_activeColor = parts.activeColor;
    m_nonactiveColor = parts.nonactiveColor;
}

// The state is remembered even when the image or label is gone.
void LibraryTabButton::SetHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    if (Image* image = m_image.Get()) image->SetSprite(highlighted ? m_activeSprite : m_nonactiveSprite);
    if (Text* text = m_text.Get()) text->SetColor(highlighted ? m_activeColor : m_nonactiveColor);
}
