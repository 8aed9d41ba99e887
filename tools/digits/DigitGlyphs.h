#pragma once
#include "engine/io/RgbaImage.h"

// The digit images of the 2D game's number tiles and the cell outline, drawn
// from stroke outlines with supersampled coverage: black strokes whose alpha
// is the covered share of each texel, everything else transparent black.
namespace DigitGlyphs {
constexpr int LargeWidth = 14, LargeHeight = 20;
constexpr int SmallWidth = 8, SmallHeight = 12;
constexpr int GridCellPixels = 32;

// digit 0 to 9; small gives the 8 x 12 form for three-digit numbers.
RgbaImage Digit(int digit, bool small);
// One cell of the grid: a thin grey outline on a transparent square.
RgbaImage GridCell();
}  // namespace DigitGlyphs
