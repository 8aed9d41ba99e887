#pragma once
#include <string>

#include "src/ui/kit/UiBuild.h"

class RectTransform;
class Text;

// A label whose text is a localisation key: it shows the key's translation
// once it starts (TranslatableText). An empty key makes a plain empty label.
class TranslatedLabel {
public:
    static Text* Add(RectTransform& rect, const std::string& key, const LabelStyle& style);
};
