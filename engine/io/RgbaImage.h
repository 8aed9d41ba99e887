#pragma once
#include <cstdint>
#include <vector>

// 8-bit RGBA pixels as image files store them: the top row first, 4 bytes a
// pixel, index 4 * (x + width * y). (Texture2D turns it bottom row first itself.)
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Decoders refuse anything larger before allocating: a picture of the game is
// far smaller, so a bigger one is damage or an attack.
constexpr int MaxImageSidePixels = 16384;
constexpr std::uint64_t MaxImageBytes = 256ull * 1024 * 1024;

constexpr bool FitsImageLimits(std::uint64_t width, std::uint64_t height)
{
    return width > 0 && height > 0 && width <= MaxImageSidePixels && height <= MaxImageSidePixels &&
           width * height * 4 <= MaxImageBytes;
}
