/*
 * Reads a picture's announced size from its PNG bytes and refuses it, with a log line, when there
 * is none or it is too large.
 */
#include "src/data/PictureLimits.h"

#include "engine/core/Log.h"

std::optional<PngSize> PictureLimits::CheckedPngSize(std::span<const std::uint8_t> bytes, const std::string& what)
{
    const std::optional<PngSize> size = ReadPngSize(bytes);
    if (!size) {
        Log::Error("data: " + what + " (" + std::to_string(bytes.size()) + " bytes) is not a PNG; it is not decoded");
        return std::nullopt;
    }
    // Multiplied in 64 bits: in 32 bits, 65536 x 65536 would wrap to 0 and pass.
    if (std::uint64_t{size->width} * size->height > MaxPixels) {
        Log::Error("data: " + what + " is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                   " pixels, over the limit of " + std::to_string(MaxPixels) + " pixels for a picture; it is not decoded");
        return std::nullopt;
    }
    return size;
}
