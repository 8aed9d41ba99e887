#include "src/game3d/MVMainChunk.h"

#include "engine/render/Texture2D.h"

namespace {
// The default palette is a 6 x 6 x 6 colour cube without black, red outermost
// and blue fastest, each from full down to none in steps of 0x33, followed by
// ramps of red, green, blue and grey from 0xee down to 0x11.
MVMainChunk::Palette MakeDefaultPalette()
{
    MVMainChunk::Palette palette{};
    std::size_t entry = 0;
    const auto put = [&](int r, int g, int b) { palette[entry++] = Color32{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), 255}.ToColor(); };
    for (int r = 0xff; r >= 0; r -= 0x33)
        for (int g = 0xff; g >= 0; g -= 0x33)
            for (int b = 0xff; b >= 0; b -= 0x33)
                if (r != 0 || g != 0 || b != 0) put(r, g, b);
    constexpr int Ramp[] = {0xee, 0xdd, 0xbb, 0xaa, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
    for (int level : Ramp) put(level, 0, 0);
    for (int level : Ramp) put(0, level, 0);
    for (int level : Ramp) put(0, 0, level);
    for (int level : Ramp) put(level, level, level);
    put(0, 0, 0);
    return palette;
}
}  // namespace

MVVoxelChunk::MVVoxelChunk(int sizeX, int sizeY, int sizeZ)
    : voxels(static_cast<std::size_t>(sizeX) * static_cast<std::size_t>(sizeY) * static_cast<std::size_t>(sizeZ), 0),
      m_sizeX(sizeX), m_sizeY(sizeY), m_sizeZ(sizeZ)
{
}

const std::shared_ptr<const MVMainChunk::Palette>& MVMainChunk::defaultPalatte()
{
    static const std::shared_ptr<const Palette> palette = std::make_shared<const Palette>(MakeDefaultPalette());
    return palette;
}

std::shared_ptr<Texture2D> MVMainChunk::PaletteToTexture() const
{
    if (!palatte) return nullptr;
    auto texture = std::make_shared<Texture2D>(static_cast<int>(palatte->size()), 1, TextureFormat::RGBA32, false);
    texture->SetFilterMode(FilterMode::Point);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetPixels(*palatte);
    texture->Apply();
    return texture;
}
