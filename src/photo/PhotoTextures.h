#pragma once
#include "engine/render/Texture2D.h"

#include <memory>

struct RgbaImage;

// Textures made from camera frames, picked pictures and crops of them: new,
// point-filtered, without mipmaps and applied.
class PhotoTextures {
public:
    // The whole picture; null (logged) for a malformed one.
    static std::shared_ptr<Texture2D> FromImage(const RgbaImage& image, TextureFormat format);
    // The centre square of the picture: the shorter side, starting at half the
    // surplus rounded down (a 1280 x 720 frame gives 720 x 720 from column 280).
    static std::shared_ptr<Texture2D> CentreSquare(const RgbaImage& image, TextureFormat format);

    // The blockWidth x blockHeight texels of source whose bottom-left is
    // (x, y), shrunk or grown to outSide x outSide by nearest neighbour, into
    // target (resized to fit; its format and filter stay), applied. Texels of
    // the block outside the source repeat the nearest edge texel.
    static void CropInto(const Texture2D& source, int x, int y, int blockWidth, int blockHeight, int outSide,
                         Texture2D& target);
};
