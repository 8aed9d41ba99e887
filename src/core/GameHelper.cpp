/*
 * Turns textures by a quarter and scales them in place. Rotate copies texel by texel into a new
 * texture, while CamScaleTexture works out the target size in floats and checks it before touching
 * the texture.
 */
#include "src/core/GameHelper.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

#include <cmath>
#include <string>
#include <vector>

std::shared_ptr<Texture2D> GameHelper::Rotate(const Texture2D& texture, bool clockwise)
{
    const int sourceWidth = texture.width();
    const int sourceHeight = texture.height();
    auto turned = std::make_shared<Texture2D>(sourceHeight, sourceWidth);
    const auto source = texture.Texels();
    std::vector<Color32> texels(source.size());
    for (int y = 0; y < sourceHeight; ++y) {
        for (int x = 0; x < sourceWidth; ++x) {
            // Rows run bottom first, so clockwise sends the left column to the top row.
            const int toX = clockwise ? y : sourceHeight - 1 - y;
            // For a 3 x 2 source turned clockwise, texel (0, 0) at the bottom left goes to (0, 2),
            // the top left of the 2 x 3 result.
            const int toY = clockwise ? sourceWidth - 1 - x : x;
            // The target's rows are sourceHeight texels long, so that is its stride, while the
            // source is read with sourceWidth.
            texels[static_cast<std::size_t>(toX) + static_cast<std::size_t>(sourceHeight) * static_cast<std::size_t>(toY)] =
                source[static_cast<std::size_t>(x) + static_cast<std::size_t>(sourceWidth) * static_cast<std::size_t>(y)];
        }
    }
    turned->SetPixels32(texels);
    turned->Apply();
    return turned;
}

void GameHelper::CamScaleTexture(Texture2D& texture, int height, float ratio, float quality)
{
    const float widthExact = static_cast<float>(height) * ratio * quality;
    const float heightExact = static_cast<float>(height) * quality;
    // The check comes before the casts because converting a NaN or out-of-range float to int is
    // undefined, and a side below 1 would truncate to 0. Height 1280, ratio 0.5625 and quality 0.5
    // give 360 x 640.
    const bool fits = std::isfinite(widthExact) && std::isfinite(heightExact) && widthExact >= 1.0f &&
                      heightExact >= 1.0f && widthExact <= Texture2D::MaxSidePixels &&
                      heightExact <= Texture2D::MaxSidePixels;
    if (!fits) {
        Log::Error("core: camera picture cannot be scaled to " + std::to_string(widthExact) + " x " +
                   std::to_string(heightExact) + " texels; it keeps its size");
        return;
    }
    texture.ScaleNearest(static_cast<int>(widthExact), static_cast<int>(heightExact));
}
