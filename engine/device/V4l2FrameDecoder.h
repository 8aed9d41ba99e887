#pragma once
#include "engine/io/RgbaImage.h"

#include <cstdint>
#include <optional>
#include <span>

// Webcam frames as the kernel's video interface hands them, turned into RGBA
// pictures (top row first). Frames that are cut short or do not decode are
// logged and give nothing, so a bad frame only costs that frame.
class V4l2FrameDecoder {
public:
    // Packed 4:2:2 "YUYV": Y0 U Y1 V for each pair of pixels, studio-range
    // BT.601 colours, rows bytesPerLine apart (at least 2 x width).
    static std::optional<RgbaImage> DecodeYuyv(int width, int height, int bytesPerLine, std::span<const std::uint8_t> bytes);
    // Motion JPEG: each frame a JPEG file, often without its Huffman tables,
    // which the decoder then takes as the standard ones.
    static std::optional<RgbaImage> DecodeMjpeg(std::span<const std::uint8_t> bytes);
};
