#pragma once
#include <memory>

class Texture2D;

// Texture helpers for camera shots and gallery pictures.
class GameHelper {
public:
    // A new texture turned by 90 degrees (W x H gives H x W), already applied;
    // the source is left as it was.
    static std::shared_ptr<Texture2D> Rotate(const Texture2D& texture, bool clockwise);

    // Resizes in place by nearest neighbour to (height x ratio x quality) by
    // (height x quality), each truncated toward zero. A size that comes out
    // below one texel is logged and the texture is left as it was.
    static void CamScaleTexture(Texture2D& texture, int height, float ratio, float quality);
};
