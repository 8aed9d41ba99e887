#pragma once
#include <cstdint>
#include <span>
#include <string>

// A first look at bytes said to be a voxel model: the "VOX " magic and a MAIN
// chunk whose announced sizes fit in the bytes. Enough to turn away an HTML
// error page or a cut-off download before it is cached.
class VoxProbe {
public:
    // False, with why filled in, when the bytes cannot be a model.
    static bool LooksLikeVox(std::span<const std::uint8_t> bytes, std::string& why);
};
