/*
 * Turns a mesh held in main memory into GL buffers on demand and leaves its vertex array bound for
 * drawing. Prepare is the way in: it finds or makes the GL object in the mesh's slot, compares
 * version numbers, and runs Upload for geometry or UploadValues for the per-vertex shader values
 * only where a number has moved. Upload records the attribute layout in the vertex array, so a
 * later call with nothing changed just binds it. The shader values get no attribute pointers here;
 * FindValues gives their place in the buffer.
 */
#include "engine/render/gl/GlMesh.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/GlProgram.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <string>

namespace {
// position 3 floats, uv 2 floats, colour 4 bytes, normal 3 floats
constexpr std::size_t VertexBytes = 12 + 8 + 4 + 12;

void Upload(GlMesh& gl, const Mesh& mesh)
{
    const auto& vertices = mesh.vertices();
    const auto& uv = mesh.uv();
    const auto& colors = mesh.colors32();
    const auto& normals = mesh.normals();
    gl.hasUv = !uv.empty();
    gl.hasColors = !colors.empty();
    gl.hasNormals = !normals.empty();

    // The vector starts zeroed, so a list the mesh lacks leaves its bytes at 0 and the stride
    // stays 36. Vertex 2 starts at byte 72 and its colour at 92. A list that is present must have
    // an entry for each vertex, since the copies below check no bounds.
    std::vector<unsigned char> bytes(vertices.size() * VertexBytes);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        unsigned char* v = bytes.data() + i * VertexBytes;
        std::memcpy(v, &vertices[i], 12);
        if (gl.hasUv) std::memcpy(v + 12, &uv[i], 8);
        if (gl.hasColors) std::memcpy(v + 20, &colors[i], 4);
        if (gl.hasNormals) std::memcpy(v + 24, &normals[i], 12);
    }

    // With 65535 vertices the highest index is 65534, which fits 16 bits; one vertex more switches
    // the whole buffer to 32 bits.
    gl.wideIndices = vertices.size() > 65535;
    const std::size_t indexBytes = gl.wideIndices ? 4 : 2;
    std::vector<unsigned char> indices(mesh.IndexCount() * indexBytes);
    gl.subMeshFirst.clear();
    gl.subMeshCount.clear();
    std::size_t at = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& triangles = mesh.GetTriangles(s);
        // Counted in indices, not bytes: sub-meshes of 6 and 3 indices start at 0 and 6, and the
        // second lies at byte 12 when narrow or 24 when wide.
        gl.subMeshFirst.push_back(at);
        gl.subMeshCount.push_back(triangles.size());
        for (int index : triangles) {
            if (gl.wideIndices) {
                const auto wide = static_cast<std::uint32_t>(index);
                std::memcpy(indices.data() + at * 4, &wide, 4);
            } else {
                const auto narrow = static_cast<std::uint16_t>(index);
                std::memcpy(indices.data() + at * 2, &narrow, 2);
            }
            ++at;
        }
    }

    // Bound before the rest because the index buffer binding and the attribute pointers are stored
    // in whichever vertex array is bound at the time.
    glBindVertexArray(gl.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size()), indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(VertexBytes);
    glEnableVertexAttribArray(GlProgram::PositionSlot);
    glVertexAttribPointer(GlProgram::PositionSlot, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    // A list the mesh lacks reads the constant the backend sets for it.
    auto attribute = [&](unsigned slot, bool present, GLint size, GLenum type, GLboolean normalise, std::size_t offset) {
        // The vertex array remembers what an earlier upload enabled, so a list the mesh has since
        // lost must be switched off explicitly.
        if (!present) {
            glDisableVertexAttribArray(slot);
            return;
        }
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, type, normalise, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(GlProgram::UvSlot, gl.hasUv, 2, GL_FLOAT, GL_FALSE, 12);
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    attribute(GlProgram::ColorSlot, gl.hasColors, 4, GL_UNSIGNED_BYTE, GL_TRUE, 20);
    attribute(GlProgram::NormalSlot, gl.hasNormals, 3, GL_FLOAT, GL_FALSE, 24);
}

// Packs the lists end to end without padding: for 100 vertices, a colour list takes bytes 0 to 399
// and a float list after it starts at 400. The first pass fixes the offsets and the total, the
// second copies, relying on both lists having the same order.
void UploadValues(GlMesh& gl, const Mesh& mesh)
{
    gl.valueLists.clear();
    std::size_t bytes = 0;
    for (const Mesh::VertexValues& v : mesh.vertexValues()) {
        gl.valueLists.push_back({v.propertyId, v.isColor, bytes});
        bytes += v.isColor ? v.colors.size() * sizeof(Color32) : v.numbers.size() * sizeof(float);
    }
    // The attribute pointers keep the buffer they were set with, so this binding leaves the
    // geometry's layout alone.
    glBindBuffer(GL_ARRAY_BUFFER, gl.valuesBuffer);
    if (bytes == 0) return;
    std::vector<unsigned char> data(bytes);
    for (std::size_t i = 0; i < gl.valueLists.size(); ++i) {
        const Mesh::VertexValues& v = mesh.vertexValues()[i];
        if (v.isColor)
            std::memcpy(data.data() + gl.valueLists[i].offset, v.colors.data(), v.colors.size() * sizeof(Color32));
        else
            std::memcpy(data.data() + gl.valueLists[i].offset, v.numbers.data(), v.numbers.size() * sizeof(float));
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data.data(), GL_DYNAMIC_DRAW);
}
}  // namespace

GlMesh::~GlMesh()
{
    if (context.expired()) return;   // the names died with their context
    glDeleteVertexArrays(1, &vertexArray);
    const GLuint buffers[] = {vertexBuffer, indexBuffer, valuesBuffer};
    glDeleteBuffers(3, buffers);
}

const GlMesh::ValueList* GlMesh::FindValues(int propertyId) const
{
    for (const ValueList& list : valueLists)
        if (list.propertyId == propertyId) return &list;
    return nullptr;
}

const GlMesh* GlMesh::Prepare(const Mesh& mesh, const GlContextLife& life)
{
    GlMesh* gl = SlotObject<GlMesh>(mesh.GpuData(), life);
    if (!gl) {
        auto made = std::make_shared<GlMesh>();
        gl = made.get();
        gl->context = life;
        glGenVertexArrays(1, &gl->vertexArray);
        glGenBuffers(1, &gl->vertexBuffer);
        glGenBuffers(1, &gl->indexBuffer);
        glGenBuffers(1, &gl->valuesBuffer);
        // The slot now owns the object; gl, and the pointer returned to the caller, are only
        // borrowed from it.
        mesh.SetGpuData(std::move(made));
        gl->version = 0;
    }
    if (gl->version != mesh.Version()) {
        // Noted before the check, so a mesh with a problem is not examined and logged again until
        // its version moves.
        gl->version = mesh.Version();
        // Makes the comparison further down differ for any nonzero values version, so new geometry
        // sends the values again too.
        gl->valuesVersion = 0;
        if (auto problem = mesh.Problem()) {
            gl->drawable = false;
            Log::Error("render: mesh \"" + mesh.name + "\": " + *problem + "; it is not drawn");
        } else {
            gl->drawable = !mesh.vertices().empty() && mesh.IndexCount() > 0;
            if (gl->drawable) Upload(*gl, mesh);
        }
    }
    if (!gl->drawable) return nullptr;
    glBindVertexArray(gl->vertexArray);
    if (gl->valuesVersion != mesh.ValuesVersion()) {
        gl->valuesVersion = mesh.ValuesVersion();
        UploadValues(*gl, mesh);
    }
    return gl;
}
