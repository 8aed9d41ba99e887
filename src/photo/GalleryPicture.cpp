/*
 * Turns the answer of a picker into a path and the file behind it into a texture of limited size.
 * PathOf only edits text and touches no file. Load reads the bytes, chooses a decoder, shrinks
 * what is still too large and builds the texture; a failure at any of these steps ends in null.
 */
#include "src/photo/GalleryPicture.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/JpegCodec.h"
#include "engine/io/PngCodec.h"
#include "engine/render/Texture2D.h"
#include "src/photo/PhotoTextures.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {
// Returns -1 for anything that is not a hex digit, which Unescaped uses to recognise a broken
// escape.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Unescaped(std::string_view text)
{
    std::string path;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape counts only when two hex digits follow: "%20" becomes 2 * 16 + 0 = 32, a
        // space. A lone or cut-off percent sign is copied as it is.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            path.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            path.push_back(text[i]);
        }
    }
    return path;
}

// Nearest-neighbour reduction of a top-row-first picture to fit the limit.
RgbaImage Reduced(const RgbaImage& image, int largestSide)
{
    const int side = std::max(image.width, image.height);
    // Both sides shrink by the same ratio: 8000 x 6000 with a limit of 4096 becomes 4096 x 3072.
    // The 64-bit product avoids overflow, and a very thin picture keeps at least one pixel.
    const int width = std::max(1, static_cast<int>(static_cast<std::int64_t>(image.width) * largestSide / side));
    const int height = std::max(1, static_cast<int>(static_cast<std::int64_t>(image.height) * largestSide / side));
    RgbaImage reduced{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)};
    for (int y = 0; y < height; ++y) {
        // Samples at the middle of each target row: reducing 6 rows to 3 reads rows 1, 3 and 5.
        // The result stays below image.height, so the read never leaves the picture.
        const auto fromY = static_cast<std::size_t>((2 * static_cast<std::int64_t>(y) + 1) * image.height / (2 * height));
        for (int x = 0; x < width; ++x) {
            const auto fromX = static_cast<std::size_t>((2 * static_cast<std::int64_t>(x) + 1) * image.width / (2 * width));
            const std::uint8_t* in = image.rgba.data() + 4 * (fromX + fromY * static_cast<std::size_t>(image.width));
            std::copy(in, in + 4, reduced.rgba.data() + 4 * (static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(width)));
        }
    }
    return reduced;
}
}  // namespace

std::string GalleryPicture::PathOf(std::string_view picked)
{
    constexpr std::string_view FileAddress = "file://";
    constexpr std::string_view FileScheme = "file:";
    // The longer prefix is tested first because "file:" matches these addresses too and would
    // leave the slashes in and the escapes undecoded.
    if (picked.substr(0, FileAddress.size()) == FileAddress) return Unescaped(picked.substr(FileAddress.size()));
    if (picked.substr(0, FileScheme.size()) == FileScheme) return std::string(picked.substr(FileScheme.size()));
    return std::string(picked);
}

std::shared_ptr<Texture2D> GalleryPicture::Load(const std::string& path)
{
    const std::optional<std::vector<std::uint8_t>> bytes = Files::ReadAllBytes(path, MaxFileBytes);
    if (!bytes) return nullptr;   // Files said why
    std::optional<RgbaImage> image;
    // The content decides the format, so a wrong file extension does no harm.
    if (LooksLikePng(*bytes)) {
        image = DecodePng(*bytes);
    } else if (LooksLikeJpeg(*bytes)) {
        // Only this decoder is given the size limit; the check further down covers PNG pictures
        // and any JPEG that still comes out larger.
        image = DecodeJpeg(*bytes, MaxSidePixels);
    } else {
        Log::Error("photo: the gallery picture \"" + path + "\" is neither a PNG nor a JPEG; nothing is picked");
        return nullptr;
    }
    if (!image) return nullptr;   // the codec said why
    if (std::max(image->width, image->height) > MaxSidePixels) {
        Log::Info("photo: the gallery picture \"" + path + "\" of " + std::to_string(image->width) + " x " +
                  std::to_string(image->height) + " is reduced to at most " + std::to_string(MaxSidePixels) + " a side");
        image = Reduced(*image, MaxSidePixels);
    }
    std::shared_ptr<Texture2D> texture = PhotoTextures::FromImage(*image, TextureFormat::RGBA32);
    if (texture) texture->name = "gallery picture";
    return texture;
}
