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
// quality 1..100 (values outside are clamped); empty (and logged) when the image is malformed.
std::vector<std::uint8_t> EncodeJpeg(const RgbaImage& image, int quality);
