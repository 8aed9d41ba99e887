#pragma once
#include "engine/ui/Graphic.h"

// Draws a texture (a picture, or what a camera rendered) stretched over its
// rectangle, sampling the part given by uvRect (fractions of the texture).
class RawImage : public Graphic {
public:
    const TextureRef& GetTexture() const { return m_texture; }
    void SetTexture(TextureRef texture) { m_texture = std::move(texture); }
    Rect GetUvRect() const { return m_uvRect; }
    void SetUvRect(Rect uvRect);

    // Sizes the rectangle to the texture's visible part in pixels.
    void SetNativeSize();

    TextureRef GetMainTexture() const override { return m_texture; }

protected:
    void OnPopulateMesh(UiMesh& mesh, Rect rect) const override;

private:
    TextureRef m_texture;
    Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};
