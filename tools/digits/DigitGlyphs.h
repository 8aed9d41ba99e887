#pragma once
#include "engine/io/RgbaImage.h"

#include <cstdint>

// The digit images of the 2D game's number tiles and the cell outline, drawn
// from stroke outlines with supersampled coverage: black strokes whose alpha
// is the covered share of each texel, everything else transparent black.
namespace DigitGlyphs {
constexpr int LargeWidth = 14, LargeHeight = 20;
constexpr int SmallWidth = 8, SmallHeight = 12;
constexpr int GridCellPixels = 32;
// The number pictures of the 3D game's cubes: square, every number 1 to
// CubeNumberMax (any palette index a voxel model can use), in two inks.
constexpr int CubeNumberPixels = 64;
constexpr int CubeNumberMax = 255;
constexpr std::uint8_t BlackInk = 0, GreyInk = 96;

// digit 0 to 9; small gives the 8 x 12 form for three-digit numbers.
RgbaImage Digit(int digit, bool small);
// A number (1 to CubeNumberMax) centred on a clear square, in the grey
// level ink; fewer digits are drawn larger.
RgbaImage CubeNumber(int number, std::uint8_t ink);
// One cell of the grid: a thin grey outline on a transparent square.
RgbaImage GridCell();
}  // namespace DigitGlyphs
