/*
 * Keeps cubes in chunks of an integer grid and turns each chunk into one mesh. Adding or removing
 * a cube, or changing the grid, marks chunks dirty; the rebuild waits until drawing or statistics
 * ask for it, and notes where each cube's vertices lie. A change of look goes straight into those
 * vertices, unless the chunk is dirty and the rebuild will write it anyway. Ray casts read the
 * cell tables instead of the meshes, so they need no rebuild. Cube ids and chunk indices are
 * positions in vectors that do not shrink.
 */
#include "engine/render/CubeBatch.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureArray.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {
constexpr int CellsPerChunk = CubeBatch::ChunkCells * CubeBatch::ChunkCells * CubeBatch::ChunkCells;
constexpr int VerticesPerFace = 4;
constexpr const char* ShaderName = "Custom/3DColour";

// Each face in CubeFaces order: its outward normal, its neighbour's offset,
// and the up direction of someone reading its number from outside.
struct FaceFrame {
    Vector3 normal;
    int dx, dy, dz;
    Vector3 up;
};
// Row f belongs to bit 1 << f of an openFaces mask and to sub-mesh f. Opposite directions must
// stay side by side, 0 with 1, 2 with 3 and 4 with 5, because Opposite finds the partner by
// flipping the lowest bit of the index.
constexpr std::array<FaceFrame, 6> Faces = {{
    {{0, 1, 0}, 0, 1, 0, {0, 0, 1}},
    {{0, -1, 0}, 0, -1, 0, {0, 0, -1}},
    {{0, 0, -1}, 0, 0, -1, {0, 1, 0}},
    {{0, 0, 1}, 0, 0, 1, {0, 1, 0}},
    {{-1, 0, 0}, -1, 0, 0, {0, 1, 0}},
    {{1, 0, 0}, 1, 0, 0, {0, 1, 0}},
}};

// Rounds towards minus infinity, where plain division rounds towards zero. With a divisor of 16,
// cell -1 gives -((1 + 15) / 16) = -1 and cell -17 gives -2; plain division would put cell -1 in
// chunk 0, where Chunk::At would work out a wrong index.
int FloorDiv(int value, int divisor) { return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor); }

// Packs the low 21 bits of each chunk coordinate side by side. Negative ones wrap, so -1 becomes
// 0x1fffff; keys are distinct as long as each coordinate stays within -1048576 to 1048575.
std::uint64_t ChunkKey(int cx, int cy, int cz)
{
    auto part = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v) & 0x1fffffu); };
    return part(cx) | (part(cy) << 21) | (part(cz) << 42);
}

CubeCell Neighbour(CubeCell cell, const FaceFrame& face) { return {cell.x + face.dx, cell.y + face.dy, cell.z + face.dz}; }

// Gives a mask bit, not an index: the partner of face 4 (-x) is 5, so the result is 1 << 5 = 32,
// XPlus.
std::uint8_t Opposite(std::size_t face) { return static_cast<std::uint8_t>(1u << (face ^ 1u)); }

int ColorId()
{
    static const int id = Shader::PropertyToID("_Color");
    return id;
}
int BaseColorId()
{
    static const int id = Shader::PropertyToID("_BaseColor");
    return id;
}
int HighlightedId()
{
    static const int id = Shader::PropertyToID("_Highlighted");
    return id;
}
int TextureIndexId()
{
    static const int id = Shader::PropertyToID("_TextureIndex");
    return id;
}
}  // namespace

// A live cube is listed twice, in cells by place and in cubes by id, and both must change
// together: hiding faces and ray casts read the first, building the mesh walks the second.
struct CubeBatch::Chunk {
    CubeCell first;                                   // its lowest cell
    std::vector<int> cells = std::vector<int>(CellsPerChunk, -1);   // cube ids
    std::vector<int> cubes;                           // live ids, in the order they came
    // Its faces, one sub-mesh per direction in CubeFaces order, so a camera
    // draws only the directions that face it.
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    bool dirty = true;
    std::size_t faces = 0;
    std::array<std::size_t, 6> facesTowards{};
    Vector3 low{}, high{};   // the box of its cubes, in the object's space

    // The cell must lie in this chunk; nothing here checks it. x runs fastest: the offset (3, 2,
    // 1) is at (1 * 16 + 2) * 16 + 3 = 291.
    int& At(CubeCell cell)
    {
        const int x = cell.x - first.x, y = cell.y - first.y, z = cell.z - first.z;
        return cells[static_cast<std::size_t>((z * ChunkCells + y) * ChunkCells + x)];
    }
};

CubeBatch::CubeBatch() : m_numbers(std::make_shared<TextureArray>())
{
    SetSharedMaterial(std::make_shared<Material>(Shader::Find(ShaderName)));
}

CubeBatch::~CubeBatch() = default;

void CubeBatch::SetGrid(Vector3 cellZeroCentre, float cellSize)
{
    // Written with ! so that NaN is refused too; a refused call changes neither the centre nor the
    // size.
    if (!(cellSize > 0.0f)) {
        Log::Error("render: a cube batch's cell size must be above 0, not " + std::to_string(cellSize) +
                   "; it stays " + std::to_string(m_cellSize));
        return;
    }
    m_cellZeroCentre = cellZeroCentre;
    m_cellSize = cellSize;
    for (auto& chunk : m_chunks) chunk->dirty = true;
    m_anyDirty = true;
}

Vector3 CubeBatch::CellCentre(CubeCell cell) const
{
    return m_cellZeroCentre + Vector3{static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)} * m_cellSize;
}

CubeBatch::Chunk* CubeBatch::ChunkAt(CubeCell cell) const
{
    const auto found = m_chunkIndex.find(
        ChunkKey(FloorDiv(cell.x, ChunkCells), FloorDiv(cell.y, ChunkCells), FloorDiv(cell.z, ChunkCells)));
    return found == m_chunkIndex.end() ? nullptr : m_chunks[found->second].get();
}

// try_emplace offers the next free index and the new chunk is pushed right after, so the stored
// index and the position agree. Chunks live behind unique_ptr, so a reference to one survives
// growth of the vector. An emptied chunk stays in place and is used again.
CubeBatch::Chunk& CubeBatch::ChunkFor(CubeCell cell)
{
    const int cx = FloorDiv(cell.x, ChunkCells), cy = FloorDiv(cell.y, ChunkCells), cz = FloorDiv(cell.z, ChunkCells);
    const auto [place, made] = m_chunkIndex.try_emplace(ChunkKey(cx, cy, cz), static_cast<std::uint32_t>(m_chunks.size()));
    if (made) {
        auto chunk = std::make_unique<Chunk>();
        chunk->first = {cx * ChunkCells, cy * ChunkCells, cz * ChunkCells};
        chunk->mesh->name = "Cube chunk";
        m_chunks.push_back(std::move(chunk));
    }
    return *m_chunks[place->second];
}

int CubeBatch::CubeAt(CubeCell cell) const
{
    Chunk* chunk = ChunkAt(cell);
    return chunk ? chunk->At(cell) : -1;
}

bool CubeBatch::HasCube(int id) const
{
    // A removed cube keeps its entry, so that later ids stay valid as positions; being in range is
    // therefore not enough, and live must be asked too.
    return id >= 0 && static_cast<std::size_t>(id) < m_cubes.size() && m_cubes[static_cast<std::size_t>(id)].live;
}

std::optional<CubeCell> CubeBatch::CellOf(int id) const
{
    if (!HasCube(id)) return std::nullopt;
    return m_cubes[static_cast<std::size_t>(id)].cell;
}

// A cube hides the touching faces of its neighbours, which may be in other chunks: a change at x =
// 15 also alters the -x face of a cube at x = 16, in the next chunk.
void CubeBatch::MarkAround(CubeCell cell)
{
    // The cube's own chunk, and those whose faces towards this cell change.
    if (Chunk* own = ChunkAt(cell)) own->dirty = true;
    for (const FaceFrame& face : Faces)
        if (Chunk* beside = ChunkAt(Neighbour(cell, face))) beside->dirty = true;
    m_anyDirty = true;
}

int CubeBatch::AddCube(CubeCell cell, const CubeLook& look, std::uint8_t openFaces)
{
    if (CubeAt(cell) >= 0) {
        Log::Error("render: cell (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ", " +
                   std::to_string(cell.z) + ") of a cube batch holds a cube already; the new one is not added");
        return -1;
    }
    const int id = static_cast<int>(m_cubes.size());
    Chunk& chunk = ChunkFor(cell);
    Cube& cube = m_cubes.emplace_back();
    cube.cell = cell;
    cube.live = true;
    cube.openFaces = static_cast<std::uint8_t>(openFaces & CubeFaces::All);
    cube.color = look.color.ToColor32();
    cube.baseColor = look.baseColor.ToColor32();
    cube.highlighted = look.highlighted;
    cube.layer = LayerOf(look.number);
    cube.chunk = m_chunkIndex.at(ChunkKey(FloorDiv(cell.x, ChunkCells), FloorDiv(cell.y, ChunkCells),
                                          FloorDiv(cell.z, ChunkCells)));
    chunk.At(cell) = id;
    chunk.cubes.push_back(id);
    ++m_liveCubes;
    // The box grows but does not shrink: with cubes at x = 0 and x = 9, removing the second leaves
    // it at 0 to 9. Raycast relies on every cube lying inside, at the price of walking some empty
    // cells.
    if (!m_hasBounds) {
        m_lowCell = m_highCell = cell;
        m_hasBounds = true;
    } else {
        m_lowCell = {std::min(m_lowCell.x, cell.x), std::min(m_lowCell.y, cell.y), std::min(m_lowCell.z, cell.z)};
        m_highCell = {std::max(m_highCell.x, cell.x), std::max(m_highCell.y, cell.y), std::max(m_highCell.z, cell.z)};
    }
    MarkAround(cell);
    return id;
}

void CubeBatch::RemoveCube(int id)
{
    if (!HasCube(id)) return;
    Cube& cube = m_cubes[static_cast<std::size_t>(id)];
    Chunk& chunk = *m_chunks[cube.chunk];
    chunk.At(cube.cell) = -1;
    std::erase(chunk.cubes, id);
    cube.live = false;
    --m_liveCubes;
    // The neighbour above (f = 0) gets bit 2, YMinus, even if the caller had left that face out
    // when adding it; otherwise the face would stay missing beside the emptied cell.
    for (std::size_t f = 0; f < Faces.size(); ++f) {
        const int beside = CubeAt(Neighbour(cube.cell, Faces[f]));
        if (beside >= 0) m_cubes[static_cast<std::size_t>(beside)].openFaces |= Opposite(f);
    }
    MarkAround(cube.cell);
}

// Each picture is offered to the array once and the answer kept, a refusal's -1 included. The map
// knows pictures by address, so a refused one is held in m_refused; if it were freed, a later
// picture at the same address would inherit its -1.
int CubeBatch::LayerOf(const std::shared_ptr<Texture2D>& number)
{
    if (!number) return -1;
    if (const auto known = m_layers.find(number.get()); known != m_layers.end()) return known->second;
    const int layer = m_numbers->Add(number);   // a picture of another size is logged and refused
    if (layer < 0) m_refused.push_back(number);
    m_layers.emplace(number.get(), layer);
    return layer;
}

// Overwrites one cube's values in place. Its faces lie one after another from firstVertex, so a
// single range per value covers them: three drawn faces are 12 vertices, and the arrays have room
// for all six, 24.
void CubeBatch::RewriteValues(const Cube& cube)
{
    Chunk& chunk = *m_chunks[cube.chunk];
    // While the chunk is dirty, firstVertex and drawnFaces may not fit the cubes as they now
    // stand, and a cube without drawn faces has no vertices to write.
    if (chunk.dirty || cube.drawnFaces == 0) return;   // the rebuild writes them
    const std::size_t count = static_cast<std::size_t>(cube.drawnFaces) * VerticesPerFace;
    std::array<Color32, 6 * VerticesPerFace> colors, baseColors;
    std::array<float, 6 * VerticesPerFace> highlighted, layers;
    std::fill_n(colors.begin(), count, cube.color);
    std::fill_n(baseColors.begin(), count, cube.baseColor);
    std::fill_n(highlighted.begin(), count, cube.highlighted ? 1.0f : 0.0f);
    std::fill_n(layers.begin(), count, static_cast<float>(cube.layer));
    Mesh& mesh = *chunk.mesh;
    mesh.WriteVertexColors(ColorId(), cube.firstVertex, {colors.data(), count});
    mesh.WriteVertexColors(BaseColorId(), cube.firstVertex, {baseColors.data(), count});
    mesh.WriteVertexNumbers(HighlightedId(), cube.firstVertex, {highlighted.data(), count});
    mesh.WriteVertexNumbers(TextureIndexId(), cube.firstVertex, {layers.data(), count});
}

void CubeBatch::SetLook(int id, const CubeLook& look)
{
    if (!HasCube(id)) return;
    Cube& cube = m_cubes[static_cast<std::size_t>(id)];
    cube.color = look.color.ToColor32();
    cube.baseColor = look.baseColor.ToColor32();
    cube.highlighted = look.highlighted;
    cube.layer = LayerOf(look.number);
    RewriteValues(cube);
}

void CubeBatch::SetColor(int id, Color color)
{
    if (!HasCube(id)) return;
    Cube& cube = m_cubes[static_cast<std::size_t>(id)];
    // Compared after rounding to bytes, so a slow fade writes nothing between steps: 0.5 and 0.501
    // both give 128.
    const Color32 value = color.ToColor32();
    if (value == cube.color) return;
    cube.color = value;
    RewriteValues(cube);
}

void CubeBatch::SetBaseColor(int id, Color color)
{
    if (!HasCube(id)) return;
    Cube& cube = m_cubes[static_cast<std::size_t>(id)];
    const Color32 value = color.ToColor32();
    if (value == cube.baseColor) return;
    cube.baseColor = value;
    RewriteValues(cube);
}

void CubeBatch::SetHighlighted(int id, bool highlighted)
{
    if (!HasCube(id)) return;
    Cube& cube = m_cubes[static_cast<std::size_t>(id)];
    if (cube.highlighted == highlighted) return;
    cube.highlighted = highlighted;
    RewriteValues(cube);
}

void CubeBatch::SetNumber(int id, std::shared_ptr<Texture2D> number)
{
    if (!HasCube(id)) return;
    Cube& cube = m_cubes[static_cast<std::size_t>(id)];
    const int layer = LayerOf(number);
    // No picture and a refused picture are both layer -1, so swapping one for the other writes
    // nothing.
    if (layer == cube.layer) return;
    cube.layer = layer;
    RewriteValues(cube);
}

std::optional<CubeLook> CubeBatch::Look(int id) const
{
    if (!HasCube(id)) return std::nullopt;
    const Cube& cube = m_cubes[static_cast<std::size_t>(id)];
    CubeLook look;
    look.color = cube.color.ToColor();
    look.baseColor = cube.baseColor.ToColor();
    look.highlighted = cube.highlighted;
    if (cube.layer >= 0) look.number = m_numbers->Layer(cube.layer);
    return look;
}

// Walks the chunk's cubes once, adding four vertices per drawn face, and notes each cube's first
// vertex and face count for RewriteValues. It reads the cell tables of neighbouring chunks but not
// their meshes, so dirty chunks can be rebuilt in any order.
void CubeBatch::Rebuild(Chunk& chunk)
{
    chunk.dirty = false;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::array<std::vector<int>, 6> triangles;
    std::vector<Color32> colors, baseColors;
    std::vector<float> highlighted, layers;
    const float h = m_cellSize * 0.5f;
    constexpr float Far = std::numeric_limits<float>::max();
    // Starts inside out so that the first cube sets both ends. An emptied chunk keeps this
    // inverted box, which CollectDraws skips because the face count is 0.
    Vector3 low{Far, Far, Far}, high{-Far, -Far, -Far};
    for (const int id : chunk.cubes) {
        Cube& cube = m_cubes[static_cast<std::size_t>(id)];
        cube.firstVertex = static_cast<std::uint32_t>(vertices.size());
        cube.drawnFaces = 0;
        const Vector3 centre = CellCentre(cube.cell);
        low = {std::min(low.x, centre.x - h), std::min(low.y, centre.y - h), std::min(low.z, centre.z - h)};
        high = {std::max(high.x, centre.x + h), std::max(high.y, centre.y + h), std::max(high.z, centre.z + h)};
        for (std::size_t f = 0; f < Faces.size(); ++f) {
            const FaceFrame& face = Faces[f];
            if (!(cube.openFaces & (1u << f))) continue;
            const CubeCell beside = Neighbour(cube.cell, face);
            Chunk* holder = ChunkAt(beside);
            if (holder && holder->At(beside) >= 0) continue;
            // For the top face, up (0, 0, 1) and -normal (0, -1, 0) give right = (1, 0, 0). The
            // corners follow the order of the uv list: low left, low right, high left, high right.
            const Vector3 right = Vector3::Cross(face.up, -face.normal);
            const Vector3 middle = centre + face.normal * h;
            const int base = static_cast<int>(vertices.size());
            vertices.push_back(middle - right * h - face.up * h);
            vertices.push_back(middle + right * h - face.up * h);
            vertices.push_back(middle - right * h + face.up * h);
            vertices.push_back(middle + right * h + face.up * h);
            uv.insert(uv.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
            // Both triangles run clockwise in the uv square: (0, 0), (1, 1), (1, 0) and (0, 1),
            // (1, 1), (0, 0). Indices are sorted by direction while vertices stay grouped by cube,
            // which keeps a cube's values in one range.
            triangles[f].insert(triangles[f].end(), {base, base + 3, base + 1, base + 2, base + 3, base});
            ++cube.drawnFaces;
        }
        const std::size_t count = static_cast<std::size_t>(cube.drawnFaces) * VerticesPerFace;
        colors.insert(colors.end(), count, cube.color);
        baseColors.insert(baseColors.end(), count, cube.baseColor);
        highlighted.insert(highlighted.end(), count, cube.highlighted ? 1.0f : 0.0f);
        layers.insert(layers.end(), count, static_cast<float>(cube.layer));
    }
    chunk.faces = vertices.size() / VerticesPerFace;
    chunk.low = low;
    chunk.high = high;
    Mesh& mesh = *chunk.mesh;
    // Comes before the early return, so that a chunk whose last face went does not keep its old
    // geometry.
    mesh.Clear();
    chunk.facesTowards = {};
    if (vertices.empty()) return;
    mesh.SetVertices(std::move(vertices));
    mesh.SetUV(std::move(uv));
    mesh.SetSubMeshCount(static_cast<int>(Faces.size()));
    for (std::size_t f = 0; f < Faces.size(); ++f) {
        chunk.facesTowards[f] = triangles[f].size() / 6;
        mesh.SetTriangles(std::move(triangles[f]), static_cast<int>(f));
    }
    mesh.SetVertexColors(ColorId(), std::move(colors));
    mesh.SetVertexColors(BaseColorId(), std::move(baseColors));
    mesh.SetVertexNumbers(HighlightedId(), std::move(highlighted));
    mesh.SetVertexNumbers(TextureIndexId(), std::move(layers));
}

void CubeBatch::PrepareChunks()
{
    if (!m_anyDirty) return;
    m_anyDirty = false;
    for (auto& chunk : m_chunks)
        if (chunk->dirty) Rebuild(*chunk);
}

CubeBatch::DrawnStats CubeBatch::Stats()
{
    PrepareChunks();
    DrawnStats stats;
    for (const auto& chunk : m_chunks) {
        if (chunk->faces == 0) continue;
        ++stats.chunks;
        stats.faces += chunk->faces;
    }
    return stats;
}

void CubeBatch::AttachNumbers(Material& material)
{
    if (m_numbersGivenTo == &material) return;
    material.SetTextureArray("_Numbers", m_numbers);
    m_numbersGivenTo = &material;
}

namespace {
// The corners of a box in world space.
std::array<Vector3, 8> Corners(const Matrix4x4& toWorld, Vector3 low, Vector3 high)
{
    // Bits 0, 1 and 2 of i choose the high end on x, y and z: i = 5 is (high.x, low.y, high.z).
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[static_cast<std::size_t>(i)] = toWorld.MultiplyPoint3x4(
            {(i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z});
    return corners;
}

// True when every corner lies beyond one side of the clip volume.
bool OutsideView(const Matrix4x4& viewProjection, const std::array<Vector3, 8>& corners)
{
    // Counts the corners beyond each of the six sides, comparing with w instead of dividing by it,
    // so corners behind the camera need no special case. Corners beyond different sides do not add
    // up, so a box out of view may still be kept.
    int outside[6] = {};
    for (const Vector3& c : corners) {
        float clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = viewProjection.At(row, 0) * c.x + viewProjection.At(row, 1) * c.y +
                        viewProjection.At(row, 2) * c.z + viewProjection.At(row, 3);
        for (int axis = 0; axis < 3; ++axis) {
            outside[axis * 2] += clip[axis] < -clip[3];
            outside[axis * 2 + 1] += clip[axis] > clip[3];
        }
    }
    return std::any_of(std::begin(outside), std::end(outside), [](int count) { return count == 8; });
}

// Whether some face of the chunk with this world normal can face the camera.
bool MayFaceCamera(Vector3 normal, const std::array<Vector3, 8>& corners, const DrawView& view)
{
    constexpr float EdgeOn = 1e-5f;
    // Under a parallel projection the answer is the same for the whole chunk. The tolerance is
    // scaled by the normal's length because the object's scale is still in it.
    if (view.orthographic) return Vector3::Dot(normal, view.forward) < -EdgeOn * normal.Magnitude();
    // The faces lie inside the box and the dot product is linear, so if it is above 0 for some
    // face, it is above 0 at some corner. With normal +y and a box from y = 0 to 16, a camera at y
    // = 5 keeps the direction, and one at y = -1 drops it.
    return std::any_of(corners.begin(), corners.end(),
                       [&](Vector3 c) { return Vector3::Dot(normal, view.position - c) > 0.0f; });
}
}  // namespace

void CubeBatch::CollectDraws(DrawCollector& collector, const DrawView& view)
{
    const std::shared_ptr<Material>& material = sharedMaterial();
    if (!material) return;
    // Must come before the loop, which reads the face counts and boxes that Rebuild writes.
    PrepareChunks();
    AttachNumbers(*material);
    const Matrix4x4 objectToWorld = GetTransform().LocalToWorldMatrix();
    std::array<Vector3, 6> normals;
    for (std::size_t f = 0; f < Faces.size(); ++f) normals[f] = objectToWorld.MultiplyVector(Faces[f].normal);
    for (const auto& chunk : m_chunks) {
        if (chunk->faces == 0) continue;
        std::array<Vector3, 8> corners{};
        if (view.viewProjection) {
            corners = Corners(objectToWorld, chunk->low, chunk->high);
            if (OutsideView(*view.viewProjection, corners)) continue;
        }
        for (std::size_t f = 0; f < Faces.size(); ++f) {
            if (chunk->facesTowards[f] == 0) continue;
            if (view.viewProjection && !MayFaceCamera(normals[f], corners, view)) continue;
            collector.Add(*chunk->mesh, static_cast<int>(f), *material, objectToWorld, nullptr, sortingOrder(),
                          InstanceId());
        }
    }
}

std::optional<CubeBatch::Hit> CubeBatch::Raycast(const Ray& ray, float maxDistance) const
{
    if (!m_hasBounds || m_liveCubes == 0) return std::nullopt;
    const Matrix4x4 toWorld = GetTransform().LocalToWorldMatrix();
    const Matrix4x4 toLocal = toWorld.Inverse();
    // Grid space: cell c spans [c, c + 1) on each axis. A world distance t
    // along the ray is the same t here, as the direction is not renormalised.
    const Vector3 localOrigin = toLocal.MultiplyPoint3x4(ray.origin);
    const Vector3 localDirection = toLocal.MultiplyVector(ray.direction);
    // The added half moves cell 0 from [-0.5, 0.5) to [0, 1), so that floor gives the cell: its
    // centre maps to 0.5.
    const Vector3 origin = (localOrigin - m_cellZeroCentre) / m_cellSize + Vector3::One() * 0.5f;
    const Vector3 direction = localDirection / m_cellSize;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const int low[3] = {m_lowCell.x, m_lowCell.y, m_lowCell.z};
    const int high[3] = {m_highCell.x + 1, m_highCell.y + 1, m_highCell.z + 1};
    if (d[0] == 0.0f && d[1] == 0.0f && d[2] == 0.0f) return std::nullopt;

    // Where the ray enters and leaves the box of every cube.
    float enter = 0.0f, leave = maxDistance;
    int enterAxis = -1;
    for (int a = 0; a < 3; ++a) {
        // The ray runs parallel to these two planes; dividing by 0 would give infinities or NaN,
        // so the origin itself must lie between them.
        if (d[a] == 0.0f) {
            if (o[a] < static_cast<float>(low[a]) || o[a] >= static_cast<float>(high[a])) return std::nullopt;
            continue;
        }
        float t0 = (static_cast<float>(low[a]) - o[a]) / d[a];
        float t1 = (static_cast<float>(high[a]) - o[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            enterAxis = a;
        }
        leave = std::min(leave, t1);
    }
    // Also ends the search when the box lies behind the ray, where leave is negative, or begins
    // beyond maxDistance.
    if (enter > leave) return std::nullopt;

    // next holds the t of the coming cell boundary on each axis, delta the t between two
    // boundaries. From 0.25 in cell 0, moving 0.5 per unit of t, next is (1 - 0.25) / 0.5 = 1.5
    // and delta is 2, so the crossings come at 1.5, 3.5 and so on.
    int cell[3], step[3];
    float next[3], delta[3];
    for (int a = 0; a < 3; ++a) {
        const float p = o[a] + d[a] * enter;
        // Rounding can put p just outside the box, and the high end belongs to no cell: with high
        // = 4, a ray entering downwards must start in cell 3. The axis of entry is therefore set
        // outright on the next line.
        cell[a] = std::clamp(static_cast<int>(std::floor(p)), low[a], high[a] - 1);
        if (a == enterAxis) cell[a] = d[a] > 0.0f ? low[a] : high[a] - 1;
        step[a] = d[a] > 0.0f ? 1 : (d[a] < 0.0f ? -1 : 0);
        if (step[a] == 0) {
            // Infinity keeps an axis without movement from being chosen while another one still
            // moves.
            next[a] = delta[a] = std::numeric_limits<float>::infinity();
            continue;
        }
        const float boundary = static_cast<float>(step[a] > 0 ? cell[a] + 1 : cell[a]);
        next[a] = (boundary - o[a]) / d[a];
        delta[a] = std::fabs(1.0f / d[a]);
    }
    // A ray that starts inside a cube does not hit that one.
    const bool startsInside = enterAxis < 0;
    float t = enter;
    int axis = enterAxis;
    bool first = true;
    while (t <= leave) {
        const int id = CubeAt({cell[0], cell[1], cell[2]});
        if (id >= 0 && !(first && startsInside)) {
            Vector3 localNormal{};
            if (axis >= 0) {
                float* n = axis == 0 ? &localNormal.x : (axis == 1 ? &localNormal.y : &localNormal.z);
                *n = step[axis] > 0 ? -1.0f : 1.0f;
            }
            Hit hit;
            hit.cube = id;
            hit.cell = {cell[0], cell[1], cell[2]};
            hit.distance = t;
            hit.point = ray.origin + ray.direction * t;
            hit.normal = toWorld.MultiplyVector(localNormal).Normalized();
            return hit;
        }
        first = false;
        // The axis with the nearest boundary steps. On a tie the later axis goes first and the
        // other follows at the same t, so the walk moves one axis at a time instead of jumping
        // diagonally.
        axis = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
        t = next[axis];
        cell[axis] += step[axis];
        if (cell[axis] < low[axis] || cell[axis] >= high[axis]) break;
        next[axis] += delta[axis];
    }
    return std::nullopt;
}

std::optional<CubeBatch::Hit> CubeBatch::RaycastFromCamera(const Camera& camera, Vector2 screenPoint) const
{
    const PixelRect viewport = camera.pixelRect();
    // The low edges count as inside and the high ones do not: with x = 0 and width = 100, 99.5 is
    // in and 100 is out.
    if (viewport.IsEmpty() || screenPoint.x < static_cast<float>(viewport.x) ||
        screenPoint.y < static_cast<float>(viewport.y) ||
        screenPoint.x >= static_cast<float>(viewport.x + viewport.width) ||
        screenPoint.y >= static_cast<float>(viewport.y + viewport.height))
        return std::nullopt;
    return Raycast(camera.ScreenPointToRay(screenPoint));
}
