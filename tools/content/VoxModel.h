#pragma once
#include "tools/content/RecipeText.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A voxel model as the game sees it: x to the right, y up, z away from the
// viewer. Cell values are colour indices, 0 for empty; palette[i] is the colour
// of index i + 1, as in the file format.
struct VoxModel {
    std::string name{};
    int sizeX = 0, sizeY = 0, sizeZ = 0;
    std::vector<std::uint8_t> cells{};   // index x + sizeX * (y + sizeY * z)
    std::array<RecipeColour, 256> palette{};

    bool Contains(int x, int y, int z) const
    {
        return x >= 0 && y >= 0 && z >= 0 && x < sizeX && y < sizeY && z < sizeZ;
    }
    std::uint8_t At(int x, int y, int z) const
    {
        return Contains(x, y, z) ? cells[std::size_t(x) + std::size_t(sizeX) * (std::size_t(y) + std::size_t(sizeY) * z)] : 0;
    }
    void Set(int x, int y, int z, std::uint8_t index)
    {
        if (Contains(x, y, z)) cells[std::size_t(x) + std::size_t(sizeX) * (std::size_t(y) + std::size_t(sizeY) * z)] = index;
    }
};
