#include "src/ui/MenuIcons.h"

#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"
#include "src/ui/kit/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <vector>

namespace {
constexpr int IconTexels = 128;

// Each icon is a distance field in icon space: x and y from -1 to 1, y up.
using Field = std::function<float(Vector2)>;

using Sdf::Box;
using Sdf::Cut;
using Sdf::Disc;
using Sdf::Outline;
using Sdf::Segment;
using Sdf::Union;

// A five-pointed star, point up: five point triangles over the pentagon between them.
float Star(Vector2 p)
{
    constexpr float Outer = 0.95f;
    constexpr float Inner = 0.40f;
    constexpr float Step = std::numbers::pi_v<float> / 5.0f;
    auto corner = [](int i, float radius) {
        const float angle = std::numbers::pi_v<float> / 2.0f + Step * static_cast<float>(i);
        return Vector2{std::cos(angle) * radius, std::sin(angle) * radius - 0.05f};
    };
    std::vector<Vector2> pentagon;
    for (int i = 1; i < 10; i += 2) pentagon.push_back(corner(i, Inner));
    float d = Sdf::Polygon(p, pentagon, 0.0f);
    for (int i = 0; i < 10; i += 2) d = Union(d, Sdf::Polygon(p, {corner(i - 1, Inner), corner(i, Outer), corner(i + 1, Inner)}, 0.02f));
    return d;
}

float Heart(Vector2 p)
{
    // The heart of unit height with its point at the origin, scaled to the icon.
    constexpr float Scale = 0.62f;
    Vector2 q{std::fabs(p.x) / Scale * 0.5f, (p.y + 0.95f) / Scale * 0.5f};
    auto dot2 = [](Vector2 v) { return v.x * v.x + v.y * v.y; };
    float d = 0.0f;
    if (q.y + q.x > 1.0f) {
        d = std::sqrt(dot2(q - Vector2{0.25f, 0.75f})) - std::numbers::sqrt2_v<float> / 4.0f;
    } else {
        const float m = 0.5f * std::max(q.x + q.y, 0.0f);
        d = std::sqrt(std::min(dot2(q - Vector2{0.0f, 1.0f}), dot2(q - Vector2{m, m}))) * (q.x - q.y > 0.0f ? 1.0f : -1.0f);
    }
    return d * Scale * 2.0f;
}

float Gear(Vector2 p)
{
    const float r = p.Magnitude();
    const float angle = std::atan2(p.y, p.x);
    const float tooth = std::clamp(std::cos(angle * 8.0f) * 2.5f, -1.0f, 1.0f);
    const float outer = r - (0.70f + 0.14f * tooth);
    return Cut(outer, Disc(p, {}, 0.30f));
}

Field FieldOf(MenuIcons::Icon icon)
{
    switch (icon) {
    case MenuIcons::Icon::Library:
        return [](Vector2 p) {
            float d = 1e9f;
            for (float x : {-0.46f, 0.46f})
                for (float y : {-0.46f, 0.46f}) d = Union(d, Box(p, {x, y}, {0.36f, 0.36f}, 0.12f));
            return d;
        };
    case MenuIcons::Icon::MyWorks: return Heart;
    case MenuIcons::Icon::Photos:
        return [](Vector2 p) {
            float body = Union(Box(p, {0.0f, -0.12f}, {0.88f, 0.62f}, 0.18f), Box(p, {0.0f, 0.52f}, {0.32f, 0.16f}, 0.08f));
            body = Cut(body, Disc(p, {0.0f, -0.12f}, 0.38f));
            return Union(body, Disc(p, {0.0f, -0.12f}, 0.22f));
        };
    case MenuIcons::Icon::Settings: return Gear;
    case MenuIcons::Icon::Check:
        return [](Vector2 p) {
            return Union(Segment(p, {-0.50f, 0.02f}, {-0.14f, -0.36f}, 0.13f),
                         Segment(p, {-0.14f, -0.36f}, {0.54f, 0.40f}, 0.13f));
        };
    case MenuIcons::Icon::Star:
        return Star;
    case MenuIcons::Icon::StarOutline:
        return [](Vector2 p) { return Outline(Star(p), 0.07f); };
    case MenuIcons::Icon::Trophy:
        return [](Vector2 p) {
            float d = Box(p, {0.0f, 0.36f}, {0.46f, 0.40f}, 0.22f);
            d = Union(d, Outline(Disc(p, {-0.52f, 0.40f}, 0.22f), 0.06f));
            d = Union(d, Outline(Disc(p, {0.52f, 0.40f}, 0.22f), 0.06f));
            d = Union(d, Box(p, {0.0f, -0.26f}, {0.09f, 0.26f}, 0.03f));
            return Union(d, Box(p, {0.0f, -0.66f}, {0.40f, 0.12f}, 0.06f));
        };
    case MenuIcons::Icon::Chevron:
        return [](Vector2 p) {
            return Union(Segment(p, {-0.22f, 0.52f}, {0.26f, 0.0f}, 0.11f), Segment(p, {0.26f, 0.0f}, {-0.22f, -0.52f}, 0.11f));
        };
    case MenuIcons::Icon::Calendar:
        return [](Vector2 p) {
            float d = Outline(Box(p, {0.0f, -0.08f}, {0.80f, 0.74f}, 0.16f), 0.07f);
            d = Union(d, Box(p, {0.0f, 0.44f}, {0.80f, 0.20f}, 0.10f));
            d = Union(d, Box(p, {-0.40f, 0.76f}, {0.08f, 0.16f}, 0.06f));
            d = Union(d, Box(p, {0.40f, 0.76f}, {0.08f, 0.16f}, 0.06f));
            for (float x : {-0.42f, 0.0f, 0.42f})
                for (float y : {-0.10f, -0.46f}) d = Union(d, Box(p, {x, y}, {0.11f, 0.10f}, 0.04f));
            return d;
        };
    case MenuIcons::Icon::Gallery:
        return [](Vector2 p) {
            float d = Outline(Box(p, {}, {0.86f, 0.72f}, 0.16f), 0.07f);
            // Two hills and the sun inside the frame.
            const float hills = Union(Segment(p, {-0.62f, -0.46f}, {-0.18f, 0.04f}, 0.08f),
                                      Segment(p, {-0.18f, 0.04f}, {0.20f, -0.34f}, 0.08f));
            d = Union(d, Union(hills, Segment(p, {0.20f, -0.34f}, {0.62f, -0.04f}, 0.08f)));
            return Union(d, Disc(p, {0.36f, 0.34f}, 0.14f));
        };
    case MenuIcons::Icon::Save:
        return [](Vector2 p) {
            // An arrow down into a tray.
            float d = Segment(p, {0.0f, 0.78f}, {0.0f, -0.18f}, 0.09f);
            d = Union(d, Segment(p, {-0.36f, 0.16f}, {0.0f, -0.22f}, 0.09f));
            d = Union(d, Segment(p, {0.36f, 0.16f}, {0.0f, -0.22f}, 0.09f));
            d = Union(d, Segment(p, {-0.74f, -0.30f}, {-0.74f, -0.70f}, 0.08f));
            d = Union(d, Segment(p, {0.74f, -0.30f}, {0.74f, -0.70f}, 0.08f));
            return Union(d, Segment(p, {-0.74f, -0.70f}, {0.74f, -0.70f}, 0.08f));
        };
    case MenuIcons::Icon::Share:
        return [](Vector2 p) {
            // Three linked dots.
            const Vector2 a{0.50f, 0.56f}, b{-0.50f, 0.0f}, c{0.50f, -0.56f};
            float d = Union(Segment(p, a, b, 0.06f), Segment(p, b, c, 0.06f));
            for (Vector2 dot : {a, b, c}) d = Union(d, Disc(p, dot, 0.22f));
            return d;
        };
    case MenuIcons::Icon::Facebook:
        return [](Vector2 p) {
            // A lower-case f.
            float d = Segment(p, {0.04f, -0.86f}, {0.04f, 0.36f}, 0.13f);
            d = Union(d, Segment(p, {-0.28f, 0.16f}, {0.40f, 0.16f}, 0.11f));
            const float hook = Cut(Outline(Disc(p, {0.36f, 0.36f}, 0.32f), 0.13f), Box(p, {0.36f, 0.10f}, {0.6f, 0.26f}, 0.0f));
            return Union(d, Cut(hook, Box(p, {0.70f, 0.36f}, {0.14f, 0.14f}, 0.0f)));
        };
    case MenuIcons::Icon::Instagram:
        return [](Vector2 p) {
            // A camera front: rounded square, lens and flash.
            float d = Outline(Box(p, {}, {0.74f, 0.74f}, 0.24f), 0.08f);
            d = Union(d, Outline(Disc(p, {}, 0.34f), 0.08f));
            return Union(d, Disc(p, {0.44f, 0.44f}, 0.09f));
        };
    case MenuIcons::Icon::Close:
        return [](Vector2 p) {
            return Union(Segment(p, {-0.46f, -0.46f}, {0.46f, 0.46f}, 0.10f),
                         Segment(p, {-0.46f, 0.46f}, {0.46f, -0.46f}, 0.10f));
        };
    case MenuIcons::Icon::Back:
        return [](Vector2 p) {
            return Union(Segment(p, {0.22f, 0.56f}, {-0.30f, 0.0f}, 0.11f), Segment(p, {-0.30f, 0.0f}, {0.22f, -0.56f}, 0.11f));
        };
    case MenuIcons::Icon::Plus:
        return [](Vector2 p) { return Union(Segment(p, {-0.62f, 0.0f}, {0.62f, 0.0f}, 0.11f), Segment(p, {0.0f, -0.62f}, {0.0f, 0.62f}, 0.11f)); };
    case MenuIcons::Icon::SwitchCamera:
        return [](Vector2 p) {
            // Two arrows chasing each other round a circle.
            const float ring = Outline(Disc(p, {}, 0.58f), 0.08f);
            const float gaps = Union(Box(p, {0.0f, 0.58f}, {0.16f, 0.2f}, 0.0f), Box(p, {0.0f, -0.58f}, {0.16f, 0.2f}, 0.0f));
            float d = Cut(ring, gaps);
            d = Union(d, Sdf::Polygon(p, {{0.16f, 0.84f}, {0.16f, 0.32f}, {0.46f, 0.58f}}, 0.02f));
            return Union(d, Sdf::Polygon(p, {{-0.16f, -0.84f}, {-0.16f, -0.32f}, {-0.46f, -0.58f}}, 0.02f));
        };
    }
    return [](Vector2) { return 1.0f; };
}

std::uint64_t IconKey(MenuIcons::Icon icon, Color color)
{
    const Color32 c = color.ToColor32();
    return (static_cast<std::uint64_t>(icon) << 32) | (static_cast<std::uint64_t>(c.r) << 24) |
           (static_cast<std::uint64_t>(c.g) << 16) | (static_cast<std::uint64_t>(c.b) << 8) | c.a;
}
}  // namespace

std::shared_ptr<Sprite> MenuIcons::IconSprite(Icon icon, Color color)
{
    static std::map<std::uint64_t, std::shared_ptr<Sprite>> made;
    const std::uint64_t key = IconKey(icon, color);
    if (auto found = made.find(key); found != made.end()) return found->second;
    SpritePainter painter(IconTexels);
    // Icon space spans twice the painter's unit square, so its distances halve.
    const Field field = FieldOf(icon);
    painter.Paint([&field](Vector2 q) { return field({q.x * 2.0f - 1.0f, q.y * 2.0f - 1.0f}) * 0.5f; }, color);
    std::shared_ptr<Sprite> sprite = painter.ToSprite("icon");
    made.emplace(key, sprite);
    return sprite;
}
