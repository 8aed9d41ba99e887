#pragma once
#include "engine/core/Math.h"
#include "engine/render/Color.h"

#include <memory>
#include <optional>
#include <string>

class Texture2D;

// A picture for images: a rectangle of a texture (in texels, from the
// bottom-left), its pivot, its pixels per unit (100 texels make 100 canvas
// units at the default) and a border for nine-slicing (left, bottom, right,
// top, in texels). Shared as std::shared_ptr<Sprite>; it keeps its texture alive.
class Sprite {
public:
    // The rectangle is clipped to the texture; a sprite without a texture is empty.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f, Vector4 border = {});
    // The whole texture, pivot in the centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);

    std::string name;

    const std::shared_ptr<Texture2D>& GetTexture() const { return m_texture; }
    Rect GetRect() const { return m_rect; }
    Vector2 GetPivot() const { return m_pivot; }
    float GetPixelsPerUnit() const { return m_pixelsPerUnit; }
    Vector4 GetBorder() const { return m_border; }
    // The rectangle as fractions of the texture.
    Rect GetUvRect() const;
    // The maker's word that the texels inside the border are all fully opaque:
    // a sliced image then draws its centre without blending.
    bool HasOpaqueCentre() const { return m_opaqueCentre; }
    void SetOpaqueCentre(bool opaque) { m_opaqueCentre = opaque; }
    // The maker's word that every texel a sliced centre can sample (those
    // inside the border and the ring of texels around them) is this one
    // colour: the centre then draws as that colour without reading the texture.
    std::optional<Color32> SolidCentreColour() const { return m_solidCentreColour; }
    void SetSolidCentreColour(std::optional<Color32> colour) { m_solidCentreColour = colour; }

private:
    std::shared_ptr<Texture2D> m_texture;
    Rect m_rect{};
    Vector2 m_pivot{0.5f, 0.5f};
    float m_pixelsPerUnit = 100.0f;
    Vector4 m_border{};
    bool m_opaqueCentre = false;
    std::optional<Color32> m_solidCentreColour;
};
