#pragma once
#include "engine/core/SceneChanges.h"
#include "engine/render/RenderComponent.h"

#include <memory>

class Mesh;

// Draws a mesh at its object's transform, sub-mesh i with material i (the
// last material for sub-meshes beyond the list). Objects sharing a mesh and
// alike materials draw together in one instanced call.
class MeshRenderer : public RenderComponent {
public:
    const std::shared_ptr<Mesh>& mesh() const { return m_mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh)
    {
        m_mesh = std::move(mesh);
        SceneChanges::Note();
    }

    void CollectDraws(DrawCollector& collector, const DrawView& view) override;
    bool DrawsUntilChanged() const override { return true; }

private:
    std::shared_ptr<Mesh> m_mesh;
};
