#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Material;
class Mesh;

// Where the camera being drawn stands, for components whose geometry depends
// on it (particles face the camera) or that leave out what it cannot see
// (the cube batch's chunks outside the view and faces turned away).
struct DrawView {
    Vector3 position{};
    Vector3 forward{0.0f, 0.0f, 1.0f};
    Vector3 right{1.0f, 0.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    bool orthographic = false;
    // World to clip space; none when no camera is known, and then nothing is left out.
    std::optional<Matrix4x4> viewProjection;
};

// Receives what a component wants drawn in one camera's pass.
class DrawCollector {
public:
    virtual ~DrawCollector() = default;
    virtual void Add(const Mesh& mesh, int subMesh, const Material& material, const Matrix4x4& objectToWorld,
                     const MaterialPropertyBlock* properties, int sortingOrder, std::uint64_t creationOrder) = 0;
};

// The part every drawn component shares: its materials (one per sub-mesh),
// a property block of per-object values and a sorting order for 2D layers
// that share a depth. Enabled components on active objects are known to the
// renderer without a search of the scene.
class RenderComponent : public Component {
public:
    ~RenderComponent() override;

    std::shared_ptr<Material> sharedMaterial() const { return m_materials.empty() ? nullptr : m_materials.front(); }
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_materials; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This object's own copy of its first material, made from the shared one
    // the first time it is asked for, so changing it changes no other object.
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    std::vector<std::shared_ptr<Material>> materials();   // own copies of all of them

    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_block = block; }
    const MaterialPropertyBlock& GetPropertyBlock() const { return m_block; }
    MaterialPropertyBlock& PropertyBlock() { return m_block; }   // edit in place: no copy per change
    bool HasPropertyBlock() const { return !m_block.IsEmpty(); }

    // Called by the renderer for every camera whose culling mask has this object's layer.
    virtual void CollectDraws(DrawCollector& collector, const DrawView& view) = 0;

    // The enabled components on active objects, in no particular order.
    static const std::vector<RenderComponent*>& Enabled();

protected:
    // They make the component known to the renderer and forget it again:
    // overrides call them first.
    void OnEnable() override;
    void OnDisable() override;
    const MaterialPropertyBlock* BlockOrNone() const { return m_block.IsEmpty() ? nullptr : &m_block; }

private:
    void Register();
    void Unregister();

    std::vector<std::shared_ptr<Material>> m_materials;
    std::vector<bool> m_ownInstance;   // the slot holds this object's copy
    int m_sortingOrder = 0;
    MaterialPropertyBlock m_block;
    std::optional<std::size_t> m_registeredAt;
};
