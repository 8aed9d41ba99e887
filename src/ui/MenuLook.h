#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/ui/TextAnchor.h"

class GameObject;
class Image;
class LoadingBar;
class RawImage;
class RectTransform;
class Sprite;
class Text;
class Transform;

// The look the menu's templates share: one palette, rounded and round
// sprites, the small icons drawn in code, and builders for the rectangles,
// labels and spinners the templates are made of. Sizes are canvas units of
// the 1080 x 1920 reference canvas.
class MenuLook {
public:
    enum class Icon { Library, MyWorks, Photos, Settings, Check, Chevron, Calendar, Gallery };

    static constexpr Color Background{0.953f, 0.957f, 0.973f, 1.0f};
    static constexpr Color Surface{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color Ink{0.13f, 0.15f, 0.20f, 1.0f};
    static constexpr Color SoftInk{0.45f, 0.48f, 0.55f, 1.0f};
    static constexpr Color Accent{0.36f, 0.33f, 0.93f, 1.0f};
    static constexpr Color AccentSoft{0.90f, 0.89f, 1.0f, 1.0f};
    static constexpr Color Quiet{0.62f, 0.65f, 0.71f, 1.0f};
    static constexpr Color Hairline{0.88f, 0.89f, 0.92f, 1.0f};
    static constexpr Color Success{0.18f, 0.74f, 0.45f, 1.0f};
    static constexpr Color Badge{0.13f, 0.15f, 0.20f, 0.78f};
    static constexpr Color Clear{1.0f, 1.0f, 1.0f, 0.0f};

    // A white rounded rectangle, nine-sliced: any rectangle keeps its corners.
    static std::shared_ptr<Sprite> Rounded();
    // A white disc.
    static std::shared_ptr<Sprite> Circle();
    // A small icon in one colour on transparent texels.
    static std::shared_ptr<Sprite> IconSprite(Icon icon, Color color);

    // A rectangle under parent filling it, inset by the offsets (left, bottom) and (right, top).
    static RectTransform* Stretched(const std::string& name, Transform& parent, Vector2 insetMin = {}, Vector2 insetMax = {});
    // A rectangle under parent with both anchors at one point of the parent.
    static RectTransform* Placed(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pivot,
                                 Vector2 position, Vector2 size);
    // A rectangle under parent between two anchors, with no offsets.
    static RectTransform* Between(const std::string& name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax);

    static Image* AddRounded(GameObject& object, Color color, bool raycast = false);
    static Image* AddCircle(GameObject& object, Color color);
    static Image* AddIcon(GameObject& object, Icon icon, Color color);
    // A label filling the rectangle; the text is a localisation key translated
    // when the label starts, unless translate is false.
    static Text* AddLabel(GameObject& object, const std::string& text, int fontSize, Color color,
                          TextAnchor alignment, bool bold = false, bool translate = true);
    // A ring of dots whose shades travel round, turning once a second.
    static LoadingBar* AddSpinner(Transform& parent, float sideUnits, Color dotColor);
};
