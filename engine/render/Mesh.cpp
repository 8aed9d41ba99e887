/*
 * Holds a mesh as separate arrays for positions, uv, colours, normals, extra values per shader
 * property and one index list per sub-mesh. The setters replace an array without comparing
 * lengths, so arrays can be set in any order and may disagree in between; Problem() checks the
 * whole. Geometry edits call Changed(), while edits of property values raise only m_valuesVersion,
 * and Clear() does both. The quad and cube builders go through the same setters.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

void Mesh::SetVertices(std::vector<Vector3> vertices)
{
    m_vertices = std::move(vertices);
    // The bounds are worked out from the positions here, so they follow each replacement without a
    // call from outside.
    RecalculateBounds();
    Changed();
}

void Mesh::SetUV(std::vector<Vector2> uv)
{
    m_uv = std::move(uv);
    Changed();
}

void Mesh::SetColors(std::span<const Color> colors)
{
    m_colors.clear();
    m_colors.reserve(colors.size());
    for (const Color& c : colors) m_colors.push_back(c.ToColor32());
    Changed();
}

void Mesh::SetColors32(std::vector<Color32> colors)
{
    m_colors = std::move(colors);
    Changed();
}

void Mesh::SetNormals(std::vector<Vector3> normals)
{
    m_normals = std::move(normals);
    Changed();
}

Mesh::VertexValues* Mesh::FindValues(int propertyId)
{
    for (VertexValues& v : m_values)
        if (v.propertyId == propertyId) return &v;
    return nullptr;
}

const Mesh::VertexValues* Mesh::FindVertexValues(int propertyId) const
{
    for (const VertexValues& v : m_values)
        if (v.propertyId == propertyId) return &v;
    return nullptr;
}

// The reference leads into m_values, so it holds only until another property is added or the mesh
// is cleared.
Mesh::VertexValues& Mesh::ValuesOf(int propertyId)
{
    if (VertexValues* found = FindValues(propertyId)) return *found;
    VertexValues& made = m_values.emplace_back();
    made.propertyId = propertyId;
    return made;
}

void Mesh::SetVertexColors(int propertyId, std::vector<Color32> values)
{
    VertexValues& v = ValuesOf(propertyId);
    v.isColor = true;
    v.colors = std::move(values);
    // A property holds either colours or numbers. Setting one kind empties the other, and isColor
    // tells readers which array counts.
    v.numbers.clear();
    ++m_valuesVersion;
}

void Mesh::SetVertexNumbers(int propertyId, std::vector<float> values)
{
    VertexValues& v = ValuesOf(propertyId);
    v.isColor = false;
    v.numbers = std::move(values);
    v.colors.clear();
    ++m_valuesVersion;
}

// Overwrites part of an array that SetVertexColors() made, and never grows it. A property that is
// absent, holds numbers or is too short gives false and stays untouched.
bool Mesh::WriteVertexColors(int propertyId, std::size_t first, std::span<const Color32> values)
{
    VertexValues* v = FindValues(propertyId);
    // Testing first before subtracting keeps the unsigned difference from wrapping. With 10
    // colours and first at 8, two values fit and three are refused.
    if (!v || !v->isColor || first > v->colors.size() || values.size() > v->colors.size() - first) return false;
    std::copy(values.begin(), values.end(), v->colors.begin() + static_cast<std::ptrdiff_t>(first));
    ++m_valuesVersion;
    return true;
}

bool Mesh::WriteVertexNumbers(int propertyId, std::size_t first, std::span<const float> values)
{
    VertexValues* v = FindValues(propertyId);
    if (!v || v->isColor || first > v->numbers.size() || values.size() > v->numbers.size() - first) return false;
    std::copy(values.begin(), values.end(), v->numbers.begin() + static_cast<std::ptrdiff_t>(first));
    ++m_valuesVersion;
    return true;
}

void Mesh::SetSubMeshCount(int count)
{
    // At least one sub-mesh remains, whatever the count. Shrinking drops the index lists at the
    // end; growing adds empty ones.
    m_subMeshes.resize(static_cast<std::size_t>(std::max(1, count)));
    Changed();
}

void Mesh::SetTriangles(std::vector<int> triangles, int subMesh)
{
    if (subMesh < 0) subMesh = 0;
    // Naming a sub-mesh past the end creates the ones before it as well: setting 3 on a mesh with
    // one makes four, with 1 and 2 empty.
    if (static_cast<std::size_t>(subMesh) >= m_subMeshes.size()) m_subMeshes.resize(static_cast<std::size_t>(subMesh) + 1);
    m_subMeshes[static_cast<std::size_t>(subMesh)] = std::move(triangles);
    Changed();
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const
{
    // The method returns a reference, so the answer for a sub-mesh that does not exist must be a
    // list that outlives the call.
    static const std::vector<int> none;
    if (subMesh < 0 || static_cast<std::size_t>(subMesh) >= m_subMeshes.size()) return none;
    return m_subMeshes[static_cast<std::size_t>(subMesh)];
}

std::size_t Mesh::IndexCount() const
{
    std::size_t count = 0;
    for (const auto& triangles : m_subMeshes) count += triangles.size();
    return count;
}

void Mesh::RecalculateBounds()
{
    if (m_vertices.empty()) {
        m_bounds = {};
        return;
    }
    // Starting from a real vertex, not from zero, keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 lo = m_vertices.front(), hi = m_vertices.front();
    for (const Vector3& v : m_vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // Stored as the centre and half the size: x from -1 to 3 gives centre 1 and half size 2.
    m_bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::RecalculateNormals()
{
    // The loop below indexes m_vertices unchecked and relies on this test for indices in range.
    // Normals already present must match the vertex count or be empty, or nothing is computed.
    if (Problem()) return;   // Problem() names the fault when the mesh is drawn
    std::vector<Vector3> sums(m_vertices.size());
    for (const auto& triangles : m_subMeshes) {
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const auto a = static_cast<std::size_t>(triangles[i]);
            const auto b = static_cast<std::size_t>(triangles[i + 1]);
            const auto c = static_cast<std::size_t>(triangles[i + 2]);
            // Clockwise fronts in a left-handed world: (b - a) x (c - a) points out of the front.
            const Vector3 n = Vector3::Cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
            // The cross product is left at its full length, twice the triangle's area, so larger
            // triangles pull a shared vertex's normal further their way. Corners that need a hard
            // edge must have separate vertices.
            sums[a] += n;
            sums[b] += n;
            sums[c] += n;
        }
    }
    for (Vector3& n : sums) n = n.Normalized();
    m_normals = std::move(sums);
    Changed();
}

void Mesh::Clear()
{
    m_vertices.clear();
    m_uv.clear();
    m_colors.clear();
    m_normals.clear();
    // Leaves one empty sub-mesh, the same minimum that SetSubMeshCount() keeps.
    m_subMeshes.assign(1, {});
    m_values.clear();
    m_bounds = {};
    Changed();
    ++m_valuesVersion;
}

// Returns the first fault found, or nothing when the mesh is consistent. Empty uv, colours and
// normals are allowed, but a property in m_values must have one entry for every vertex.
std::optional<std::string> Mesh::Problem() const
{
    const std::size_t n = m_vertices.size();
    auto mismatch = [n](const char* what, std::size_t count) {
        return std::string(what) + " has " + std::to_string(count) + " entries for " + std::to_string(n) + " vertices";
    };
    if (!m_uv.empty() && m_uv.size() != n) return mismatch("uv", m_uv.size());
    if (!m_colors.empty() && m_colors.size() != n) return mismatch("colors", m_colors.size());
    if (!m_normals.empty() && m_normals.size() != n) return mismatch("normals", m_normals.size());
    for (const VertexValues& v : m_values) {
        const std::size_t count = v.isColor ? v.colors.size() : v.numbers.size();
        if (count != n) return mismatch("the values of a shader property", count);
    }
    for (std::size_t s = 0; s < m_subMeshes.size(); ++s) {
        const auto& triangles = m_subMeshes[s];
        if (triangles.size() % 3 != 0)
            return "sub-mesh " + std::to_string(s) + " has " + std::to_string(triangles.size()) +
                   " indices, not a multiple of three";
        for (int index : triangles)
            if (index < 0 || static_cast<std::size_t>(index) >= n)
                return "sub-mesh " + std::to_string(s) + " uses vertex " + std::to_string(index) + " of " +
                       std::to_string(n);
    }
    return std::nullopt;
}

std::shared_ptr<Mesh> Mesh::CreateQuad(float halfSize)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Quad";
    const float h = halfSize;
    mesh->SetVertices({{-h, -h, 0}, {h, -h, 0}, {-h, h, 0}, {h, h, 0}});
    mesh->SetUV({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    // Corners run left bottom, right bottom, left top, right top. Both triangles share the
    // diagonal from 0 to 3 and wind clockwise seen from -z, which agrees with the normals above.
    mesh->SetTriangles({0, 3, 1, 2, 3, 0});
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateCube(float edge)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cube";
    const float h = edge * 0.5f;
    // Each face as its outward normal and the up direction of someone
    // looking at it from outside; right = up x (looking direction).
    const Vector3 faces[6][2] = {{{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
                                 {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}}};
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    for (const auto& face : faces) {
        const Vector3 n = face[0], up = face[1];
        // For the first face, up (0, 1, 0) crossed with the looking direction (0, 0, 1) gives
        // right (1, 0, 0).
        const Vector3 right = Vector3::Cross(up, -n);
        // Faces do not share corners, since each needs its own normal and uv. That makes 24
        // vertices and 36 indices, and the fourth face starts at vertex 12.
        const int base = static_cast<int>(vertices.size());
        const Vector3 centre = n * h;
        vertices.push_back(centre - right * h - up * h);   // left, bottom
        vertices.push_back(centre + right * h - up * h);   // right, bottom
        vertices.push_back(centre - right * h + up * h);   // left, top
        vertices.push_back(centre + right * h + up * h);   // right, top
        uv.insert(uv.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        normals.insert(normals.end(), 4, n);
        triangles.insert(triangles.end(), {base, base + 3, base + 1, base + 2, base + 3, base});
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetUV(std::move(uv));
    mesh->SetNormals(std::move(normals));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}
