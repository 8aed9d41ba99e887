/*
 * Draws a texture over the whole rectangle, with the uv rectangle choosing the part shown.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

void RawImage::SetUvRect(Rect uvRect)
{
    if (uvRect == m_uvRect) return;
    m_uvRect = uvRect;
    SetVerticesDirty();
}

void RawImage::SetNativeSize()
{
    int width = 0, height = 0;
    // The picture wins if both are set; with neither, the rectangle stays as it is.
    if (m_texture.texture) {
        width = m_texture.texture->width();
        height = m_texture.texture->height();
    } else if (m_texture.renderTexture) {
        width = m_texture.renderTexture->width();
        height = m_texture.renderTexture->height();
    } else {
        return;
    }
    RectTransform& rect = GetRectTransform();
    // The anchors must meet, or the parent's size would add to sizeDelta. A 256 by 128 texture
    // with uv size 0.5 by 1 gives 128 by 128.
    rect.SetAnchorMax(rect.GetAnchorMin());
    rect.SetSizeDelta({static_cast<float>(width) * m_uvRect.width, static_cast<float>(height) * m_uvRect.height});
}

void RawImage::OnPopulateMesh(UiMesh& mesh, Rect rect) const
{
    mesh.AddRect({rect.xMin(), rect.yMin()}, {rect.xMax(), rect.yMax()}, m_uvRect);
}
