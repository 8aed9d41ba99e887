#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>

class Image;
class Material;
class RectTransform;

// A tiled background: its image draws with the tiling shader, one tile per
// m_elementSize canvas units, following the rectangle's size.
class BackgroundTileController : public Component {
public:
    Handle<RectTransform> m_rectTransform;
    Rect m_rect{};
    Handle<Image> m_image;
    float m_elementSize = 512.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<Material> m_material;
};
