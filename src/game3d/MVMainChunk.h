#pragma once
#include "engine/render/Color.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Texture2D;

// The voxel grid of a model: one byte per cell, 0 empty, 1 to 255 a colour
// index. Dimensions are [sizeX, sizeY, sizeZ] with y up; cells are stored with
// z varying fastest, then y, then x.
class MVVoxelChunk {
public:
    MVVoxelChunk() = default;
    MVVoxelChunk(int sizeX, int sizeY, int sizeZ);

    int sizeX() const { return m_sizeX; }
    int sizeY() const { return m_sizeY; }
    int sizeZ() const { return m_sizeZ; }

    bool Contains(int x, int y, int z) const
    {
        return x >= 0 && y >= 0 && z >= 0 && x < m_sizeX && y < m_sizeY && z < m_sizeZ;
    }
    // Outside the grid reads as empty.
    std::uint8_t At(int x, int y, int z) const { return Contains(x, y, z) ? voxels[IndexOf(x, y, z)] : 0; }
    void Set(int x, int y, int z, std::uint8_t index)
    {
        if (Contains(x, y, z)) voxels[IndexOf(x, y, z)] = index;
    }
    std::size_t IndexOf(int x, int y, int z) const
    {
        return (static_cast<std::size_t>(x) * static_cast<std::size_t>(m_sizeY) + static_cast<std::size_t>(y)) *
                   static_cast<std::size_t>(m_sizeZ) + static_cast<std::size_t>(z);
    }

    std::vector<std::uint8_t> voxels;
    // Nothing sets or reads these.
    int x = 0, y = 0, z = 0;

private:
    int m_sizeX = 0, m_sizeY = 0, m_sizeZ = 0;
};

// A parsed model: its size with y up, its grid and its 256-colour palette, in
// which entry i is the colour of colour index i + 1.
class MVMainChunk {
public:
    using Palette = std::array<Color, 256>;

    // The format's default palette, for files without colours of their own:
    // the published 255 colours of indices 1 to 255, then opaque black.
    static const std::shared_ptr<const Palette>& defaultPalatte();

    // A texture of palette-length x 1 texels (RGBA, no mipmaps, point
    // filtered, clamped) holding the palette in order; none without a palette.
    std::shared_ptr<Texture2D> PaletteToTexture() const;

    // None until a "SIZE" chunk has been read.
    std::optional<MVVoxelChunk> voxelChunk;
    // The file's own colours, or the shared default palette itself.
    std::shared_ptr<const Palette> palatte;
    int sizeX = 0, sizeY = 0, sizeZ = 0;
    // The file's version bytes, kept as they are.
    std::array<std::uint8_t, 4> version{};
};
