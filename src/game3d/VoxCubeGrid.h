#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <vector>

// Where the cubes of a model stand on its grid, for finding the cube a ray
// meets first. Cell (x, y, z) is the unit box [x, x + 1) x [y, y + 1) x
// [z, z + 1) scaled by the cell size, with the grid centred on the origin of
// its own space. A ray walks the cells it passes, nearest first, so a tap
// costs the grid's width, not the cube count.
class VoxCubeGrid {
public:
    // An empty grid of that many cells a side (each side 0 to 256).
    void Reset(int sizeX, int sizeY, int sizeZ, float cellSize);
    // Cubes come in cell order (x, then y, then z, each ascending), as the
    // builder makes them; the n-th added is cube n.
    void Add(int x, int y, int z);

    // The cube whose cell the line through origin along direction (grid
    // space) meets first going that way. The whole line counts, also behind
    // the origin: the game's cameras are orthographic and stand inside the
    // model, so what lies behind their position is still in view.
    std::optional<std::uint32_t> FirstCube(Vector3 origin, Vector3 direction) const;

    std::size_t CubeCount() const { return m_cellOfCube.size(); }
    bool HasCube(int x, int y, int z) const;

private:
    std::size_t CellIndex(int x, int y, int z) const
    {
        return (static_cast<std::size_t>(x) * static_cast<std::size_t>(m_sizeY) + static_cast<std::size_t>(y)) *
                   static_cast<std::size_t>(m_sizeZ) + static_cast<std::size_t>(z);
    }

    int m_sizeX = 0, m_sizeY = 0, m_sizeZ = 0;
    float m_cellSize = 1.0f;
    std::vector<std::uint64_t> m_occupied;       // one bit per cell
    std::vector<std::uint32_t> m_cellOfCube;     // ascending, as cubes are added in cell order
};
