#pragma once
#include <memory>

#include "engine/render/Color.h"

class Sprite;

// The small icons of the menus (tab bar, tiles, settings rows, the empty
// states) and of the filter, share, daily and photo windows, in one colour on
// transparent texels. They are drawn as SVG files under assets/icons and
// rendered to images when the game is built.
class MenuIcons {
public:
    enum class Icon { Library, MyWorks, Photos, Settings, Check, Chevron, Calendar, Gallery, Save, Share, Facebook, Instagram,
                      Close, Back, Star, StarOutline, Trophy, Plus, SwitchCamera };

    // Made the first time an icon is asked for in a colour, shared afterwards.
    static std::shared_ptr<Sprite> IconSprite(Icon icon, Color color);
    // Decodes every icon's shape on a thread of its own (while the platform
    // starts); the first icon asked for takes them, with what decoding
    // logged. Without it, each shape is decoded when first asked for.
    static void DecodeShapesAhead();
};
