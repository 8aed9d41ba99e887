/*
 * Turns raw webcam frames into RGBA pictures. Packed YUYV frames are checked for size, then
 * converted pair by pair in integer arithmetic, while motion JPEG frames go straight to the JPEG
 * codec. No state is kept between frames, so a refused frame has no effect on the next one.
 */
#include "engine/device/V4l2FrameDecoder.h"

#include "engine/core/Log.h"
#include "engine/io/JpegCodec.h"

#include <algorithm>
#include <string>

namespace {
std::uint8_t Clamped(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

void WritePixel(std::uint8_t* out, int y, int u, int v)
{
    // Fixed-point colour conversion scaled by 256, where adding 128 rounds before the shift. With
    // neutral chroma (u = v = 128), y = 16 gives 0 and y = 235 gives (65262 + 128) >> 8 = 255;
    // values outside that range are clamped.
    const int c = 298 * (y - 16);
    const int d = u - 128;
    const int e = v - 128;
    out[0] = Clamped((c + 409 * e + 128) >> 8);
    out[1] = Clamped((c - 100 * d - 208 * e + 128) >> 8);
    out[2] = Clamped((c + 516 * d + 128) >> 8);
    out[3] = 255;
}
}  // namespace

std::optional<RgbaImage> V4l2FrameDecoder::DecodeYuyv(int width, int height, int bytesPerLine,
                                                      std::span<const std::uint8_t> bytes)
{
    // An odd width would make the last pair write one pixel past its row.
    const bool sane = width > 0 && height > 0 && width % 2 == 0 && FitsImageLimits(static_cast<std::uint64_t>(width),
                                                                                  static_cast<std::uint64_t>(height)) &&
                      bytesPerLine >= 2 * width;
    // The last row may come without its padding: 4 x 2 pixels at 10 bytes a row need 10 + 8 = 18
    // bytes, not 20.
    const std::size_t needed = sane ? static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height - 1) +
                                          2 * static_cast<std::size_t>(width)
                                    : 0;
    if (!sane || bytes.size() < needed) {
        Log::Warning("device: a YUYV camera frame of " + std::to_string(width) + " x " + std::to_string(height) + " (" +
                     std::to_string(bytesPerLine) + " bytes a row) came with " + std::to_string(bytes.size()) +
                     " bytes; the frame is dropped");
        return std::nullopt;
    }
    RgbaImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)};
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* in = bytes.data() + static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(row);
        std::uint8_t* out = image.rgba.data() + static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(row);
        for (int x = 0; x < width; x += 2, in += 4, out += 8) {
            // Both pixels of a pair share one U and one V; only Y differs.
            WritePixel(out, in[0], in[1], in[3]);
            WritePixel(out + 4, in[2], in[1], in[3]);
        }
    }
    return image;
}

std::optional<RgbaImage> V4l2FrameDecoder::DecodeMjpeg(std::span<const std::uint8_t> bytes)
{
    return DecodeJpeg(bytes);   // the codec logs a frame it cannot read
}
