#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/GlScreenRig.h"
#include "tests/engine/ui/UiTestRig.h"

namespace {
// A 108 x 192 offscreen screen: the 1080 x 1920 canvas at a tenth of a pixel per unit.
class UiPixels : public ::testing::Test {
protected:
    static constexpr int Width = 108;
    static constexpr int Height = 192;

    void SetUp() override
    {
        m_rig = std::make_unique<GlScreenRig>(Width, Height);
        if (!m_rig->IsReady()) GTEST_SKIP() << "no GLES 3 context can be made here";
        m_canvas = m_rig->canvas;
    }

    void TearDown() override { m_rig.reset(); }

    Color32 PixelAfterFrame(int x, int y)
    {
        if (!m_screen) m_screen = m_rig->StepAndRead();
        return m_screen->GetPixel32(x, y);
    }

    Image* Filled(Transform& parent, Color colour, Vector2 size, Vector2 position = {})
    {
        Image* image = MakeImage(parent, "image", size, position);
        image->SetColor(colour);
        return image;
    }

    std::unique_ptr<GlScreenRig> m_rig;
    Canvas* m_canvas = nullptr;
    std::shared_ptr<Texture2D> m_screen;
};

bool IsColour(Color32 pixel, Color32 expected)
{
    auto close = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
    return close(pixel.r, expected.r) && close(pixel.g, expected.g) && close(pixel.b, expected.b);
}
}  // namespace

// A sliced card whose centre is one colour draws that centre without its
// texture: every pixel is the one the texture gives.
TEST_F(UiPixels, AOneColourCentreDrawsTheSamePixelsAsItsTexture)
{
    // 16 x 16: a red rim of 4 texels, a soft pink band inside it, the centre and its ring one colour.
    auto texture = std::make_shared<Texture2D>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int rim = std::min(std::min(x, y), std::min(15 - x, 15 - y));
            texture->SetPixel32(x, y, rim < 2 ? Color32{200, 30, 30, 255} : rim < 3 ? Color32{240, 180, 190, 255} : Color32{250, 248, 240, 255});
        }
    texture->Apply();
    const auto sprite = Sprite::Create(texture, {0, 0, 16, 16}, {0.5f, 0.5f}, 10.0f, {4, 4, 4, 4});
    sprite->SetOpaqueCentre(true);
    Image* card = MakeImage(m_canvas->GetRectTransform(), "card", {900, 1500});
    card->SetSprite(sprite);
    card->SetType(Image::Type::Sliced);
    const std::shared_ptr<Texture2D> fromTexture = m_rig->StepAndRead();
    sprite->SetSolidCentreColour(Color32{250, 248, 240, 255});
    card->SetAllDirty();
    const std::shared_ptr<Texture2D> flat = m_rig->StepAndRead();
    ASSERT_EQ(fromTexture->GetPixels32(), flat->GetPixels32());
    EXPECT_TRUE(IsColour(flat->GetPixel32(Width / 2, Height / 2), Color32{250, 248, 240, 255}));
}

TEST_F(UiPixels, ImagesCoverTheirRectanglesInDrawingOrder)
{
    Transform& root = m_canvas->GetRectTransform();
    Filled(root, Color::blue, {1080, 1920});
    Filled(root, Color::red, {400, 200}, {-200, 300});   // pixels 14..54 x 116..136
    EXPECT_TRUE(IsColour(PixelAfterFrame(20, 120), {255, 0, 0}));
    EXPECT_TRUE(IsColour(PixelAfterFrame(60, 120), {0, 0, 255}));
    EXPECT_TRUE(IsColour(PixelAfterFrame(20, 112), {0, 0, 255}));
}

TEST_F(UiPixels, RectMaskClipsTheDrawing)
{
    Transform& root = m_canvas->GetRectTransform();
    Filled(root, Color::blue, {1080, 1920});
    RectTransform* viewport = MakeRect(root, "viewport", {400, 400});   // pixels 34..74 x 76..116
    viewport->GetGameObject().AddComponent<RectMask2D>();
    Filled(*viewport, Color::green, {1080, 1920});
    EXPECT_TRUE(IsColour(PixelAfterFrame(54, 96), {0, 255, 0}));
    EXPECT_TRUE(IsColour(PixelAfterFrame(36, 78), {0, 255, 0}));
    EXPECT_TRUE(IsColour(PixelAfterFrame(30, 96), {0, 0, 255}));
    EXPECT_TRUE(IsColour(PixelAfterFrame(54, 120), {0, 0, 255}));
}

TEST_F(UiPixels, TextDrawsItsGlyphsInItsColour)
{
    Transform& root = m_canvas->GetRectTransform();
    Filled(root, Color::black, {1080, 1920});
    Text* label = MakeRect(root, "label", {1000, 600})->GetGameObject().AddComponent<Text>();
    label->SetText("I");   // a bar down the middle of the rectangle
    label->SetFontSize(500);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(Color::yellow);
    EXPECT_TRUE(IsColour(PixelAfterFrame(54, 96), Color::yellow.ToColor32()));
    EXPECT_TRUE(IsColour(PixelAfterFrame(20, 96), {0, 0, 0}));
}

// Glyphs a frame adds are rasterised and written into the atlas before any of
// that frame's drawing is queued, so they go into the storage the frames
// before drew from (in place, its GL name kept) instead of waiting for queued
// drawing or sending the whole atlas again; and they show.
TEST_F(UiPixels, GlyphsAFrameAddsGoIntoTheAtlasBeforeTheFrameDraws)
{
    Transform& root = m_canvas->GetRectTransform();
    Filled(root, Color::black, {1080, 1920});
    const auto label = [&](Vector2 position, int size) {
        Text* text = MakeRect(root, "label", {500, 600}, position)->GetGameObject().AddComponent<Text>();
        text->SetText("I");
        text->SetFontSize(size);
        text->SetAlignment(TextAnchor::MiddleCenter);
        text->SetColor(Color::yellow);
        return text;
    };
    const Text* first = label({-270, 0}, 500);
    std::shared_ptr<Texture2D> screen = m_rig->StepAndRead();
    ASSERT_TRUE(IsColour(screen->GetPixel32(27, 96), Color::yellow.ToColor32()));
    const std::shared_ptr<Texture2D> atlas = first->GetFont()->GetTexture();
    const auto storage = [&] { return dynamic_cast<const GlTexture&>(*atlas->GpuData()).id; };
    const unsigned drawnFrom = storage();

    label({270, 0}, 400);   // the same letter at another size: a glyph of its own
    screen = m_rig->StepAndRead();
    EXPECT_TRUE(IsColour(screen->GetPixel32(27, 96), Color::yellow.ToColor32()));
    EXPECT_TRUE(IsColour(screen->GetPixel32(81, 96), Color::yellow.ToColor32()));
    EXPECT_TRUE(IsColour(screen->GetPixel32(54, 96), {0, 0, 0}));
    EXPECT_EQ(storage(), drawnFrom);

    // A frame drawn again (as a screenshot does) lays the interface out anew and still shows it.
    Renderer::RenderFrame();
    screen = std::make_shared<Texture2D>(Width, Height);
    ASSERT_TRUE(RenderTexture::ReadPixels(*screen, Rect{0, 0, Width, Height}, 0, 0));
    EXPECT_TRUE(IsColour(screen->GetPixel32(81, 96), Color::yellow.ToColor32()));
}
