#include "tests/engine/gl/GlTest.h"

#include "engine/core/Screen.h"
#include "engine/platform/sdl/EglLoaderContext.h"
#include "engine/render/gl/GlBackend.h"
#include "tests/support/QuietLog.h"

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <vector>

namespace {
constexpr Color32 Red{255, 0, 0, 255};
constexpr Color32 Green{0, 255, 0, 255};
constexpr Color32 Blue{0, 0, 255, 255};
constexpr Color32 Black{0, 0, 0, 255};

std::shared_ptr<Texture2D> Filled(Color32 colour, int width = 2, int height = 2)
{
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->SetFilterMode(FilterMode::Point);
    texture->SetPixels32(std::vector<Color32>(static_cast<std::size_t>(width * height), colour));
    texture->Apply();
    return texture;
}

// Red and green in the bottom row, blue and black above: filtering shows between them.
std::shared_ptr<Texture2D> Checker()
{
    auto texture = std::make_shared<Texture2D>(2, 2);
    texture->SetFilterMode(FilterMode::Point);
    texture->SetPixels32(std::vector<Color32>{Red, Green, Blue, Black});
    texture->Apply();
    return texture;
}

std::vector<Color32> Pixels(const Texture2D& screen) { return screen.GetPixels32(); }

// The game's whole screen, whatever its size now.
std::shared_ptr<Texture2D> ReadWholeScreen()
{
    auto screen = std::make_shared<Texture2D>(Screen::Width(), Screen::Height());
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(RenderTexture::ReadPixels(*screen, Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}, 0, 0));
    return screen;
}

// What the interface draws each frame: one quad, through the overlay pass.
struct OverlayQuad {
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<Material> material;   // none: the interface's own shader
    Rect rect{16, 16, 32, 32};
    Rect uv{0, 0, 1, 1};
    Color colour = Color::white;
    std::optional<PixelRect> clip;
    std::shared_ptr<RenderTexture> renderTexture;   // sampled instead of the texture
};

OverlayQuad Shown(std::shared_ptr<Texture2D> texture, Rect rect = {16, 16, 32, 32}, std::shared_ptr<Material> material = nullptr)
{
    OverlayQuad quad;
    quad.texture = std::move(texture);
    quad.rect = rect;
    quad.material = std::move(material);
    return quad;
}

class RetainedFrame : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        if (IsSkipped()) return;
        m_drawer = Renderer::AddOverlayDrawer([this] {
            for (const OverlayQuad& quad : quads) {
                QuadStyle style;
                style.texture = quad.renderTexture ? TextureRef(quad.renderTexture) : TextureRef(quad.texture);
                style.material = quad.material.get();
                style.clip = quad.clip;
                Renderer::DrawQuad(Renderer::RectQuad(quad.rect, quad.uv, quad.colour), style);
            }
        });
    }

    void TearDown() override
    {
        if (m_drawer) Renderer::RemoveOverlayDrawer(m_drawer);
        quads.clear();
        GlTest::TearDown();
    }

    // Draws frames until one shows the copy of the one before; its screen, or
    // none when no frame did within a few.
    std::shared_ptr<Texture2D> DrawUntilFromCopy()
    {
        for (int i = 0; i < 10; ++i) {
            Renderer::RenderFrame();
            if (Renderer::LastFrameStats().fromCopy) return ReadWholeScreen();
        }
        return nullptr;
    }

    // The screen as a frame drawn in full gives it now: a frame that makes a
    // style ready unseen is never one of copies.
    std::shared_ptr<Texture2D> DrawnInFull()
    {
        const QuadStyle unseen;
        Renderer::PrepareToDrawQuads({&unseen, 1});
        Renderer::RenderFrame();
        EXPECT_FALSE(Renderer::LastFrameStats().fromCopy);
        return ReadWholeScreen();
    }

    std::vector<OverlayQuad> quads;

private:
    int m_drawer = 0;
};
}  // namespace

TEST_F(RetainedFrame, AFrameThatRepeatsTheOneBeforeIsItsCopyBitForBit)
{
    quads.push_back(Shown(Checker()));
    quads.push_back(Shown(nullptr, {8, 40, 20, 9}));
    quads.back().colour = Color(0.3f, 0.6f, 0.9f, 0.5f);   // blended

    // The first frames make the GPU sides (new content for the record); then
    // frames repeat the one before: once the screen has stood still for a few
    // frames, one still frame makes the copy's draw ready unseen, the next is
    // read back, and the ones after are the copy. Every one of them shows the same.
    int drawn = 0;
    std::vector<std::vector<Color32>> shown;
    for (; drawn < 10; ++drawn) {
        Renderer::RenderFrame();
        if (Renderer::LastFrameStats().fromCopy) break;
        shown.push_back(Pixels(*ReadScreen()));
    }
    ASSERT_LT(drawn, 10);
    EXPECT_GE(drawn, 6);   // not in the first frames a change stands still
    const std::vector<Color32> copied = Pixels(*ReadScreen());
    for (std::size_t frame = 0; frame < shown.size(); ++frame) EXPECT_EQ(shown[frame], copied) << frame;
    for (int frame = 0; frame < 3; ++frame) {
        Renderer::RenderFrame();
        EXPECT_TRUE(Renderer::LastFrameStats().fromCopy) << frame;
        EXPECT_EQ(Renderer::LastFrameStats().quads, 2);   // what the copy stands for
        EXPECT_EQ(Pixels(*ReadScreen()), copied) << frame;
    }
    EXPECT_EQ(Pixels(*DrawnInFull()), copied);
}

TEST_F(RetainedFrame, FramesThatKeepChangingAreDrawnEveryTime)
{
    quads.push_back(Shown(Filled(Red)));
    for (int frame = 0; frame < 6; ++frame) {
        quads[0].rect.x = static_cast<float>(frame);
        Renderer::RenderFrame();
        EXPECT_FALSE(Renderer::LastFrameStats().fromCopy) << frame;
        EXPECT_TRUE(Near(ReadScreen()->GetPixel32(frame + 16, 30), Red)) << frame;
    }
}

// Each change to what the frame draws: the frame after it is drawn, and the
// copies from then on show it too. A change the record missed leaves the old
// copy on screen, which the first check sees.
TEST_F(RetainedFrame, EveryChangeToWhatIsDrawnIsDrawnAndThenCopied)
{
    using Change = std::function<void(std::vector<OverlayQuad>&)>;
    const auto texture = [](std::vector<OverlayQuad>& q) -> Texture2D& { return *q[0].texture; };
    const auto materialTexture = [](std::vector<OverlayQuad>& q) -> Texture2D& {
        return *q[1].material->mainTexture().texture;
    };
    const struct {
        const char* name;
        Change change;
    } cases[] = {
        {"texels applied", [&](auto& q) { texture(q).SetPixels32(std::vector<Color32>(4, Green)); texture(q).Apply(); }},
        {"a block applied", [&](auto& q) {
             texture(q).SetPixels32(1, 0, 1, 1, std::vector<Color32>{Blue});
             texture(q).ApplyBlock(1, 0, 1, 1);
         }},
        {"texels held by a texture without a CPU copy", [&](auto& q) {
             texture(q).MakeNoLongerReadable();
             texture(q).SetPixels32(0, 0, 2, 1, std::vector<Color32>(2, Blue));
         }},
        {"resized, no Apply", [&](auto& q) { texture(q).Resize(4, 4); }},
        {"filter mode", [&](auto& q) { texture(q).SetFilterMode(FilterMode::Bilinear); }},
        {"another texture", [&](auto& q) { q[0].texture = Filled(Blue); }},
        {"a texture gone and a new one made", [&](auto& q) {
             q[0].texture.reset();
             q[0].texture = Filled(Green);
         }},
        {"material colour", [&](auto& q) { q[1].material->SetColor(Color(0.5f, 0.5f, 0.5f, 1.0f)); }},
        {"material texture", [&](auto& q) { q[1].material->SetMainTexture(Filled(Blue)); }},
        {"texels of a material's texture", [&](auto& q) {
             materialTexture(q).SetPixels32(std::vector<Color32>(4, Red));
             materialTexture(q).Apply();
         }},
        {"a quad moved a pixel", [&](auto& q) { q[0].rect.x += 1.0f; }},
        {"a quad's colour", [&](auto& q) { q[0].colour = Color(1.0f, 1.0f, 1.0f, 0.5f); }},
        {"a clip", [&](auto& q) { q[0].clip = PixelRect{0, 0, 30, 64}; }},
        {"a quad more", [&](auto& q) { q.push_back(Shown(Filled(Blue), {0, 0, 8, 8})); }},
        {"the screen's size", [&](auto&) { Screen::SetSize(48, ScreenPixels); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(ScreenPixels, ScreenPixels);
        quads.clear();
        quads.push_back(Shown(Checker()));
        auto material = std::make_shared<Material>(Shader::Find("UI/Default"));
        material->SetMainTexture(Filled(Green));
        quads.push_back(Shown(nullptr, {40, 4, 16, 16}, material));
        const std::shared_ptr<Texture2D> before = DrawUntilFromCopy();
        ASSERT_TRUE(before);

        c.change(quads);
        Renderer::RenderFrame();
        EXPECT_FALSE(Renderer::LastFrameStats().fromCopy);
        const std::vector<Color32> changed = Pixels(*ReadWholeScreen());
        EXPECT_NE(changed, Pixels(*before));   // the case changes what shows
        const std::shared_ptr<Texture2D> copied = DrawUntilFromCopy();
        ASSERT_TRUE(copied);
        EXPECT_EQ(Pixels(*copied), changed);
        EXPECT_EQ(Pixels(*DrawnInFull()), changed);
    }
    Screen::SetSize(ScreenPixels, ScreenPixels);
}

// The game's area moved in the window with the same size: the same draws, another place.
TEST_F(RetainedFrame, TheGamesAreaMovedInTheWindowIsDrawnThere)
{
    Screen::SetSize(48, 48);
    Renderer::Backend().SetScreenArea({0, 0, 48, 48}, ScreenPixels, ScreenPixels);
    quads.push_back(Shown(Filled(Red), {0, 0, 8, 8}));
    ASSERT_TRUE(DrawUntilFromCopy());

    // The same draws, the same screen: only the window's bars changed.
    Renderer::Backend().SetScreenArea({16, 16, 48, 48}, ScreenPixels, ScreenPixels);
    Renderer::RenderFrame();
    EXPECT_FALSE(Renderer::LastFrameStats().fromCopy);
    // Read in window pixels: the area starts at 16.
    Screen::SetSize(ScreenPixels, ScreenPixels);
    Renderer::Backend().SetScreenArea({0, 0, ScreenPixels, ScreenPixels}, ScreenPixels, ScreenPixels);
    const std::shared_ptr<Texture2D> window = ReadScreen();
    EXPECT_TRUE(Near(window->GetPixel32(2, 2), Black));
    EXPECT_TRUE(Near(window->GetPixel32(18, 18), Red));
}

// A draw held back to compare sees the contents it was asked with, whatever
// changes later in the same frame.
TEST_F(RetainedFrame, WhatChangesLaterInTheFrameDrawsAsItWasForTheEarlierQuads)
{
    const struct {
        const char* name;
        std::function<void(Texture2D&, Material&)> change;
        Color32 textureAfter, materialAfter;   // on the quads drawn after the change
    } cases[] = {
        {"texels applied", [](Texture2D& texture, Material&) {
             texture.SetPixels32(std::vector<Color32>(4, Green));
             texture.Apply();
         }, Green, Red},
        {"material colour", [](Texture2D&, Material& material) { material.SetColor(Color::black); }, Red, Black},
        {"material texture", [](Texture2D&, Material& material) { material.SetMainTexture(Filled(Green)); }, Red, Green},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<Texture2D> texture = Filled(Red);
        auto material = std::make_shared<Material>(Shader::Find("UI/Default"));
        material->SetMainTexture(Filled(Red));
        quads.clear();
        quads.push_back(Shown(texture, {0, 0, 16, 16}));
        quads.push_back(Shown(nullptr, {0, 48, 16, 16}, material));
        bool change = false;
        const int later = Renderer::AddOverlayDrawer(
            [&] {
                if (change) c.change(*texture, *material);
                change = false;
                QuadStyle style;
                style.texture = texture;
                Renderer::DrawQuad(Renderer::RectQuad({32, 0, 16, 16}), style);
                QuadStyle withMaterial;
                withMaterial.material = material.get();
                Renderer::DrawQuad(Renderer::RectQuad({32, 48, 16, 16}), withMaterial);
            },
            1);
        ASSERT_TRUE(DrawUntilFromCopy());
        change = true;
        const std::shared_ptr<Texture2D> screen = DrawAndReadScreen();
        Renderer::RemoveOverlayDrawer(later);
        EXPECT_TRUE(Near(screen->GetPixel32(8, 8), Red));     // drawn before the change
        EXPECT_TRUE(Near(screen->GetPixel32(8, 56), Red));
        EXPECT_TRUE(Near(screen->GetPixel32(40, 8), c.textureAfter));
        EXPECT_TRUE(Near(screen->GetPixel32(40, 56), c.materialAfter));
    }
}

TEST_F(RetainedFrame, AFrameWithAMeshOrARenderTextureIsAlwaysDrawn)
{
    const struct {
        const char* name;
        bool mesh;
    } cases[] = {{"a mesh", true}, {"a render texture", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        quads.clear();
        GameObject* camera = nullptr;
        GameObject* quad = nullptr;
        if (c.mesh) {
            camera = &OrthoCamera(1.0f)->GetGameObject();
            quad = &Quad({0, 0, 0}, 0.25f, Unlit(Filled(Green)))->GetGameObject();
        } else {
            // Rendered into once, before the frames; what it holds is never compared.
            auto target = std::make_shared<RenderTexture>(16, 16, 0);
            Camera* into = OrthoCamera(1.0f, Color::green, "Into");
            into->SetTargetTexture(target);
            ASSERT_TRUE(Renderer::RenderCamera(*into));
            Object::DestroyImmediate(&into->GetGameObject());
            OverlayQuad shown;
            shown.rect = {24, 24, 16, 16};
            shown.renderTexture = target;
            quads.push_back(shown);
        }
        quads.push_back(Shown(Filled(Red), {48, 48, 8, 8}));
        for (int frame = 0; frame < 4; ++frame) {
            Renderer::RenderFrame();
            EXPECT_FALSE(Renderer::LastFrameStats().fromCopy) << frame;
        }
        const std::shared_ptr<Texture2D> screen = ReadScreen();
        EXPECT_TRUE(Near(screen->GetPixel32(52, 52), Red));
        EXPECT_TRUE(Near(screen->GetPixel32(32, 32), Green));
        if (quad) Object::DestroyImmediate(quad);
        if (camera) Object::DestroyImmediate(camera);
    }
}

// Storage made on the loader's thread, then blocks painted there: what
// shows changes on its own while they are on their way, and the copies that
// follow show what came, never the stand-in.
TEST_F(RetainedFrame, TexturesFromTheLoaderThreadShowOnceTheyCameAndCopiesShowThem)
{
    LogCapture log;
    std::string whyNot;
    auto& backend = dynamic_cast<GlBackend&>(Renderer::Backend());
    backend.UseLoaderContext(MakeEglLoaderContext(whyNot), whyNot);
    if (!log.Contains("made on a loader thread")) GTEST_SKIP() << "no loader thread can be made here";
    const auto drawUntilArrived = [] {
        for (int i = 0; i < 2000 && Renderer::Backend().IsUploading(); ++i) {
            Renderer::RenderFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !Renderer::Backend().IsUploading();
    };
    quads.push_back(Shown(Filled(Blue), {0, 0, 64, 64}));
    ASSERT_TRUE(DrawUntilFromCopy());

    auto tile = std::make_shared<Texture2D>(2048, 2048);
    tile->SetFilterMode(FilterMode::Point);
    tile->MakeNoLongerReadable();
    tile->SetPixels32(0, 0, 1024, 2048, std::vector<Color32>(1024 * 2048, Green));
    tile->Apply();
    quads[0].texture = tile;
    ASSERT_TRUE(drawUntilArrived());
    Renderer::RenderFrame();
    std::shared_ptr<Texture2D> screen = ReadScreen();
    EXPECT_TRUE(Near(screen->GetPixel32(16, 32), Green));
    std::shared_ptr<Texture2D> copied = DrawUntilFromCopy();
    ASSERT_TRUE(copied);
    EXPECT_EQ(Pixels(*copied), Pixels(*screen));

    std::promise<void> goOn;
    std::shared_future<void> allowed = goOn.get_future().share();
    ASSERT_TRUE(tile->PaintPixels32(1024, 0, 1024, 2048, [allowed](std::span<Color32> texels) {
        allowed.wait();
        std::fill(texels.begin(), texels.end(), Red);
    }));
    tile->Apply();
    Renderer::RenderFrame();
    EXPECT_FALSE(Renderer::LastFrameStats().fromCopy);
    goOn.set_value();
    ASSERT_TRUE(drawUntilArrived());
    Renderer::RenderFrame();
    screen = ReadScreen();
    EXPECT_TRUE(Near(screen->GetPixel32(16, 32), Green));
    EXPECT_TRUE(Near(screen->GetPixel32(48, 32), Red));
    copied = DrawUntilFromCopy();
    ASSERT_TRUE(copied);
    EXPECT_EQ(Pixels(*copied), Pixels(*screen));
    EXPECT_EQ(Pixels(*DrawnInFull()), Pixels(*screen));
}
