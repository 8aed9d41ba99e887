/*
 * Plays the tutorial's painting demonstrations on a private copy of a starting picture. Awake
 * picks the starting texture and ResetPicture makes the copy; animation events then paint single
 * cells into it or start over. The subclasses supply the colour and the cell list, and the brush
 * one also mirrors the copy in a second image. The grey layer is separate and just feeds its
 * material each frame.
 */
#include "src/ui/TutorAnimationControllers.h"

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace {
// Needs a texture that is not null; its size is read before the pointer is moved into the sprite.
std::shared_ptr<Sprite> WholePicture(std::shared_ptr<Texture2D> texture)
{
    const Rect whole{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Sprite::Create(std::move(texture), whole, {0.5f, 0.5f});
}
}  // namespace

void TutorPictureAnimation::Awake()
{
    // Without an image or sprite, m_startTex keeps what was assigned to it beforehand; if that is
    // null too, no copy is made and painting events do nothing.
    if (const Image* image = m_resImage.Get())
        if (const std::shared_ptr<Sprite>& sprite = image->GetSprite()) m_startTex = sprite->GetTexture();
    ResetPicture();
}

void TutorPictureAnimation::ResetPicture()
{
    if (!m_startTex) return;
    auto texture = std::make_shared<Texture2D>(m_startTex->width(), m_startTex->height(), TextureFormat::RGBA32);
    texture->SetFilterMode(FilterMode::Point);
    texture->SetPixels32(m_startTex->GetPixels32());
    texture->Apply();
    // The sprite takes its own shared pointer, so texture is still valid for ShowElsewhere and the
    // final move.
    if (Image* image = m_resImage.Get()) image->SetSprite(WholePicture(texture));
    ShowElsewhere(texture);
    // The copy shown until now goes with its last holder.
    m_texture = std::move(texture);
}

void TutorPictureAnimation::AnimationEventHandler(int index)
{
    if (index == -1) {
        ResetPicture();
        return;
    }
    if (!m_texture) return;
    const std::vector<std::pair<int, int>>& pixels = Pixels();
    if (index >= 0 && static_cast<std::size_t>(index) < pixels.size()) {
        Color color = PaintColor();
        color.a = 1.0f;
        const auto [x, y] = pixels[static_cast<std::size_t>(index)];
        // Cells outside a smaller picture are skipped: cell (16, 18) needs one at least 17 wide
        // and 19 high.
        if (x < m_texture->width() && y < m_texture->height()) m_texture->SetPixel(x, y, color);
    }
    m_texture->Apply();
}

Color TutorResImageAnimationController::PaintColor() const { return {0.976f, 0.93f, 0.353f, 1.0f}; }

const std::vector<std::pair<int, int>>& TutorResImageAnimationController::Pixels() const
{
    // Static because a reference is returned. The order is the painting order: event 0 fills (12,
    // 18), event 15 fills (13, 15), and 16 is past the end.
    static const std::vector<std::pair<int, int>> pixels{{12, 18}, {12, 17}, {12, 16}, {13, 16}, {13, 17}, {14, 18},
                                                         {14, 17}, {14, 16}, {14, 15}, {15, 15}, {15, 16}, {15, 17},
                                                         {16, 18}, {16, 17}, {16, 16}, {13, 15}};
    return pixels;
}

Color TutorBrushResImageAnimationController::PaintColor() const { return {0.682f, 0.8f, 0.333f, 1.0f}; }

const std::vector<std::pair<int, int>>& TutorBrushResImageAnimationController::Pixels() const
{
    static const std::vector<std::pair<int, int>> pixels{{14, 14}, {14, 13}, {14, 12}, {14, 11}, {14, 10},
                                                         {14, 9},  {15, 11}, {13, 12}, {13, 13}};
    return pixels;
}

void TutorBrushResImageAnimationController::ShowElsewhere(const std::shared_ptr<Texture2D>& texture)
{
    // A second sprite over the same texture, so later cells show in the loupe without another
    // call.
    if (Image* loupe = m_loupeResImage.Get()) loupe->SetSprite(WholePicture(texture));
}

void TutorGrayImageAnimationController::Update()
{
    if (m_material) m_material->SetFloat("_Alpha", m_alpha);
}
