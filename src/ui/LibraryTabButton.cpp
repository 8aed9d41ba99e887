#include "src/ui/LibraryTabButton.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void LibraryTabButton::SetHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    if (Image* image = m_image.Get()) image->SetSprite(highlighted ? m_activeSprite : m_nonactiveSprite);
    if (Text* text = m_text.Get()) text->SetColor(highlighted ? m_activeColor : m_nonactiveColor);
}
