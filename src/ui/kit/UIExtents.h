#pragma once
#include "engine/render/Color.h"

class Graphic;

// Colour helpers the screens share.
class UIExtents {
public:
    // The graphic keeps its red, green and blue and takes the alpha; a missing
    // graphic is left alone.
    static void SetAlpha(Graphic* graphic, float alpha);
    // Dark when 1 - (0.299 r + 0.587 g + 0.114 b) >= 0.5, in double precision,
    // alpha ignored: mid grey counts as dark. Swatches draw white on dark colours.
    static bool IsDark(Color color);
};
