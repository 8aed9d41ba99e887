/*
 * Builds a label that shows its key at first, and gives it the component that swaps the key for
 * its translation.
 */
#include "src/ui/localisation/TranslatedLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/localisation/TranslatableText.h"

Text* TranslatedLabel::Add(RectTransform& rect, const std::string& key, const LabelStyle& style)
{
    Text* label = UiBuild::AddLabel(rect, key, style);
    if (!key.empty()) rect.GetGameObject().AddComponent<TranslatableText>();
    return label;
}
