#pragma once
#include "engine/render/Color.h"

#include <vector>

class Texture2D;

// Whether a pixelated photo has too many colours to be a colouring page.
class TextureColoring {
public:
    // The count the last check was asked for.
    static inline int MaxColorCount = 64;
    // Kept for the palette editor that never came; nothing reads it.
    static inline std::vector<Color32> simpleColorPallete;

    // True when the texture has at least maxColorCount distinct colours, told
    // apart by all four channels (two pixels that differ only in alpha count twice).
    static bool CheckToNeedConverColor(const Texture2D& texture, int maxColorCount);
    // Same red, green and blue.
    static bool CompareColor(Color32 a, Color32 b);
    // Always true; nothing calls it.
    static bool isNeedConvertColor(const Texture2D& texture);
};
