#pragma once
#include <memory>

class Texture2D;

// Maps every pixel of a page to a palette of colorsCount colours that a
// NeuQuant network (sampling factor 10) learns from the page itself.
class TextureColorsReducer {
public:
    // The last run's source size and colour count.
    static inline int s_width = 0;
    static inline int s_height = 0;
    static inline int s_colorsCount = 0;

    // A new texture of the source's size, format and filter mode, without
    // mipmaps, every pixel the palette colour nearest to the source pixel and
    // opaque. The network learns from the pixels top row first, each row left
    // to right, as a picture file stores them.
    static std::shared_ptr<Texture2D> Process(const Texture2D& sourceTex, int colorsCount);
};
