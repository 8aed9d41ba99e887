/*
 * Paints the menu's sprites from formulas and assembles its common UI pieces. A shape is a signed
 * distance function over a square from -1 to 1; Paint samples it for each texel and turns the
 * share of hits into alpha. The finished sprites are kept in function statics, so a shape is
 * painted once, or once per colour for the icons. The layout helpers create rectangles under a
 * parent, while the Add functions mostly put components on an object the caller already has.
 * IconSprite's map has no lock, so its callers must share one thread.
 */
#include "src/ui/MenuLook.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/ui/LoadingBar.h"
#include "src/ui/localisation/TranslatableText.h"

namespace {
// Both the corner radius of the rounded sprite and its nine-slice border, which have to stay
// equal.
constexpr int CornerTexels = 32;
constexpr int DiscTexels = 128;
constexpr int IconTexels = 128;
// Samples along each side of a texel: 4 x 4 = 16 tests give 17 possible alpha levels. A 128 texel
// icon costs 262144 field calls, which is why the sprites are cached.
constexpr int Supersamples = 4;
constexpr int SpinnerDots = 8;

// Signed distance fields in icon space: x and y from -1 to 1, y up; negative inside.
using Field = std::function<float(Vector2)>;

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The half size reaches the outer edge, rounding included: the box is shrunk by the radius, and
// the radius is taken off the distance to that core. With half size 1 and radius 0.25, the point
// (1, 0) gives 0, on the edge, while the corner (1, 1) gives about 0.10, outside.
float Box(Vector2 p, Vector2 centre, Vector2 half, float radius)
{
    const float qx = std::fabs(p.x - centre.x) - half.x + radius;
    const float qy = std::fabs(p.y - centre.y) - half.y + radius;
    const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Disc(Vector2 p, Vector2 centre, float radius) { return Length(p - centre) - radius; }

// Finds the nearest point of the line from a to b and measures from there; the clamp stops at the
// ends and so gives them round caps. The two points must differ, as the squared length is a
// divisor.
float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth)
{
    const Vector2 pa = p - a, ba = b - a;
    const float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
    return Length(pa - ba * h) - halfWidth;
}

float Union(float a, float b) { return std::min(a, b); }
// Negating the hole swaps its inside and outside, so the larger value is negative just for points
// in the shape and out of the hole.
float Cut(float shape, float hole) { return std::max(shape, -hole); }
// Turns a filled shape into a band along its outline: a point 0.05 inside, with a half width of
// 0.07, gives -0.02 and is drawn.
float Ring(float d, float halfWidth) { return std::fabs(d) - halfWidth; }

float Heart(Vector2 p)
{
    // The heart of unit height with its point at the origin, scaled to the icon.
    constexpr float Scale = 0.62f;
    // Taking the absolute x lets one half serve for both. The heart's point lands at y = -0.95 and
    // the notch between its lobes at y = 0.29.
    Vector2 q{std::fabs(p.x) / Scale * 0.5f, (p.y + 0.95f) / Scale * 0.5f};
    auto dot2 = [](Vector2 v) { return v.x * v.x + v.y * v.y; };
    float d = 0.0f;
    // Above the line x + y = 1 the edge is the lobe, a circle about (0.25, 0.75).
    if (q.y + q.x > 1.0f) {
        d = std::sqrt(dot2(q - Vector2{0.25f, 0.75f})) - std::numbers::sqrt2_v<float> / 4.0f;
    } else {
        // Below that line the nearest edge is the notch at (0, 1) or the diagonal x = y, and the
        // side of the diagonal decides the sign.
        const float m = 0.5f * std::max(q.x + q.y, 0.0f);
        d = std::sqrt(std::min(dot2(q - Vector2{0.0f, 1.0f}), dot2(q - Vector2{m, m}))) * (q.x - q.y > 0.0f ? 1.0f : -1.0f);
    }
    // The point was divided by 1.24 on the way in, so the distance is multiplied by 1.24 to be in
    // icon space again.
    return d * Scale * 2.0f;
}

float Gear(Vector2 p)
{
    const float r = Length(p);
    const float angle = std::atan2(p.y, p.x);
    // The cosine peaks eight times a turn, giving eight teeth. Scaling it by 2.5 and clamping
    // flattens the tops and the gaps, so the outer radius moves between 0.56 and 0.84. The result
    // is not an exact distance, but Paint reads just its sign.
    const float tooth = std::clamp(std::cos(angle * 8.0f) * 2.5f, -1.0f, 1.0f);
    const float outer = r - (0.70f + 0.14f * tooth);
    return Cut(outer, Disc(p, {}, 0.30f));
}

Field FieldOf(MenuLook::Icon icon)
{
    switch (icon) {
    case MenuLook::Icon::Library:
        return [](Vector2 p) {
            // Starts far outside, so the first Union takes the box as it is. The four boxes span
            // 0.10 to 0.82 from the middle, which leaves a gap of 0.20 between them.
            float d = 1e9f;
            for (float x : {-0.46f, 0.46f})
                for (float y : {-0.46f, 0.46f}) d = Union(d, Box(p, {x, y}, {0.36f, 0.36f}, 0.12f));
            return d;
        };
    case MenuLook::Icon::MyWorks: return Heart;
    case MenuLook::Icon::Photos:
        return [](Vector2 p) {
            float body = Union(Box(p, {0.0f, -0.12f}, {0.88f, 0.62f}, 0.18f), Box(p, {0.0f, 0.52f}, {0.32f, 0.16f}, 0.08f));
            // The hole is cut before the lens is added; the other way round the cut would remove
            // the lens too. A clear ring remains between the radii 0.22 and 0.38.
            body = Cut(body, Disc(p, {0.0f, -0.12f}, 0.38f));
            return Union(body, Disc(p, {0.0f, -0.12f}, 0.22f));
        };
    case MenuLook::Icon::Settings: return Gear;
    case MenuLook::Icon::Check:
        return [](Vector2 p) {
            // The two strokes share the point (-0.14, -0.36), where their round caps join without
            // a notch.
            return Union(Segment(p, {-0.50f, 0.02f}, {-0.14f, -0.36f}, 0.13f),
                         Segment(p, {-0.14f, -0.36f}, {0.54f, 0.40f}, 0.13f));
        };
    case MenuLook::Icon::Chevron:
        return [](Vector2 p) {
            return Union(Segment(p, {-0.22f, 0.52f}, {0.26f, 0.0f}, 0.11f), Segment(p, {0.26f, 0.0f}, {-0.22f, -0.52f}, 0.11f));
        };
    case MenuLook::Icon::Calendar:
        return [](Vector2 p) {
            // The band reaches 0.07 to either side of the box's outline, so the frame extends to x
            // = 0.87 and still fits the square.
            float d = Ring(Box(p, {0.0f, -0.08f}, {0.80f, 0.74f}, 0.16f), 0.07f);
            d = Union(d, Box(p, {0.0f, 0.44f}, {0.80f, 0.20f}, 0.10f));
            d = Union(d, Box(p, {-0.40f, 0.76f}, {0.08f, 0.16f}, 0.06f));
            d = Union(d, Box(p, {0.40f, 0.76f}, {0.08f, 0.16f}, 0.06f));
            for (float x : {-0.42f, 0.0f, 0.42f})
                for (float y : {-0.10f, -0.46f}) d = Union(d, Box(p, {x, y}, {0.11f, 0.10f}, 0.04f));
            return d;
        };
    case MenuLook::Icon::Gallery:
        return [](Vector2 p) {
            float d = Ring(Box(p, {}, {0.86f, 0.72f}, 0.16f), 0.07f);
            // Two hills and the sun inside the frame.
            const float hills = Union(Segment(p, {-0.62f, -0.46f}, {-0.18f, 0.04f}, 0.08f),
                                      Segment(p, {-0.18f, 0.04f}, {0.20f, -0.34f}, 0.08f));
            d = Union(d, Union(hills, Segment(p, {0.20f, -0.34f}, {0.62f, -0.04f}, 0.08f)));
            return Union(d, Disc(p, {0.36f, 0.34f}, 0.14f));
        };
    }
    // A value outside the enum gets a field that is positive everywhere, hence a fully clear icon.
    return [](Vector2) { return 1.0f; };
}

std::shared_ptr<Texture2D> Paint(int side, const Field& field, Color color, const char* name)
{
    auto texture = std::make_shared<Texture2D>(side, side);
    texture->name = name;
    texture->SetFilterMode(FilterMode::Bilinear);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    // The distance between samples: the square is 2 units wide, so a side of 128 gives 2 / 512.
    // The half step added below puts a sample in the middle of its cell. Row 0 lies at y = -1, in
    // line with a field whose y points up.
    const float step = 2.0f / static_cast<float>(side * Supersamples);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int inside = 0;
            for (int sy = 0; sy < Supersamples; ++sy)
                for (int sx = 0; sx < Supersamples; ++sx) {
                    const Vector2 p{-1.0f + (static_cast<float>(x * Supersamples + sx) + 0.5f) * step,
                                    -1.0f + (static_cast<float>(y * Supersamples + sy) + 0.5f) * step};
                    if (field(p) < 0.0f) ++inside;
                }
            // With 12 of 16 samples inside, the coverage is 0.75. It scales the alpha alone; clear
            // texels keep the colour, so bilinear filtering draws no dark edge.
            const float coverage = static_cast<float>(inside) / static_cast<float>(Supersamples * Supersamples);
            texture->SetPixel(x, y, Color{color.r, color.g, color.b, color.a * coverage});
        }
    }
    texture->Apply();
    return texture;
}

// Colours that are equal once converted to bytes share a key, and so a sprite: icon 1 in opaque
// white is 0x1FFFFFFFF.
std::uint64_t IconKey(MenuLook::Icon icon, Color color)
{
    const Color32 c = color.ToColor32();
    return (static_cast<std::uint64_t>(icon) << 32) | (static_cast<std::uint64_t>(c.r) << 24) |
           (static_cast<std::uint64_t>(c.g) << 16) | (static_cast<std::uint64_t>(c.b) << 8) | c.a;
}
}  // namespace

std::shared_ptr<Sprite> MenuLook::Rounded()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        // Two corners of 32 texels and 2 texels between them, the part that stretches: 66 in all.
        constexpr int Side = CornerTexels * 2 + 2;
        // Converts texels to field units, where the whole side measures 2: 32 / 66 * 2 is about
        // 0.97.
        const float radius = static_cast<float>(CornerTexels) / static_cast<float>(Side) * 2.0f;
        auto texture = Paint(Side, [radius](Vector2 p) { return Box(p, {}, {1.0f, 1.0f}, radius); }, Color::white, "rounded");
        const float border = static_cast<float>(CornerTexels);
        auto made = Sprite::Create(texture, Rect{0, 0, static_cast<float>(Side), static_cast<float>(Side)}, {0.5f, 0.5f},
                                   100.0f, Vector4{border, border, border, border});
        made->name = "rounded";
        return made;
    }();
    return sprite;
}

std::shared_ptr<Sprite> MenuLook::Circle()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        // A radius of 0.98 stops 1.28 texels short of the border, so the outermost texels stay
        // clear and clamping has no colour to smear.
        auto made = Sprite::Create(Paint(DiscTexels, [](Vector2 p) { return Disc(p, {}, 0.98f); }, Color::white, "disc"));
        made->name = "disc";
        return made;
    }();
    return sprite;
}

std::shared_ptr<Sprite> MenuLook::IconSprite(Icon icon, Color color)
{
    static std::map<std::uint64_t, std::shared_ptr<Sprite>> made;
    const std::uint64_t key = IconKey(icon, color);
    if (auto found = made.find(key); found != made.end()) return found->second;
    auto sprite = Sprite::Create(Paint(IconTexels, FieldOf(icon), color, "icon"));
    sprite->name = "icon";
    made.emplace(key, sprite);
    return sprite;
}

RectTransform* MenuLook::Stretched(const std::string& name, Transform& parent, Vector2 insetMin, Vector2 insetMax)
{
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetOffsetMin(insetMin);
    // Offsets of the upper corner point outwards, so an inset has to be negated: (10, 20) becomes
    // (-10, -20).
    rect->SetOffsetMax({-insetMax.x, -insetMax.y});
    return rect;
}

RectTransform* MenuLook::Placed(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pivot,
                                Vector2 position, Vector2 size)
{
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    // With both anchors at one point the size delta is the size itself, whatever the parent
    // measures.
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

RectTransform* MenuLook::Between(const std::string& name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax)
{
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->SetAnchors(anchorMin, anchorMax);
    // A zero size delta leaves the rectangle exactly as large as the space between the anchors, so
    // it follows the parent's size.
    rect->SetSizeDelta({});
    rect->SetAnchoredPosition({});
    return rect;
}

Image* MenuLook::AddRounded(GameObject& object, Color color, bool raycast)
{
    Image* image = object.AddComponent<Image>();
    image->SetSprite(Rounded());
    // The sliced type is what makes use of the sprite's border; a plain stretch would distort the
    // corners.
    image->SetType(Image::Type::Sliced);
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

Image* MenuLook::AddCircle(GameObject& object, Color color)
{
    Image* image = object.AddComponent<Image>();
    image->SetSprite(Circle());
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

Image* MenuLook::AddIcon(GameObject& object, Icon icon, Color color)
{
    Image* image = object.AddComponent<Image>();
    // The colour is painted into the sprite, so the image's own colour is left alone. AddCircle
    // does the opposite and tints one shared white disc.
    image->SetSprite(IconSprite(icon, color));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

Text* MenuLook::AddLabel(GameObject& object, const std::string& text, int fontSize, Color color, TextAnchor alignment,
                         bool bold, bool translate)
{
    Text* label = object.AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetFontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
    label->SetRaycastTarget(false);
    // An empty label has no key to look up. The component is added after SetText, so the key is
    // already in place.
    if (translate && !text.empty()) object.AddComponent<TranslatableText>();
    return label;
}

LoadingBar* MenuLook::AddSpinner(Transform& parent, float sideUnits, Color dotColor)
{
    RectTransform* ring = Placed("Spinner", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {sideUnits, sideUnits});
    LoadingBar* bar = ring->GetGameObject().AddComponent<LoadingBar>();
    const float dot = sideUnits * 0.2f;
    // Keeps the dots within the square: for a side of 84 a dot is 16.8 wide and the radius 33.6,
    // so its outer edge is 42 from the centre, half the side.
    const float radius = (sideUnits - dot) * 0.5f;
    for (int i = 0; i < SpinnerDots; ++i) {
        // Clockwise from the top, so the bright dot leads the turn.
        const float angle = std::numbers::pi_v<float> * 0.5f - 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / SpinnerDots;
        RectTransform* rect = Placed("Dot", *ring, {0.5f, 0.5f}, {0.5f, 0.5f},
                                     {std::cos(angle) * radius, std::sin(angle) * radius}, {dot, dot});
        // Images and colours are added in step, so the same index in both lists means the same
        // dot.
        bar->m_images.emplace_back(AddCircle(rect->GetGameObject(), dotColor));
        // The alpha falls from 1 for the first dot to about 0.26 for the last, and is multiplied
        // by that of the given colour.
        const float alpha = 1.0f - 0.85f * static_cast<float>(i) / SpinnerDots;
        bar->m_colors.push_back(Color{dotColor.r, dotColor.g, dotColor.b, dotColor.a * alpha});
    }
    bar->m_deltaTime = 0.08f;
    return bar;
}
