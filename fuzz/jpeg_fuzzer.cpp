// JPEG loading: the codec, and a texture loading a photo as the game does.
#include "fuzz/FuzzSupport.h"

#include "engine/io/JpegCodec.h"
#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Quiet();
    const std::span<const std::uint8_t> bytes(data, size);
    LooksLikeJpeg(bytes);
    if (const std::optional<RgbaImage> image = DecodeJpeg(bytes)) {
        Fuzz::Require(image->rgba.size() == static_cast<std::size_t>(image->width) * image->height * 4,
                      "a decoded photo has the wrong number of pixels");
        Fuzz::Require(!EncodeJpeg(*image, 90).empty(), "a decoded photo does not encode");
    }
    Texture2D texture(2, 2);
    texture.LoadImage(bytes);
    return 0;
}
