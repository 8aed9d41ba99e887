/*
 * Ties each cube component to its entries in two batches, one for the player's view and one for
 * the snapshot. BeginModel clears the old model, Add gives each cube its index, and from then on
 * the cube's own reports reach CubeChanged, which adds, rewrites or removes its batch entries.
 * Taps go the other way: the batch's hit id leads to the index, and the index to the component.
 */
#include "src/game3d/VoxCubes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CubeBatch.h"
#include "engine/render/Material.h"
#include "src/game3d/NumberTextures.h"
#include "src/game3d/VoxCubeItem.h"

namespace {
CubeLook ToCubeLook(const VoxCubeItem::Look& look)
{
    return {.color = look.color,
            .baseColor = look.baseColor,
            .highlighted = look.highlighted != 0,
            .number = NumberTextures::Get(VoxCubeItem::NumberTextureName(look))};
}

// The bits follow the order of VoxCubeItem::Face, so flags for Up and Left alone give YPlus |
// XMinus. Reordering either one would open the wrong sides.
std::uint8_t OpenFaces(const std::array<bool, 6>& faces)
{
    constexpr std::uint8_t Bits[6] = {CubeFaces::YPlus, CubeFaces::YMinus, CubeFaces::ZMinus,
                                      CubeFaces::ZPlus, CubeFaces::XMinus, CubeFaces::XPlus};
    std::uint8_t open = 0;
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (faces[i]) open |= Bits[i];
    return open;
}
}  // namespace

void VoxCubes::Awake()
{
    m_faces = GetGameObject().AddComponent<CubeBatch>();
    GameObject* save = GameObject::Create(SaveCubesName);
    save->GetTransform().SetParent(&GetTransform(), false);
    // The layer may have been set before this object existed; set later, SetSaveLayer passes it on
    // to the child itself.
    save->SetLayer(m_saveLayer);
    m_saveFaces = save->AddComponent<CubeBatch>();
    // The snapshot shows no numbers: uncoloured cubes in their plain grey.
    if (CubeBatch* batch = m_saveFaces.Get()) batch->material()->SetFloat("_Blend", 0.0f);
}

void VoxCubes::SetSaveLayer(int layer)
{
    m_saveLayer = layer;
    if (CubeBatch* batch = m_saveFaces.Get()) batch->GetGameObject().SetLayer(layer);
}

void VoxCubes::BeginModel(Vector3 cellZeroCentre, float cellSize)
{
    // The batch ids are held only in these entries, so the old cubes must leave the batches before
    // the list is cleared, or they would stay drawn with no way to remove them.
    for (Placed& placed : m_cubes) Hide(placed);
    m_cubes.clear();
    m_cubeOfFaceId.clear();
    for (CubeBatch* batch : {m_faces.Get(), m_saveFaces.Get()})
        if (batch) batch->SetGrid(cellZeroCentre, cellSize);
}

void VoxCubes::Add(VoxCubeItem& cube, int x, int y, int z)
{
    const auto index = static_cast<std::uint32_t>(m_cubes.size());
    // The entry must be in the list before SetCubes, which calls straight back into CubeChanged;
    // that looks the entry up by index and draws the cube for the first time.
    m_cubes.push_back({.cube = &cube, .x = x, .y = y, .z = z, .openFaces = OpenFaces(cube.Faces())});
    cube.SetCubes(this, index);
}

void VoxCubes::Show(Placed& placed, const VoxCubeItem& cube)
{
    const CubeCell cell{placed.x, placed.y, placed.z};
    if (CubeBatch* batch = m_faces.Get()) {
        placed.faceId = batch->AddCube(cell, ToCubeLook(cube.FaceLook()), placed.openFaces);
        if (placed.faceId >= 0) {
            // Ids keep rising across models while this table starts empty for each: if the first
            // new id is 100, the table grows to 101 entries and the lower ones stay unused.
            if (m_cubeOfFaceId.size() <= static_cast<std::size_t>(placed.faceId))
                m_cubeOfFaceId.resize(static_cast<std::size_t>(placed.faceId) + 1, 0);
            m_cubeOfFaceId[static_cast<std::size_t>(placed.faceId)] = cube.CubeIndex();
        }
    }
    if (CubeBatch* batch = m_saveFaces.Get()) placed.saveId = batch->AddCube(cell, ToCubeLook(cube.SaveLook()), placed.openFaces);
}

void VoxCubes::Hide(Placed& placed)
{
    if (CubeBatch* batch = m_faces.Get(); batch && placed.faceId >= 0) batch->RemoveCube(placed.faceId);
    if (CubeBatch* batch = m_saveFaces.Get(); batch && placed.saveId >= 0) batch->RemoveCube(placed.saveId);
    // -1 marks the cube as not drawn, which lets CubeChanged add it afresh when it is shown again.
    placed.faceId = placed.saveId = -1;
}

void VoxCubes::CubeChanged(const VoxCubeItem& cube, bool saveLookToo)
{
    const std::uint32_t index = cube.CubeIndex();
    // Ignores a cube that is not the one at its index, such as one left from an earlier model
    // whose index now belongs to another cube.
    if (index >= m_cubes.size() || m_cubes[index].cube.Get() != &cube) return;
    Placed& placed = m_cubes[index];
    if (!cube.IsShown()) {
        Hide(placed);
        return;
    }
    // First drawing and reappearing both come through here. Show reads both looks in full, so
    // changes made while the cube was hidden are picked up, whatever saveLookToo says.
    if (placed.faceId < 0) {
        Show(placed, cube);
        return;
    }
    if (CubeBatch* batch = m_faces.Get()) batch->SetLook(placed.faceId, ToCubeLook(cube.FaceLook()));
    if (saveLookToo)
        if (CubeBatch* batch = m_saveFaces.Get()) batch->SetLook(placed.saveId, ToCubeLook(cube.SaveLook()));
}

VoxCubeItem* VoxCubes::CubeAt(const Camera& camera, Vector2 screenPoint) const
{
    const CubeBatch* batch = m_faces.Get();
    if (!batch) return nullptr;
    const std::optional<CubeBatch::Hit> hit = batch->RaycastFromCamera(camera, screenPoint);
    // hit->cube is the batch's id, not the cube's index, and goes through the table first.
    if (!hit || hit->cube < 0 || static_cast<std::size_t>(hit->cube) >= m_cubeOfFaceId.size()) return nullptr;
    const std::uint32_t index = m_cubeOfFaceId[static_cast<std::size_t>(hit->cube)];
    return index < m_cubes.size() ? m_cubes[index].cube.Get() : nullptr;
}
