#pragma once
#include "engine/render/gl/GlContextLife.h"

#include <cstdint>
#include <vector>

class Mesh;

// The GPU side of a Mesh, kept in its GPU slot: one interleaved vertex
// buffer, one index buffer with the sub-meshes one after another, and the
// vertex array that binds them; the mesh's per-vertex shader values, list
// after list, in a buffer of their own that is uploaded alone when only they
// changed.
struct GlMesh final : GlResource {
    ~GlMesh() override;
    unsigned vertexArray = 0, vertexBuffer = 0, indexBuffer = 0, valuesBuffer = 0;
    std::uint64_t version = 0, valuesVersion = 0;
    struct ValueList {
        int propertyId = 0;
        bool isColor = true;     // four normalised bytes; else one float
        std::size_t offset = 0;  // in valuesBuffer
    };
    std::vector<ValueList> valueLists;
    const ValueList* FindValues(int propertyId) const;
    bool drawable = false;        // false: the mesh's lists disagree (logged once per version)
    bool hasUv = false, hasColors = false, hasNormals = false;
    bool wideIndices = false;     // 32-bit indices
    std::vector<std::size_t> subMeshFirst, subMeshCount;

    // Uploads the mesh when it is missing, from another context, or older
    // than the mesh, and binds its vertex array. None when there is nothing to draw.
    static const GlMesh* Prepare(const Mesh& mesh, const GlContextLife& life);
};
