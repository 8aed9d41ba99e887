// PNG loading: the codec, and a texture loading a picture as the game does
// (PNG or JPEG told apart by their signatures). A picture that decodes encodes
// back into a PNG that decodes to the same pixels.
#include "fuzz/FuzzSupport.h"

#include "engine/io/PngCodec.h"
#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Quiet();
    const std::span<const std::uint8_t> bytes(data, size);
    LooksLikePng(bytes);
    if (const std::optional<RgbaImage> image = DecodePng(bytes)) {
        const std::vector<std::uint8_t> encoded = EncodePng(*image);
        Fuzz::Require(!encoded.empty(), "a decoded picture does not encode");
        const std::optional<RgbaImage> again = DecodePng(encoded);
        Fuzz::Require(again && again->width == image->width && again->height == image->height && again->rgba == image->rgba,
                      "an encoded picture does not decode to its pixels");
    }
    Texture2D texture(2, 2);
    texture.LoadImage(bytes);
    return 0;
}
