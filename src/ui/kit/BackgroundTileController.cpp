/*
 * Gives the image a tiling material of its own in Awake, then rescales that material's texture in
 * Update whenever the rectangle differs from the last one seen. At 512 units a tile, a 1024 x 768
 * rectangle shows 2 x 1.5 tiles.
 */
#include "src/ui/kit/BackgroundTileController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void BackgroundTileController::Awake()
{
    if (!m_rectTransform.IsAlive()) m_rectTransform = dynamic_cast<RectTransform*>(&GetTransform());
    if (!m_image.IsAlive()) m_image = GetComponent<Image>();
    Image* image = m_image.Get();
    if (!image) return;
    m_material = std::make_shared<Material>(Shader::Find("Custom/TilingShader"));
    image->SetMaterial(m_material);
}

void BackgroundTileController::Update()
{
    const RectTransform* rect = m_rectTransform.Get();
    // The material is missing when Awake found no image, and the element size is a divisor below.
    if (!rect || !m_material || m_elementSize <= 0.0f) return;
    const Rect now = rect->GetRect();
    if (now == m_rect) return;
    m_rect = now;
    m_material->SetMainTextureScale({now.width / m_elementSize, now.height / m_elementSize});
}
