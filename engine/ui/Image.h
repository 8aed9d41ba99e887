#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

#include <memory>

class Sprite;

// Draws a sprite in its rectangle (flat colour without one). Simple stretches
// the sprite over the rectangle, or fits it inside keeping its proportions with
// preserveAspect (placed by the rectangle's pivot). Sliced keeps the sprite's
// border at its size and stretches the middle, for buttons with rounded
// corners; borders shrink together when the rectangle is smaller than them.
// As a layout element it asks for the sprite's size.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced };

    const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type GetType() const { return m_type; }
    void SetType(Type type);
    bool GetPreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve);
    bool GetFillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool fill);
    float GetPixelsPerUnitMultiplier() const { return m_pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float multiplier);

    // Sizes the rectangle to the sprite's size in canvas units.
    void SetNativeSize();

    TextureRef GetMainTexture() const override;

    float GetMinWidth() const override { return 0.0f; }
    float GetPreferredWidth() const override;
    float GetFlexibleWidth() const override { return -1.0f; }
    float GetMinHeight() const override { return 0.0f; }
    float GetPreferredHeight() const override;
    float GetFlexibleHeight() const override { return -1.0f; }

protected:
    void OnPopulateMesh(UiMesh& mesh, Rect rect) const override;

private:
    float UnitsPerTexel() const;
    void PopulateSliced(UiMesh& mesh, Rect rect) const;

    std::shared_ptr<Sprite> m_sprite;
    Type m_type = Type::Simple;
    bool m_preserveAspect = false;
    bool m_fillCenter = true;
    float m_pixelsPerUnitMultiplier = 1.0f;
};
