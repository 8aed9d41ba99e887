#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

class Camera;
class CubeBatch;
class VoxCubeItem;

// The cubes of the open model on the object "3DVox", drawn by two cube
// batches: the faces the player sees on this object, and the snapshot's look
// on a child on the save camera's layer. The cube components stay the truth
// of every cube's look; each change of one is passed on here and rewrites
// only that cube's values. A tap finds its cube through the batch's grid.
class VoxCubes : public Component {
public:
    static constexpr const char* SaveCubesName = "save_cubes";

    // The layer the snapshot's look is drawn on, which only the save camera draws.
    void SetSaveLayer(int layer);

    // A new model: cell (0, 0, 0)'s centre in this object's space and the
    // cube's edge. The cubes of the last model are forgotten.
    void BeginModel(Vector3 cellZeroCentre, float cellSize);
    // In build order; the cube learns its place among the model's cubes.
    void Add(VoxCubeItem& cube, int x, int y, int z);
    // A cube's look changed (and its snapshot look with it, when saveLookToo).
    void CubeChanged(const VoxCubeItem& cube, bool saveLookToo);

    // The cube under a screen point of the camera (through its viewport), or none.
    VoxCubeItem* CubeAt(const Camera& camera, Vector2 screenPoint) const;
    std::size_t CubeCount() const { return m_cubes.size(); }
    CubeBatch* Faces() const { return m_faces.Get(); }
    CubeBatch* SaveFaces() const { return m_saveFaces.Get(); }

protected:
    void Awake() override;

private:
    struct Placed {
        Handle<VoxCubeItem> cube;
        int x = 0, y = 0, z = 0;
        int faceId = -1, saveId = -1;
        std::uint8_t openFaces = 0;
    };
    void Show(Placed& placed, const VoxCubeItem& cube);
    void Hide(Placed& placed);

    Handle<CubeBatch> m_faces;
    Handle<CubeBatch> m_saveFaces;
    int m_saveLayer = 0;
    std::vector<Placed> m_cubes;
    // The cube behind each id of the faces' batch; ids are never reused.
    std::vector<std::uint32_t> m_cubeOfFaceId;
};
