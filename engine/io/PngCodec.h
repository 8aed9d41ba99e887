#pragma once
#include "engine/io/RgbaImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// PNG files to and from RGBA pixels. Decoding takes every colour type and bit
// depth (palette, transparency chunk, grey, 16-bit, interlaced) and gives 8-bit
// RGBA with the stored values as they are (no gamma conversion). Damaged or
// oversized input is logged and gives nothing; it never crashes.
bool LooksLikePng(std::span<const std::uint8_t> bytes);
struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
// The size the PNG's header chunk announces, read without decoding anything, so
// a caller can refuse a picture before its pixels take memory. Nothing when the
// bytes do not start with the signature and a whole header chunk.
std::optional<PngSize> ReadPngSize(std::span<const std::uint8_t> bytes);
std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> bytes);
// 8-bit RGBA PNG; empty (and logged) when the image is malformed.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);
// 8-bit RGB PNG from 3 bytes a pixel, top row first (screenshots, exports without alpha).
std::vector<std::uint8_t> EncodePngRgb(int width, int height, std::span<const std::uint8_t> rgb);
