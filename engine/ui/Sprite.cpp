/*
 * Builds sprites whose rectangle is clipped to their texture and converts that rectangle to
 * texture fractions for drawing.
 */
#include "engine/ui/Sprite.h"

#include "engine/render/Texture2D.h"

#include <algorithm>

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                                       Vector4 border)
{
    auto sprite = std::make_shared<Sprite>();
    if (texture) {
        const float width = static_cast<float>(texture->width());
        const float height = static_cast<float>(texture->height());
        const float x = std::clamp(rect.x, 0.0f, width);
        const float y = std::clamp(rect.y, 0.0f, height);
        // The size is limited to what remains after the clipped corner: x = 80 and width 50 on a
        // texture 100 wide leave a width of 20.
        sprite->m_rect = {x, y, std::clamp(rect.width, 0.0f, width - x), std::clamp(rect.height, 0.0f, height - y)};
        sprite->name = texture->name;
    }
    // Moved only after the size and name are read, as the move empties the pointer.
    sprite->m_texture = std::move(texture);
    sprite->m_pivot = pivot;
    // Zero or negative values fall back to the default.
    sprite->m_pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    sprite->m_border = border;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture)
{
    // Read before the move below, which leaves the parameter null.
    const Rect whole = texture ? Rect{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())}
                               : Rect{};
    return Create(std::move(texture), whole);
}

Rect Sprite::GetUvRect() const
{
    if (!m_texture) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float width = static_cast<float>(m_texture->width());
    const float height = static_cast<float>(m_texture->height());
    return {m_rect.x / width, m_rect.y / height, m_rect.width / width, m_rect.height / height};
}
