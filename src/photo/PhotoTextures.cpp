/*
 * Turns decoded RGBA pictures into textures and resamples square crops of one texture into
 * another. Both picture functions check the byte count first and then share one row-by-row copy,
 * which also flips the rows into the texture's order. The crop runs between two textures, so it
 * needs no flip, and it clamps its coordinates instead of refusing a block that reaches past the
 * source.
 */
#include "src/photo/PhotoTextures.h"

#include "engine/core/Log.h"
#include "engine/io/RgbaImage.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {
bool IsWhole(const RgbaImage& image)
{
    // The signs are tested first, so no negative side reaches the unsigned product, which is taken
    // in size_t because int could overflow. A 2 x 3 picture needs 24 bytes.
    const bool whole = image.width > 0 && image.height > 0 &&
                       image.rgba.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (!whole)
        Log::Warning("photo: a picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) + " with " +
                     std::to_string(image.rgba.size()) + " bytes is malformed; it is not used");
    return whole;
}

// The block of the picture (top row first) whose top-left is (left, top), as a texture (bottom row first).
std::shared_ptr<Texture2D> Block(const RgbaImage& image, int left, int top, int width, int height, TextureFormat format)
{
    auto texture = std::make_shared<Texture2D>(width, height, format, false);
    texture->SetFilterMode(FilterMode::Point);
    std::vector<Color32> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        // Texture row 0 takes the block's last picture row: with top 0 and height 720, y = 0 reads
        // row 719 and y = 719 reads row 0.
        const std::size_t imageRow = static_cast<std::size_t>(top + height - 1 - y);
        const std::uint8_t* in = image.rgba.data() + 4 * (imageRow * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(left));
        for (Color32& texel : row) {
            texel = {in[0], in[1], in[2], in[3]};
            in += 4;
        }
        texture->SetPixels32(0, y, width, 1, row);
    }
    texture->Apply();
    return texture;
}

// floor((i + 0.5) * from / to), exactly.
int NearestSource(int i, int from, int to)
{
    // Doubling both sides keeps the half in whole numbers. From 10 to 4, i = 0..3 gives 10/8,
    // 30/8, 50/8 and 70/8, so 1, 3, 6 and 8; for i in 0..to - 1 the result stays below from.
    return static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * from / (2 * static_cast<std::int64_t>(to)));
}
}  // namespace

std::shared_ptr<Texture2D> PhotoTextures::FromImage(const RgbaImage& image, TextureFormat format)
{
    if (!IsWhole(image)) return nullptr;
    return Block(image, 0, 0, image.width, image.height, format);
}

std::shared_ptr<Texture2D> PhotoTextures::CentreSquare(const RgbaImage& image, TextureFormat format)
{
    if (!IsWhole(image)) return nullptr;
    const int side = std::min(image.width, image.height);
    return Block(image, (image.width - side) / 2, (image.height - side) / 2, side, side, format);
}

void PhotoTextures::CropInto(const Texture2D& source, int x, int y, int blockWidth, int blockHeight, int outSide,
                             Texture2D& target)
{
    blockWidth = std::max(blockWidth, 1);
    blockHeight = std::max(blockHeight, 1);
    // At least 1, because NearestSource divides by it.
    outSide = std::max(outSide, 1);
    if (target.width() != outSide || target.height() != outSide) target.Resize(outSide, outSide);
    const auto texels = source.Texels();
    const int width = source.width();
    const int height = source.height();
    std::vector<Color32> crop(static_cast<std::size_t>(outSide) * static_cast<std::size_t>(outSide));
    for (int row = 0; row < outSide; ++row) {
        const int fromY = std::clamp(y + NearestSource(row, blockHeight, outSide), 0, height - 1);
        for (int column = 0; column < outSide; ++column) {
            const int fromX = std::clamp(x + NearestSource(column, blockWidth, outSide), 0, width - 1);
            crop[static_cast<std::size_t>(column) + static_cast<std::size_t>(outSide) * static_cast<std::size_t>(row)] =
                texels[static_cast<std::size_t>(fromX) + static_cast<std::size_t>(width) * static_cast<std::size_t>(fromY)];
        }
    }
    target.SetPixels32(crop);
    target.Apply();
}
