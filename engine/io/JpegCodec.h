#pragma once
#include "engine/io/RgbaImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// JPEG files to and from RGBA pixels. Decoding takes grey, colour and CMYK files
// and gives alpha 255; encoding drops alpha. Damaged, cut short or oversized
// input is logged and gives nothing; it never crashes or ends the game.
bool LooksLikeJpeg(std::span<const std::uint8_t> bytes);
std::optional<RgbaImage> DecodeJpeg(std::span<const std::uint8_t> bytes);
// The same at the largest of the decoder's own scales (1, 1/2, 1/4, 1/8) whose
// sides are at most largestSidePixels, or at 1/8: a big photo costs the memory
// of the picture wanted, not of the whole file. The limits apply to the file's size.
std::optional<RgbaImage> DecodeJpeg(std::span<const std::uint8_t> bytes, int largestSidePixels);
// quality 1..100 (values outside are clamped); empty (and logged) when the image is malformed.
std::vector<std::uint8_t> EncodeJpeg(const RgbaImage& image, int quality);
