#pragma once
#include "engine/core/Math.h"
#include "engine/render/Color.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class GpuResource;

// An axis-aligned box: the extent of a mesh in its own space.
struct Bounds {
    Vector3 center{};
    Vector3 extents{};   // half the size on each axis

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    friend bool operator==(Bounds, Bounds) = default;
};

// Triangles over vertices with optional uv, colours and normals, in the
// object's own space. Every attribute list is either empty or as long as the
// vertex list. Triangles run clockwise as seen from their front (the side that
// culling keeps). Meshes are shared as std::shared_ptr<Mesh>; every change
// bumps Version(), and the GPU backend uploads the mesh again the next time it
// is drawn.
//
// Nothing here refuses input: a mesh whose lists disagree is drawn as nothing,
// with one logged error (see Problem()).
class Mesh {
public:
    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    const std::vector<Vector3>& vertices() const { return m_vertices; }
    const std::vector<Vector2>& uv() const { return m_uv; }
    const std::vector<Color32>& colors32() const { return m_colors; }
    const std::vector<Vector3>& normals() const { return m_normals; }
    void SetVertices(std::vector<Vector3> vertices);
    void SetUV(std::vector<Vector2> uv);
    void SetColors(std::span<const Color> colors);
    void SetColors32(std::vector<Color32> colors);
    void SetNormals(std::vector<Vector3> normals);

    // Values a shader takes per instance (its "#pragma instanced" names) given
    // per vertex instead, so a mesh merged from many objects keeps each one's
    // values on its own vertices and still draws in one call. Colours go as
    // four bytes read as 0..1, numbers as one float. Each list is as long as
    // the vertex list. They are kept apart from the geometry: changing them
    // bumps only ValuesVersion(), and the GPU side uploads the values alone.
    struct VertexValues {
        int propertyId = 0;
        bool isColor = true;
        std::vector<Color32> colors;   // a colour property, or
        std::vector<float> numbers;    // a float property
    };
    void SetVertexColors(int propertyId, std::vector<Color32> values);
    void SetVertexNumbers(int propertyId, std::vector<float> values);
    // Rewrites a run of an existing list from vertex first on; false (and
    // nothing written) when the list is missing or the run does not fit.
    bool WriteVertexColors(int propertyId, std::size_t first, std::span<const Color32> values);
    bool WriteVertexNumbers(int propertyId, std::size_t first, std::span<const float> values);
    const std::vector<VertexValues>& vertexValues() const { return m_values; }
    const VertexValues* FindVertexValues(int propertyId) const;

    // Sub-meshes take one material each (a renderer's materials in order).
    int subMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
    void SetSubMeshCount(int count);
    // Three indices a triangle; the sub-mesh list grows to take subMesh.
    void SetTriangles(std::vector<int> triangles, int subMesh = 0);
    const std::vector<int>& GetTriangles(int subMesh = 0) const;
    std::size_t IndexCount() const;   // over all sub-meshes

    void RecalculateBounds();
    void RecalculateNormals();   // smooth: each vertex takes the mean of its triangles' normals
    Bounds bounds() const { return m_bounds; }
    void Clear();                // no vertices and no triangles; the mesh draws nothing

    // What makes the mesh undrawable, if anything: lists of different
    // lengths, an index out of range, a triangle list not a multiple of three.
    std::optional<std::string> Problem() const;

    std::uint64_t Version() const { return m_version; }
    std::uint64_t ValuesVersion() const { return m_valuesVersion; }
    const std::shared_ptr<GpuResource>& GpuData() const { return m_gpuData; }
    void SetGpuData(std::shared_ptr<GpuResource> data) const { m_gpuData = std::move(data); }

    // The quad of the 2D layers: -halfSize..halfSize in x and y at z 0, uv 0..1,
    // vertices (left, bottom), (right, bottom), (left, top), (right, top) and
    // triangles (0, 3, 1), (2, 3, 0): its front faces a camera looking along +z.
    static std::shared_ptr<Mesh> CreateQuad(float halfSize = 1.0f);
    // A cube of the given edge centred on the origin: 24 vertices (four a face,
    // so each face has its own normal and uv 0..1), fronts facing out.
    static std::shared_ptr<Mesh> CreateCube(float edge = 1.0f);

private:
    void Changed() { ++m_version; }
    VertexValues& ValuesOf(int propertyId);
    VertexValues* FindValues(int propertyId);

    std::vector<Vector3> m_vertices;
    std::vector<Vector2> m_uv;
    std::vector<Color32> m_colors;
    std::vector<Vector3> m_normals;
    std::vector<VertexValues> m_values;
    std::vector<std::vector<int>> m_subMeshes{std::vector<int>{}};
    Bounds m_bounds{};
    std::uint64_t m_version = 1;
    std::uint64_t m_valuesVersion = 1;
    mutable std::shared_ptr<GpuResource> m_gpuData;   // the backend's copy; changes nothing a caller sees
};
