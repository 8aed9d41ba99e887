#include "src/game3d/VoxCubes.h"

#include "engine/core/Transform.h"
#include "src/game3d/VoxCubeItem.h"

void VoxCubes::BeginModel(int sizeX, int sizeY, int sizeZ, float cellSize)
{
    m_grid.Reset(sizeX, sizeY, sizeZ, cellSize);
    m_cubes.clear();
}

void VoxCubes::Add(VoxCubeItem& cube, int x, int y, int z)
{
    m_grid.Add(x, y, z);
    const auto index = static_cast<std::uint32_t>(m_cubes.size());
    m_cubes.emplace_back(&cube);
    cube.SetCubes(this, index);
}

void VoxCubes::EndModel() {}

void VoxCubes::CubeChanged(const VoxCubeItem& /*cube*/) {}

VoxCubeItem* VoxCubes::FirstCubeOnRay(const Ray& worldRay) const
{
    const Matrix4x4 toLocal = GetTransform().WorldToLocalMatrix();
    const std::optional<std::uint32_t> index =
        m_grid.FirstCube(toLocal.MultiplyPoint3x4(worldRay.origin), toLocal.MultiplyVector(worldRay.direction));
    if (!index || *index >= m_cubes.size()) return nullptr;
    return m_cubes[*index].Get();
}
