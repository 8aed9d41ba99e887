#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Ray.h"
#include "src/game3d/VoxCubeGrid.h"

#include <cstdint>
#include <vector>

class VoxCubeItem;

// The cubes of the open model on the object "3DVox": where each stands on
// the model's grid, so a tap finds the cube under it, and their drawing. The
// cube components stay the truth of every cube's look; each change of one is
// passed on here and redraws only that cube.
class VoxCubes : public Component {
public:
    // A new model of that many cells a side; the cubes of the last one are forgotten.
    void BeginModel(int sizeX, int sizeY, int sizeZ, float cellSize);
    // In cell order, as the builder makes them.
    void Add(VoxCubeItem& cube, int x, int y, int z);
    void EndModel();
    // A cube's look changed.
    void CubeChanged(const VoxCubeItem& cube);

    // The cube a world-space ray through the view meets first, or none.
    VoxCubeItem* FirstCubeOnRay(const Ray& worldRay) const;
    const VoxCubeGrid& Grid() const { return m_grid; }
    std::size_t CubeCount() const { return m_cubes.size(); }

private:
    VoxCubeGrid m_grid;
    std::vector<Handle<VoxCubeItem>> m_cubes;
};
