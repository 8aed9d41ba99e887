/*
 * Turns the icon images built into the program into tinted sprites, one for a given icon and
 * colour. A decoded image gives up just its alpha, which IconSprite scales into the asked colour
 * before it caches the sprite. The shapes come from a batch started by DecodeShapesAhead or, where
 * one is still missing, from a decode on the spot. The caches are plain static maps with no lock,
 * so IconSprite and DecodeShapesAhead belong on one thread.
 */
#include "src/ui/MenuIcons.h"

#include "engine/core/Ahead.h"
#include "engine/core/Log.h"
#include "engine/io/PngCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "src/ui/MenuIconImages.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {
// The icon sits above bit 32 and the four colour bytes fill the bits below, so two different pairs
// cannot collide: icon 4 in opaque red gives 0x4FF0000FF.
std::uint64_t IconKey(MenuIcons::Icon icon, Color color)
{
    const Color32 c = color.ToColor32();
    return (static_cast<std::uint64_t>(icon) << 32) | (static_cast<std::uint64_t>(c.r) << 24) |
           (static_cast<std::uint64_t>(c.g) << 16) | (static_cast<std::uint64_t>(c.b) << 8) | c.a;
}

struct Shape {
    int side = 1;
    std::vector<std::uint8_t> coverage;   // each texel's (the white image's alpha); empty when it does not decode
};
using Shapes = std::map<MenuIcons::Icon, Shape>;

// Touches nothing shared: it may run on another thread.
Shape DecodeShape(MenuIcons::Icon icon)
{
    Shape shape;
    const std::optional<RgbaImage> image = DecodePng(MenuIconImages::Png(static_cast<int>(icon)));
    if (image && image->width == image->height && image->width > 0) {
        const auto side = static_cast<std::size_t>(image->width);
        shape.side = image->width;
        // For a side of 4, texel (1, 0) reads row 3, column 1 of the image: pixel 13, whose alpha
        // is byte 55.
        shape.coverage.resize(side * side);
        // Texels run from the bottom row up, as a texture keeps them; the image's rows from the top down.
        for (std::size_t y = 0; y < side; ++y)
            for (std::size_t x = 0; x < side; ++x) shape.coverage[y * side + x] = image->rgba[((side - 1 - y) * side + x) * 4 + 3];
    } else {
        Log::Error("ui: menu icon " + std::to_string(static_cast<int>(icon)) + " of the build does not decode; it shows empty");
    }
    return shape;
}

// Null means that no batch waits: none was started, or Coverage has taken it.
std::unique_ptr<Ahead<Shapes>>& ShapesAhead()
{
    static std::unique_ptr<Ahead<Shapes>> ahead;
    return ahead;
}

// The returned reference stays good after later inserts, because a std::map does not move its
// nodes.
const std::vector<std::uint8_t>& Coverage(MenuIcons::Icon icon, int& side)
{
    static Shapes decoded;
    // The exchange empties the slot, so a batch is merged once. Merging keeps a shape that is
    // already in the map.
    if (ShapesAhead()) decoded.merge(std::exchange(ShapesAhead(), nullptr)->Take());
    auto found = decoded.find(icon);
    if (found == decoded.end()) found = decoded.emplace(icon, DecodeShape(icon)).first;
    side = found->second.side;
    return found->second.coverage;
}
}  // namespace

void MenuIcons::DecodeShapesAhead()
{
    if (ShapesAhead()) return;
    ShapesAhead() = std::make_unique<Ahead<Shapes>>([] {
        Shapes shapes;
        // The enum's values double as image indices, so both have to keep the same order.
        for (int icon = 0; icon < MenuIconImages::Count(); ++icon)
            shapes.emplace(static_cast<Icon>(icon), DecodeShape(static_cast<Icon>(icon)));
        return shapes;
    });
}

std::shared_ptr<Sprite> MenuIcons::IconSprite(Icon icon, Color color)
{
    static std::map<std::uint64_t, std::shared_ptr<Sprite>> made;
    const std::uint64_t key = IconKey(icon, color);
    if (auto found = made.find(key); found != made.end()) return found->second;
    int side = 1;
    const std::vector<std::uint8_t>& coverage = Coverage(icon, side);
    // The colour everywhere, its alpha scaled by the shape's coverage: clear
    // texels in the icon's own colour, so filtering adds no dark fringe.
    const Color32 c = color.ToColor32();
    std::vector<Color32> texels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), Color32{c.r, c.g, c.b, 0});
    // Adding 127 rounds to the nearest: alpha 200 with coverage 103 gives 81, where plain division
    // gives 80. A shape without coverage skips the loop and leaves one clear texel.
    for (std::size_t i = 0; i < coverage.size() && i < texels.size(); ++i)
        texels[i].a = static_cast<std::uint8_t>((static_cast<unsigned>(c.a) * coverage[i] + 127) / 255);
    auto texture = std::make_shared<Texture2D>(side, side);
    texture->name = "icon";
    texture->SetFilterMode(FilterMode::Bilinear);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetPixels32(texels);
    texture->Apply();
    const float extent = static_cast<float>(side);
    std::shared_ptr<Sprite> sprite = Sprite::Create(texture, Rect{0.0f, 0.0f, extent, extent}, {0.5f, 0.5f}, 100.0f, Vector4{});
    sprite->name = "icon";
    made.emplace(key, sprite);
    return sprite;
}
