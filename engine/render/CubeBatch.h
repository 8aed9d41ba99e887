#pragma once
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderComponent.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class Camera;
class Mesh;
class Texture2D;
class TextureArray;

// A whole cell of a cube batch's grid.
struct CubeCell {
    int x = 0, y = 0, z = 0;
    friend bool operator==(CubeCell, CubeCell) = default;
};

// The faces of a cube, in the order the voxel builder lists its neighbours.
namespace CubeFaces {
constexpr std::uint8_t YPlus = 1, YMinus = 2, ZMinus = 4, ZPlus = 8, XMinus = 16, XPlus = 32;
constexpr std::uint8_t All = 63;
}  // namespace CubeFaces

// How one cube looks: the values of "Custom/3DColour" that differ from cube
// to cube. A cube with a number picture shows "_BaseColor" tinted by the
// colour of "_Color" (white, or the wrong-tap flash) with the number over it
// at the alpha of "_Color" (the zoom fade); a cube without one shows
// "_BaseColor" exactly (a coloured cube sets it to its own colour).
// "_Highlighted" frames the faces of a numbered cube.
struct CubeLook {
    Color color = Color::white;          // "_Color"
    Color baseColor = Color::white;      // "_BaseColor"
    bool highlighted = false;            // "_Highlighted"
    std::shared_ptr<Texture2D> number;   // the main texture, or none
};

// Draws many unit cubes on an integer grid: the cubes of each chunk of
// ChunkCells^3 cells are merged into one mesh of the faces nobody can see
// past, so 50 000 cubes cost a few dozen draws of their outer faces only.
// Each cube's look rides on its own vertices: changing one cube rewrites only
// the values of its chunk's mesh, never the geometry and never another
// chunk; adding or removing a cube rebuilds the chunks it touches.
//
// The callers' per-cube objects stay the truth and tell the batch their
// state; the batch keeps only what it draws (colours at 8 bits a channel).
// Cubes are known by ids from AddCube, valid until RemoveCube; ids are not
// reused. The grid lies in this object's space, so moving, turning or
// scaling the object moves every cube at no cost.
class CubeBatch final : public RenderComponent {
public:
    static constexpr int ChunkCells = 16;

    // Draws with "Custom/3DColour" until another material is set; the batch
    // hands its number pictures to whatever material it draws with, as the
    // texture array "_Numbers".
    CubeBatch();
    ~CubeBatch() override;

    // Where the centre of cell (0, 0, 0) lies in this object's space, and the
    // edge of a cell. Changing it rebuilds every chunk: set it first.
    void SetGrid(Vector3 cellZeroCentre, float cellSize = 1.0f);
    Vector3 CellCentre(CubeCell cell) const;

    // A cube in a free cell; -1 (logged) when the cell holds one already.
    // A face is drawn when it is in openFaces and no cube of this batch
    // fills the cell beside it, so openFaces leaves out the faces that lie
    // against something the batch does not hold (a hidden voxel); the
    // default lets the batch work every face out from its own cubes.
    int AddCube(CubeCell cell, const CubeLook& look, std::uint8_t openFaces = CubeFaces::All);
    // The cube goes; its neighbours' faces towards its cell open.
    void RemoveCube(int id);
    bool HasCube(int id) const;
    int CubeAt(CubeCell cell) const;   // -1 when the cell is empty
    std::optional<CubeCell> CellOf(int id) const;
    std::size_t CubeCount() const { return m_liveCubes; }

    // A change of look rewrites the cube's values in its chunk and nothing
    // else; ids that are not live are ignored.
    void SetLook(int id, const CubeLook& look);
    void SetColor(int id, Color color);
    void SetBaseColor(int id, Color color);
    void SetHighlighted(int id, bool highlighted);
    void SetNumber(int id, std::shared_ptr<Texture2D> number);
    // The look as drawn; none for an id that is not live.
    std::optional<CubeLook> Look(int id) const;

    struct Hit {
        int cube = -1;
        CubeCell cell;
        Vector3 point;           // world space, on the face the ray entered by
        Vector3 normal;          // of that face, world space
        float distance = 0.0f;   // from the ray's origin, world units
    };
    // The first cube a world ray meets within maxDistance, walking the grid
    // cell by cell (the cost grows with the cells crossed, not the cubes).
    // A ray that starts inside a cube does not hit that cube.
    std::optional<Hit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity()) const;
    // The ray from the camera through a screen point (pixels from the
    // bottom-left of its target), mapped through the camera's viewport; a
    // point outside the viewport hits nothing.
    std::optional<Hit> RaycastFromCamera(const Camera& camera, Vector2 screenPoint) const;

    // What the next frame draws (rebuilding chunks that changed first).
    struct DrawnStats {
        std::size_t chunks = 0;   // meshes with at least one face
        std::size_t faces = 0;
    };
    DrawnStats Stats();

    void CollectDraws(DrawCollector& collector, const DrawView& view) override;

private:
    struct Cube {
        CubeCell cell;
        bool live = false;
        std::uint8_t openFaces = CubeFaces::All;
        std::uint8_t drawnFaces = 0;       // faces in the chunk's mesh
        Color32 color{255, 255, 255, 255};
        Color32 baseColor{255, 255, 255, 255};
        bool highlighted = false;
        int layer = -1;                    // in the number array; -1: no number
        std::uint32_t firstVertex = 0;     // of its faces in the chunk's mesh
        std::uint32_t chunk = 0;           // index in m_chunks
    };
    struct Chunk;

    Chunk* ChunkAt(CubeCell cell) const;
    Chunk& ChunkFor(CubeCell cell);
    void MarkAround(CubeCell cell);
    void Rebuild(Chunk& chunk);
    void RewriteValues(const Cube& cube);
    int LayerOf(const std::shared_ptr<Texture2D>& number);
    void PrepareChunks();
    void AttachNumbers(Material& material);

    Vector3 m_cellZeroCentre{};
    float m_cellSize = 1.0f;
    std::vector<Cube> m_cubes;
    std::size_t m_liveCubes = 0;
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    std::unordered_map<std::uint64_t, std::uint32_t> m_chunkIndex;
    bool m_anyDirty = false;
    CubeCell m_lowCell{}, m_highCell{};   // the cells any cube ever filled
    bool m_hasBounds = false;

    std::shared_ptr<TextureArray> m_numbers;
    std::unordered_map<const Texture2D*, int> m_layers;
    std::vector<std::shared_ptr<Texture2D>> m_refused;   // kept so their addresses stay theirs
    const Material* m_numbersGivenTo = nullptr;
};
