#pragma once
#include "tools/content/VoxModel.h"

#include <cstdint>
#include <vector>

// Writes a model as a MagicaVoxel .vox file (version 150): "MAIN" holding
// "PACK" (one model), "SIZE", "XYZI" and "RGBA". The file is z-up, so the
// model's y becomes the file's z and its z the file's y; the game's reader
// swaps them back. Voxels go out in x, then y, then z order of the model.
// A model the format cannot hold (a side of 0 or above 256 cells, cells not
// matching the size) is logged and gives nothing.
std::vector<std::uint8_t> EncodeVox(const VoxModel& model);
