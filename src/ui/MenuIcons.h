#pragma once
#include <memory>

#include "engine/render/Color.h"

class Sprite;

// The small icons of the menus (tab bar, tiles, settings rows, the empty
// states) and of the filter and share windows, drawn in code in one colour on
// transparent texels.
class MenuIcons {
public:
    enum class Icon { Library, MyWorks, Photos, Settings, Check, Chevron, Calendar, Gallery, Save, Share, Facebook, Instagram,
                      Close, Back, Star, StarOutline, Trophy, Plus, SwitchCamera };

    // Drawn the first time an icon is asked for in a colour, shared afterwards.
    static std::shared_ptr<Sprite> IconSprite(Icon icon, Color color);
};
