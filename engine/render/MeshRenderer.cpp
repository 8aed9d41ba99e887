/*
 * Turns a mesh into one draw per sub-mesh, all with the object's current world matrix, and hands
 * them to the collector. A sub-mesh whose material slot is null is skipped.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <algorithm>

void MeshRenderer::CollectDraws(DrawCollector& collector, const DrawView& /*view*/)
{
    // The empty list must stop here: size() - 1 below would wrap around.
    if (!m_mesh || sharedMaterials().empty()) return;
    const Matrix4x4 objectToWorld = GetTransform().LocalToWorldMatrix();
    const auto& materials = sharedMaterials();
    const int subMeshes = m_mesh->subMeshCount();
    for (int i = 0; i < subMeshes; ++i) {
        const auto& material = materials[std::min(static_cast<std::size_t>(i), materials.size() - 1)];
        if (!material) continue;
        collector.Add(*m_mesh, i, *material, objectToWorld, BlockOrNone(), sortingOrder(), InstanceId());
    }
}
