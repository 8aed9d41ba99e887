#pragma once
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "src/ui/MenuIcons.h"
#include "src/ui/kit/UiBuild.h"

#include <functional>
#include <string>

class Button;
class Graphic;
class Image;
class Popup;
class RectTransform;
class Text;

// The pieces the full-screen windows' templates share: buttons bound to a
// window's handlers, the round icon button, the pill button, the title bar and
// the message strip.
namespace WindowParts {
inline constexpr float BarUnits = 168.0f;
inline constexpr float BarButtonUnits = 112.0f;
inline constexpr float PillHeightUnits = 136.0f;

// A handler of the window, called only while the window is alive.
template <typename W>
std::function<void()> Calls(W& window, void (W::*handler)())
{
    const Handle<W> self(&window);
    return [self, handler] {
        if (W* live = self.Get()) (live->*handler)();
    };
}

// Makes the rectangle a button pressed through face.
Button* Bind(RectTransform& rect, Graphic& face, std::function<void()> onClick);

struct IconButton {
    RectTransform* rect = nullptr;
    Button* button = nullptr;
    Image* face = nullptr;
    Image* icon = nullptr;
};
// A disc of the face colour with an icon in ink.
IconButton AddIconButton(const std::string& name, RectTransform& parent, const Placement& placement,
                         MenuIcons::Icon icon, Color face, Color ink, std::function<void()> onClick);
// A full-height rounded button with a translated label.
Button* AddPillButton(const std::string& name, RectTransform& parent, const Placement& placement,
                      const std::string& key, std::function<void()> onClick);
// The bar across the window's top with a back button on the left; answers the title label.
Text* AddTitleBar(RectTransform& window, const std::string& titleKey, std::function<void()> onBack);
// A strip that slides up from below the window's bottom edge for messages.
Popup* AddMessageStrip(RectTransform& window);
// How long a message stays on the strip.
constexpr int MessageSeconds = 4;
// Shows the translation of key on the strip; nothing without one.
void ShowMessage(Popup* strip, const std::string& key);
}  // namespace WindowParts
