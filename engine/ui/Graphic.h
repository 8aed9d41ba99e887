#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/TextureRef.h"
#include "engine/ui/UiMesh.h"

#include <memory>

class Canvas;
class Material;
class RectTransform;

// Something a canvas draws: quads in its rectangle, tinted by its colour, with
// an optional material (the canvas's default shader otherwise). Graphics are
// drawn in hierarchy order and hit by pointers in the reverse order; only
// raycast targets take pointer events.
class Graphic : public Component {
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }
    bool IsRaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }

    // A multiplier of its own on top of the colour, which buttons set for their
    // pressed and disabled looks, so code that sets the colour keeps working.
    Color GetTint() const { return m_tint; }
    void SetTint(Color tint) { m_tint = tint; }

    // What the quads sample; empty draws them in flat colour.
    virtual TextureRef GetMainTexture() const { return {}; }

    // Its owner's word that every pixel it draws is fully opaque wherever its
    // colour is (an icon without transparent texels, a material that outputs
    // alpha 1): such quads are drawn without blending. Flat colour needs no word.
    bool HasOpaqueTexels() const { return m_opaqueTexels; }
    void SetOpaqueTexels(bool opaque) { m_opaqueTexels = opaque; }

    RectTransform& GetRectTransform() const;
    // The nearest canvas at or above the graphic.
    Canvas* GetCanvas() const;
    // Its place in its canvas's drawing order at the last walk, -1 when it was
    // not drawn (inactive, disabled, masked away, or on no canvas).
    int GetDepth() const { return m_depth; }

    // Whether a point inside the rectangle counts as a hit. The rectangle, masks
    // and canvas groups have been checked already.
    virtual bool Raycast(Vector2 /*screenPoint*/) const { return true; }

    // The quads for the rectangle as it is now, built again after a change.
    const UiMesh& GetMesh() const;
    void SetVerticesDirty() { m_meshDirty = true; }
    // Asks the layout around it to be rebuilt (its sizes as a layout element changed).
    void SetLayoutDirty();
    void SetAllDirty() { SetVerticesDirty(); SetLayoutDirty(); }

protected:
    void Awake() override;
    void OnEnable() override { SetAllDirty(); }
    void OnDisable() override;

    // Fills the mesh for a rectangle; the default is the rectangle in flat colour.
    virtual void OnPopulateMesh(UiMesh& mesh, Rect rect) const;
    // For inputs the graphic cannot be told about (a font atlas that was
    // rebuilt, a new canvas scale): true makes GetMesh build again.
    virtual bool IsMeshOutdated() const { return false; }

private:
    friend class CanvasWalker;

    Color m_color = Color::white;
    Color m_tint = Color::white;
    std::shared_ptr<Material> m_material;
    bool m_raycastTarget = true;
    bool m_opaqueTexels = false;
    int m_depth = -1;
    // The mesh cache: rebuilt when dirty or when the rectangle changed.
    mutable UiMesh m_mesh;
    mutable Rect m_meshRect{};
    mutable bool m_meshDirty = true;
};
