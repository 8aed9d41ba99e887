#pragma once
#include "tools/content/VoxModel.h"

#include <optional>
#include <string>
#include <string_view>

// Reads a voxel model recipe: a size (x, y up, z away from the viewer, so the
// model's front is at z = 0), a palette of one-character colour names taking
// colour indices 1, 2, 3 ... in the order they are first named, and solids
// applied in order ('.' as the colour empties the cells instead):
//   name Duck                 size 20 18 16             colour y f5d020
//   box y x0 y0 z0 x1 y1 z1   (corners inclusive)       sphere y cx cy cz r
//   ellipsoid y cx cy cz rx ry rz                       cylinder y cx cz y0 y1 r
//   cone y cx cz y0 y1 r      (radius r at y0, narrowing to a point above y1)
//   layer y  followed by rows of colour names for z = 0, 1, 2 ... ('-' keeps the cell), then "end"
//   paint <solid>  (the solid recolours filled cells only: spots, stripes, windows)
//   mirror    (copies the left half, x < size / 2, onto the right half)
// Solids take every cell whose centre lies inside. A recipe with a mistake, or
// a model outside the game's limits (4 to 64 cells a side, 200 to 8000 voxels,
// 4 to 20 colours in use), is logged with its line and gives nothing.
class ModelRecipe {
public:
    static std::optional<VoxModel> Build(std::string_view text, const std::string& source);
};
