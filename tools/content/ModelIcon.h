#pragma once
#include "engine/io/RgbaImage.h"
#include "tools/content/VoxModel.h"

// The library icon of a voxel model: the model seen from the 3D game's camera
// direction (looking down 22 degrees, turned 35 degrees), flat-shaded faces,
// edges smoothed, on a transparent white background. Square, side x side pixels.
RgbaImage RenderModelIcon(const VoxModel& model, int sidePixels);
