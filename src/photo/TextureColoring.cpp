/*
 * Decides whether a page needs its colours reduced by collecting its distinct texels in a hash
 * set, each packed into one 32-bit key.
 */
#include "src/photo/TextureColoring.h"

#include "engine/render/Texture2D.h"
#include "src/core/DebugLogger.h"

#include <cstdint>
#include <string>
#include <unordered_set>

namespace {
std::uint32_t Packed(Color32 color)
{
    // Each channel has its own byte, so keys match only for equal colours: (1, 2, 0, 255) gives
    // 0xFF000201.
    return static_cast<std::uint32_t>(color.r) | static_cast<std::uint32_t>(color.g) << 8 |
           static_cast<std::uint32_t>(color.b) << 16 | static_cast<std::uint32_t>(color.a) << 24;
}
}  // namespace

bool TextureColoring::CheckToNeedConverColor(const Texture2D& texture, int maxColorCount)
{
    MaxColorCount = maxColorCount;
    std::unordered_set<std::uint32_t> colours;
    for (const Color32 texel : texture.Texels()) colours.insert(Packed(texel));
    const auto count = static_cast<long long>(colours.size());
    // Reaching the limit is enough: for 64, a count of 63 gives false and 64 gives true.
    const bool needed = count >= maxColorCount;
    DebugLogger::Log(std::string("CheckToNeedConverColor = ") + (needed ? "true " : "false ") + std::to_string(count));
    return needed;
}

bool TextureColoring::CompareColor(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

bool TextureColoring::isNeedConvertColor(const Texture2D& /*texture*/) { return true; }
