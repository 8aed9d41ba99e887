#include "src/ui/MenuIcons.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "src/ui/MenuIconImages.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {
std::uint64_t IconKey(MenuIcons::Icon icon, Color color)
{
    const Color32 c = color.ToColor32();
    return (static_cast<std::uint64_t>(icon) << 32) | (static_cast<std::uint64_t>(c.r) << 24) |
           (static_cast<std::uint64_t>(c.g) << 16) | (static_cast<std::uint64_t>(c.b) << 8) | c.a;
}

// The coverage of each texel (the white image's alpha); empty when the
// build's image does not decode.
const std::vector<std::uint8_t>& Coverage(MenuIcons::Icon icon, int& side)
{
    struct Shape {
        int side = 1;
        std::vector<std::uint8_t> coverage;
    };
    static std::map<MenuIcons::Icon, Shape> decoded;
    auto found = decoded.find(icon);
    if (found == decoded.end()) {
        Shape shape;
        Texture2D image(1, 1);
        if (image.LoadImage(MenuIconImages::Png(static_cast<int>(icon))) && image.width() == image.height()) {
            shape.side = image.width();
            for (const Color32 texel : image.GetPixels32()) shape.coverage.push_back(texel.a);
        } else {
            Log::Error("ui: menu icon " + std::to_string(static_cast<int>(icon)) + " of the build does not decode; it shows empty");
        }
        found = decoded.emplace(icon, std::move(shape)).first;
    }
    side = found->second.side;
    return found->second.coverage;
}
}  // namespace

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
