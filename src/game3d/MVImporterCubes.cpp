// The cube builder of MVImporter: numbering per palette entry and one cube
// object per visible voxel.
#include "src/game3d/MVImporter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "src/game3d/ColorSettings.h"
#include "src/game3d/VoxConstants.h"
#include "src/game3d/VoxCubes.h"
#include "src/game3d/VoxCubeItem.h"

#include <algorithm>

namespace {
std::string VoxelName(int x, int y, int z)
{
    return "Voxel (" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
}

// Cells outside the grid count as open, and Contains is asked first so that At is not called for
// them.
bool IsOpen(const MVVoxelChunk& grid, int x, int y, int z) { return !grid.Contains(x, y, z) || grid.At(x, y, z) == 0; }
}  // namespace

void MVImporter::Init(ColorsHandler colorsLoaded, CubesHandler cubesLoaded)
{
    ColorsPalleteLoadComplete = std::move(colorsLoaded);
    CubesDataLoadComplete = std::move(cubesLoaded);
}

void MVImporter::AddColorSettings(std::shared_ptr<const ColorSettings> settings) { colorSettings = std::move(settings); }

std::shared_ptr<Material> MVImporter::DefaultMaterial() { return std::make_shared<Material>(Shader::Find("Diffuse")); }

// Looks at the six face neighbours only, not at diagonals. In a solid 3 x 3 x 3 block just the
// centre cell is hidden. The cell's own content is not tested, so callers skip empty cells
// themselves.
bool MVImporter::IsVoxelVisible(const MVVoxelChunk& grid, int x, int y, int z)
{
    // Has to come first: past this test all six neighbours lie inside the grid and can be read
    // without a bounds check.
    if (x == 0 || y == 0 || z == 0 || x == grid.sizeX() - 1 || y == grid.sizeY() - 1 || z == grid.sizeZ() - 1) return true;
    return grid.At(x, y + 1, z) == 0 || grid.At(x, y - 1, z) == 0 || grid.At(x, y, z + 1) == 0 ||
           grid.At(x, y, z - 1) == 0 || grid.At(x + 1, y, z) == 0 || grid.At(x - 1, y, z) == 0;
}

void MVImporter::CountVisibleVoxels(const MVVoxelChunk& grid)
{
    usedPallate.clear();
    colorCountArray.fill(0);
    std::array<bool, 256> used{};
    for (int x = 0; x < grid.sizeX(); ++x)
        for (int y = 0; y < grid.sizeY(); ++y)
            for (int z = 0; z < grid.sizeZ(); ++z) {
                const int c = grid.At(x, y, z);
                if (c == 0 || !IsVoxelVisible(grid, x, y, z)) continue;
                // Colour index 0 means empty, so index c is counted under entry c - 1; the skip
                // above keeps this from reaching -1.
                colorCountArray[static_cast<std::size_t>(c - 1)] += 1;
                used[static_cast<std::size_t>(c - 1)] = true;
            }
    // Ascending by construction: the entries are listed in palette order.
    for (int entry = 0; entry < 256; ++entry)
        if (used[static_cast<std::size_t>(entry)]) usedPallate.push_back(entry);
}

GameObject* MVImporter::CreateVoxelObject(Transform& parent, Vector3 localPosition, std::string name)
{
    GameObject* object = GameObject::Create(std::move(name));
    // The parent is set before the position, which is meant in the parent's space.
    object->GetTransform().SetParent(&parent, false);
    object->GetTransform().SetLocalPosition(localPosition);
    return object;
}

// Works in two passes over the grid with the same visibility test, so every entry a cube needs
// already has its number when the cube is made. Without a grid or a palette it returns an empty
// list and calls neither callback.
std::vector<GameObject*> MVImporter::CreateIndividualVoxelObjects(const MVMainChunk& model, Transform& parent,
                                                                  const std::shared_ptr<Material>& /*material*/,
                                                                  float sizePerVox)
{
    std::vector<GameObject*> objects;
    if (!model.voxelChunk || !model.palatte) return objects;
    const MVVoxelChunk& grid = *model.voxelChunk;
    const MVMainChunk::Palette& palette = *model.palatte;
    // Half the size on each axis, so the cubes lie evenly around the parent. With sizeX 4 and
    // sizePerVox 1, the cube centres fall at -1.5, -0.5, 0.5 and 1.5.
    const Vector3 origin{static_cast<float>(model.sizeX) * 0.5f, static_cast<float>(model.sizeY) * 0.5f,
                         static_cast<float>(model.sizeZ) * 0.5f};

    CountVisibleVoxels(grid);
    // Number n stands for palette entry usedPallate[n - 1].
    std::array<int, 256> numberOfEntry{};
    // Inverts usedPallate. With entries {4, 9} in use, entry 4 gets number 1 and entry 9 number 2,
    // so a voxel of colour index 10 is numbered 2. Unused entries stay 0.
    for (std::size_t n = 0; n < usedPallate.size(); ++n) numberOfEntry[static_cast<std::size_t>(usedPallate[n])] = static_cast<int>(n) + 1;

    // The cubes are drawn together, from merged meshes of their open faces.
    VoxCubes* modelCubes = parent.GetGameObject().GetComponent<VoxCubes>();
    // The offset is the centre of cell (0, 0, 0), by the same formula as the cube positions below;
    // the two must change together. A parent without VoxCubes still gets its cube objects.
    if (modelCubes)
        modelCubes->BeginModel({(0.5f - origin.x) * sizePerVox, (0.5f - origin.y) * sizePerVox, (0.5f - origin.z) * sizePerVox},
                               sizePerVox);

    std::vector<VoxCubeItem*> cubes;
    for (int x = 0; x < grid.sizeX(); ++x)
        for (int y = 0; y < grid.sizeY(); ++y)
            for (int z = 0; z < grid.sizeZ(); ++z) {
                const int c = grid.At(x, y, z);
                if (c == 0 || !IsVoxelVisible(grid, x, y, z)) continue;
                const Vector3 position{((static_cast<float>(x) - origin.x) + 0.5f) * sizePerVox,
                                       ((static_cast<float>(y) - origin.y) + 0.5f) * sizePerVox,
                                       ((static_cast<float>(z) - origin.z) + 0.5f) * sizePerVox};
                GameObject* object = CreateVoxelObject(parent, position, VoxelName(x, y, z));
                VoxCubeItem* cube = object->AddComponent<VoxCubeItem>();
                cube->ColorIndex = numberOfEntry[static_cast<std::size_t>(c - 1)];
                // The order is +y, -y, -z, +z, -x, +x. On the border the outward side is open even
                // though no cell lies there.
                const std::array<bool, 6> faces{IsOpen(grid, x, y + 1, z), IsOpen(grid, x, y - 1, z),
                                                IsOpen(grid, x, y, z - 1), IsOpen(grid, x, y, z + 1),
                                                IsOpen(grid, x - 1, y, z), IsOpen(grid, x + 1, y, z)};
                cube->Init(colorSettings, palette[static_cast<std::size_t>(c - 1)], faces);
                object->SetTag(VoxConstants::Tag);
                if (modelCubes) modelCubes->Add(*cube, x, y, z);
                cubes.push_back(cube);
                objects.push_back(object);
            }

    // Reported before the cubes, in number order: the colour of number n is at index n - 1,
    // matching the ColorIndex given to the cubes.
    if (ColorsPalleteLoadComplete) {
        std::vector<Color> colors;
        colors.reserve(usedPallate.size());
        for (const int entry : usedPallate) colors.push_back(palette[static_cast<std::size_t>(entry)]);
        ColorsPalleteLoadComplete(colors);
    }
    Log::Info("Cube Items count = " + std::to_string(cubes.size()));
    // Runs last, when the cubes are initialised and tagged, and also with an empty list when no
    // voxel was visible.
    if (CubesDataLoadComplete) CubesDataLoadComplete(cubes);
    return objects;
}
