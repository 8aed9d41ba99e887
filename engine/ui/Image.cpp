/*
 * Builds an image's quads from its sprite and reports the sprite's size to layout. Setters compare
 * before they store, so setting the same value again costs no rebuild. Those that can alter the
 * preferred size dirty the layout as well as the mesh, the others the mesh alone. UnitsPerTexel is
 * the one scale shared by the preferred sizes, the native size and the sliced borders, which keeps
 * them consistent.
 */
#include "engine/ui/Image.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace {
// Returns true only when the value changed, which the setters use to decide whether to mark
// anything dirty.
template <typename T>
bool Assign(T& field, T value)
{
    if (field == value) return false;
    field = std::move(value);
    return true;
}
}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) { if (Assign(m_sprite, std::move(sprite))) SetAllDirty(); }
void Image::SetType(Type type) { if (Assign(m_type, type)) SetAllDirty(); }
void Image::SetPreserveAspect(bool preserve) { if (Assign(m_preserveAspect, preserve)) SetVerticesDirty(); }
void Image::SetFillCenter(bool fill) { if (Assign(m_fillCenter, fill)) SetVerticesDirty(); }

void Image::SetPixelsPerUnitMultiplier(float multiplier)
{
    // The multiplier is a divisor in UnitsPerTexel, so zero and negative values are replaced by 1.
    if (Assign(m_pixelsPerUnitMultiplier, multiplier > 0.0f ? multiplier : 1.0f)) SetAllDirty();
}

TextureRef Image::GetMainTexture() const { return m_sprite ? TextureRef(m_sprite->GetTexture()) : TextureRef(); }

float Image::UnitsPerTexel() const
{
    // At 50 pixels per unit and a multiplier of 1 a texel covers 2 units; a multiplier of 2 halves
    // that to 1.
    return m_sprite ? 100.0f / m_sprite->GetPixelsPerUnit() / m_pixelsPerUnitMultiplier : 1.0f;
}

float Image::GetPreferredWidth() const
{
    if (!m_sprite) return 0.0f;
    // A sliced image can shrink until only its borders are left, so it asks for no more than left
    // plus right.
    if (m_type == Type::Sliced) return (m_sprite->GetBorder().x + m_sprite->GetBorder().z) * UnitsPerTexel();
    return m_sprite->GetRect().width * UnitsPerTexel();
}

float Image::GetPreferredHeight() const
{
    if (!m_sprite) return 0.0f;
    if (m_type == Type::Sliced) return (m_sprite->GetBorder().y + m_sprite->GetBorder().w) * UnitsPerTexel();
    return m_sprite->GetRect().height * UnitsPerTexel();
}

void Image::SetNativeSize()
{
    if (!m_sprite) return;
    RectTransform& rect = GetRectTransform();
    // Brings the anchors together first; with the anchors apart, the size delta would be added to
    // the span between them.
    rect.SetAnchorMax(rect.GetAnchorMin());
    rect.SetSizeDelta({m_sprite->GetRect().width * UnitsPerTexel(), m_sprite->GetRect().height * UnitsPerTexel()});
}

void Image::OnPopulateMesh(UiMesh& mesh, Rect rect) const
{
    if (!m_sprite) {
        Graphic::OnPopulateMesh(mesh, rect);
        return;
    }
    const Vector4 border = m_sprite->GetBorder();
    const bool hasBorder = border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f;
    // A sliced image without borders falls through and is drawn as a single quad, where
    // preserve-aspect applies too.
    if (m_type == Type::Sliced && hasBorder) {
        PopulateSliced(mesh, rect);
        return;
    }
    Rect drawn = rect;
    const Rect spriteRect = m_sprite->GetRect();
    if (m_preserveAspect && spriteRect.height > 0.0f && rect.height > 0.0f) {
        const float spriteRatio = spriteRect.width / spriteRect.height;
        const float rectRatio = rect.width / rect.height;
        const Vector2 pivot = GetRectTransform().GetPivot();
        // The sprite is relatively wider, so the width is kept and the height reduced; otherwise
        // the reverse. A square sprite in a 200 by 100 rectangle is drawn 100 wide, and a pivot of
        // 0.5 moves it 50 to the right.
        if (spriteRatio > rectRatio) {
            const float height = rect.width / spriteRatio;
            drawn.y += (rect.height - height) * pivot.y;
            drawn.height = height;
        } else {
            const float width = rect.height * spriteRatio;
            drawn.x += (rect.width - width) * pivot.x;
            drawn.width = width;
        }
    }
    mesh.AddRect({drawn.xMin(), drawn.yMin()}, {drawn.xMax(), drawn.yMax()}, m_sprite->GetUvRect());
}

void Image::PopulateSliced(UiMesh& mesh, Rect rect) const
{
    const Vector4 texels = m_sprite->GetBorder();   // left, bottom, right, top
    const float units = UnitsPerTexel();
    float left = texels.x * units, bottom = texels.y * units, right = texels.z * units, top = texels.w * units;
    // A rectangle smaller than its borders shrinks them in proportion.
    if (left + right > rect.width && left + right > 0.0f) {
        // Borders of 30 and 30 in a width of 40 become 20 and 20, which leaves the centre column
        // empty. Each axis shrinks on its own.
        const float ratio = rect.width / (left + right);
        left *= ratio;
        right *= ratio;
    }
    if (bottom + top > rect.height && bottom + top > 0.0f) {
        const float ratio = rect.height / (bottom + top);
        bottom *= ratio;
        top *= ratio;
    }
    const float xs[4] = {rect.xMin(), rect.xMin() + left, rect.xMax() - right, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + bottom, rect.yMax() - top, rect.yMax()};

    const Rect spriteRect = m_sprite->GetRect();
    const float width = static_cast<float>(m_sprite->GetTexture()->width());
    const float height = static_cast<float>(m_sprite->GetTexture()->height());
    // Texture coordinates use the unscaled borders, so shrunken corners are squeezed rather than
    // cropped. For a sprite starting at texel 32 with a left border of 8 in a texture 128 wide,
    // the first two are 0.25 and 0.3125.
    const float us[4] = {spriteRect.xMin() / width, (spriteRect.xMin() + texels.x) / width,
                         (spriteRect.xMax() - texels.z) / width, spriteRect.xMax() / width};
    const float vs[4] = {spriteRect.yMin() / height, (spriteRect.yMin() + texels.y) / height,
                         (spriteRect.yMax() - texels.w) / height, spriteRect.yMax() / height};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !m_fillCenter) continue;
            // Skips cells with no area, such as those of a missing border or a centre squeezed to
            // nothing.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
            const bool centre = row == 1 && column == 1;
            mesh.AddRect({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]},
                         {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]}, Color::white,
                         centre && m_sprite->HasOpaqueCentre());
            // Must directly follow AddRect, as it changes the quad added last.
            if (centre) mesh.LastQuad().texelColour = m_sprite->SolidCentreColour();
        }
    }
}
