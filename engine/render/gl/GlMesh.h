#pragma once
#include "engine/render/gl/GlContextLife.h"

#include <cstdint>
#include <vector>

class Mesh;

// The GPU side of a Mesh, kept in its GPU slot: one interleaved vertex
// buffer, one index buffer with the sub-meshes one after another, and the
// vertex array that binds them.
struct GlMesh final : GlResource {
    ~GlMesh() override;
    unsigned vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    std::uint64_t version = 0;
    bool drawable = false;        // false: the mesh's lists disagree (logged once per version)
    bool hasUv = false, hasColors = false, hasNormals = false;
    bool wideIndices = false;     // 32-bit indices
    std::vector<std::size_t> subMeshFirst, subMeshCount;

    // Uploads the mesh when it is missing, from another context, or older
    // than the mesh, and binds its vertex array. None when there is nothing to draw.
    static const GlMesh* Prepare(const Mesh& mesh, const GlContextLife& life);
};
