#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/io/PngCodec.h"

// Pictures of the catalogue and photo pages are at most a few hundred cells a
// side and model icons 256 x 256, and a work's progress picture is its
// picture's size. Anything larger is damage or an attack: it is refused from
// its PNG header, before a single pixel is decoded.
class PictureLimits {
public:
    static constexpr std::uint64_t MaxPixels = 1024 * 1024;

    // The size the PNG announces when it is a PNG within MaxPixels; otherwise
    // nothing, logged with what (which picture the bytes are).
    static std::optional<PngSize> CheckedPngSize(std::span<const std::uint8_t> bytes, const std::string& what);
};
