#pragma once
#include "engine/io/RgbaImage.h"

#include <optional>
#include <string>
#include <string_view>

// A catalogue picture drawn from its committed recipe: every pixel is one cell
// to colour, pure white is background.
struct Picture {
    std::string name{};
    RgbaImage image{};
};

// Reads a picture recipe: a canvas size, a palette of one-character colour names
// ('.' is white from the start) and drawing statements applied in order:
//   name Red fox            size 32 24             colour o e07020
//   rect o x y w h          circle o cx cy r       ellipse o cx cy rx ry
//   poly o x y x y x y ...  line o x0 y0 x1 y1     mirror
//   grid x y [scale]  followed by rows of colour names ('-' keeps the cell), then "end"
// Cell (0, 0) is the top left; shapes take every cell whose centre lies inside.
// "mirror" copies the left half onto the right half, for symmetric subjects.
// A recipe with a mistake, or a result outside the game's picture limits
// (16 to 96 cells a side, 4 to 40 colours besides white), is logged with its
// line and gives nothing.
class PictureRecipe {
public:
    static std::optional<Picture> Draw(std::string_view text, const std::string& source);
};
