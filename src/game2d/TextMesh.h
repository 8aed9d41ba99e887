#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/TextAnchor.h"

// A text placed in the world, as the spare number blocks set it up. Only its
// settings are kept: the colouring engine draws its numbers from baked tiles,
// so nothing renders these texts.
class TextMesh : public Component {
public:
    enum class Alignment { Left, Center, Right };

    std::string text;
    Color color = Color::white;
    float characterSize = 1.0f;
    int fontSize = 0;
    Alignment alignment = Alignment::Left;
    TextAnchor anchor = TextAnchor::UpperLeft;
};
