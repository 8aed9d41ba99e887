#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextAnchor.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/ThemeSprites.h"

class Button;
class Graphic;
class Image;
class PositScrollRect;
class RectTransform;
class Sprite;
class Text;
class Transform;

// How far a stretched rectangle keeps from each edge of its parent, in canvas units.
struct Insets {
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
    static constexpr Insets All(float units) { return {units, units, units, units}; }
};

// A rectangle with both anchors at one point of its parent. Written with
// designated initialisers, so a size is never taken for a position.
struct Placement {
    Vector2 anchor{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{};
    Vector2 size{};
};

struct ImageOptions {
    bool raycast = false;   // the image takes touches (a button's face, a plane that blocks)
};

struct LabelStyle {
    int fontSize = Theme::BodySize;
    Color color = Theme::Ink;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Normal;
};

// The builders every template makes its rectangles, images and labels with,
// in the theme's shapes. Labels here show their text as it is; a label whose
// text is a localisation key is made with TranslatedLabel.
namespace UiBuild {
// A rectangle under parent filling it, kept insets away from its edges.
RectTransform* Stretched(const std::string& name, Transform& parent, Insets insets = {});
RectTransform* Placed(const std::string& name, Transform& parent, const Placement& placement);
// A rectangle under parent between two anchors, with no offsets.
RectTransform* Between(const std::string& name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax);

// A sprite with a border is nine-sliced; no sprite fills the rectangle with the colour.
Image* AddImage(RectTransform& rect, std::shared_ptr<Sprite> sprite, Color color, ImageOptions options = {});
Image* AddRounded(RectTransform& rect, Color color, Corner corner, ImageOptions options = {});
// Rounded over its whole height: switch tracks, pill buttons.
Image* AddPill(RectTransform& rect, Color color, float heightUnits, ImageOptions options = {});
Image* AddCircle(RectTransform& rect, Color color, ImageOptions options = {});
// A picture kept at its own proportions that takes no touches.
Image* AddIcon(RectTransform& rect, std::shared_ptr<Sprite> sprite, Color color = Color::white);
// A button on the rectangle whose face takes the touches; onClick runs on
// every click. The handler should hold handles, not pointers, of what it uses.
Button* AddClick(RectTransform& rect, Graphic* face, std::function<void()> onClick);
// A label filling the rectangle that takes no touches.
Text* AddLabel(RectTransform& rect, const std::string& text, const LabelStyle& style);
// Pages swiped sideways in the view: a "Pages" row placed in it, laid out from
// its top-left corner, as the content of a horizontal paging view on the view.
PositScrollRect* AddPagingView(RectTransform& view, const Placement& pages);
}  // namespace UiBuild
