#pragma once
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "src/game3d/MVMainChunk.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class ColorSettings;
class GameObject;
class Material;
class Transform;
class VoxCubeItem;

// Reads .vox models (the published MagicaVoxel layout: a "MAIN" chunk whose
// children are "PACK", "SIZE", "XYZI", "RGBA" and chunks of later versions,
// which are passed over) and turns a model into numbered cubes. The file is
// z-up; the model is y-up, so the file's y and z trade places.
//
// Every size in the file is checked against the bytes that are left before
// it is used: a damaged or hostile file gives no model, never a read past its
// end, a hang or a huge allocation.
class MVImporter {
public:
    // Grids beyond this many cells a side are refused.
    static constexpr int MaxSideCells = 256;

    using ColorsHandler = std::function<void(const std::vector<Color>&)>;
    using CubesHandler = std::function<void(const std::vector<VoxCubeItem*>&)>;

    // The whole file; none when it is refused (the cause is logged). The game
    // never asks for face meshes.
    static std::optional<MVMainChunk> LoadVOXFromData(std::span<const std::uint8_t> data, bool generateFaces);
    // Reads the file at path, which must start with "VOX ".
    static std::optional<MVMainChunk> LoadVOX(const std::string& path, bool generateFaces);

    // The callbacks the builder reports through (the loader's).
    static void Init(ColorsHandler colorsLoaded, CubesHandler cubesLoaded);
    static void AddColorSettings(std::shared_ptr<const ColorSettings> settings);
    static std::shared_ptr<Material> DefaultMaterial();

    // Visible: on the grid's border, or next to an empty cell.
    static bool IsVoxelVisible(const MVVoxelChunk& grid, int x, int y, int z);
    // The builder's first pass: fills usedPallate (sorted) and colorCountArray
    // from the grid's visible voxels.
    static void CountVisibleVoxels(const MVVoxelChunk& grid);
    // One cube object per visible voxel under parent, centred on it; reports
    // the colours of the numbers, then the cubes. Answers the cube objects.
    static std::vector<GameObject*> CreateIndividualVoxelObjects(const MVMainChunk& model, Transform& parent,
                                                                 const std::shared_ptr<Material>& material,
                                                                 float sizePerVox);
    static GameObject* CreateVoxelObject(Transform& parent, Vector3 localPosition, std::string name);

    // Per-load statistics, emptied by every read and filled by the builder:
    // the palette entries (colour index - 1) that visible voxels use, each
    // once, ascending, and the visible voxels per palette entry.
    static inline std::vector<int> usedPallate;
    static inline std::array<int, 256> colorCountArray{};
    static inline std::shared_ptr<const ColorSettings> colorSettings;
    static inline ColorsHandler ColorsPalleteLoadComplete;
    static inline CubesHandler CubesDataLoadComplete;
};
