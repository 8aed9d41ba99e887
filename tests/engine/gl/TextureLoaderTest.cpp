#include "tests/engine/gl/GlTest.h"

#include "engine/core/Log.h"
#include "engine/platform/sdl/EglLoaderContext.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/render/gl/GlTextureLoader.h"
#include "tests/support/QuietLog.h"

#include <chrono>
#include <future>
#include <thread>

namespace {
constexpr Color32 Red{255, 0, 0, 255};
constexpr Color32 Black{0, 0, 0, 255};
constexpr Color32 Green{0, 255, 0, 255};

// A number tile's kind of texture: no CPU copy, big enough for the loader,
// with its left half written red.
std::shared_ptr<Texture2D> HalfRedTile(int width = 1024, int height = 1024)
{
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->name = "tile";
    texture->SetFilterMode(FilterMode::Point);
    texture->MakeNoLongerReadable();
    texture->SetPixels32(0, 0, width / 2, height, std::vector<Color32>(static_cast<std::size_t>(width / 2) * height, Red));
    texture->Apply();
    return texture;
}

// Frames until nothing is on its way any more; false when that does not happen.
bool DrawUntilArrived()
{
    for (int i = 0; i < 2000 && Renderer::Backend().IsUploading(); ++i) {
        Renderer::RenderFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !Renderer::Backend().IsUploading();
}

// A painter that paints its block red on the thread that sends it, once the
// test lets it go on, and says which thread that was.
struct HeldRedPainter {
    std::promise<void> goOn;
    std::shared_future<void> allowed = goOn.get_future().share();
    std::promise<std::thread::id> paintedOn;
    std::future<std::thread::id> thread = paintedOn.get_future();

    Texture2D::BlockPainter Painter()
    {
        return [this](std::span<Color32> texels) {
            allowed.wait();
            std::fill(texels.begin(), texels.end(), Red);
            paintedOn.set_value(std::this_thread::get_id());
        };
    }
};

class TextureLoader : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        if (IsSkipped()) return;
        OrthoCamera(1.0f, Color::blue);
    }

    static GlBackend& Backend() { return dynamic_cast<GlBackend&>(Renderer::Backend()); }

    MeshRenderer* Show(std::shared_ptr<Texture2D> texture) { return Quad({0, 0, 0}, 1.0f, Unlit(std::move(texture))); }

    // A texture sent afterwards still arrives and draws.
    void ExpectTheLoaderStillWorks()
    {
        Show(HalfRedTile());
        Renderer::RenderFrame();
        ASSERT_TRUE(DrawUntilArrived());
        EXPECT_TRUE(Near(DrawAndReadScreen()->GetPixel32(16, 32), Red));
    }

    // A tile written green shown on the whole screen, its storage arrived from the loader; null without a loader.
    std::shared_ptr<Texture2D> ArrivedTile(MeshRenderer*& quad)
    {
        auto tile = std::make_shared<Texture2D>(2048, 2048);
        tile->SetFilterMode(FilterMode::Point);
        tile->MakeNoLongerReadable();
        tile->PaintPixels32(0, 0, 2048, 2048, [](std::span<Color32> texels) { std::fill(texels.begin(), texels.end(), Green); });
        tile->Apply();
        quad = Show(tile);
        Renderer::RenderFrame();
        if (!Renderer::Backend().IsUploading()) return nullptr;
        EXPECT_TRUE(DrawUntilArrived());
        return tile;
    }
};
}  // namespace

TEST_F(TextureLoader, StorageMadeOnTheLoaderThreadDrawsItsHeldBlocksOnceItArrives)
{
    LogCapture log;
    std::string whyNot;
    std::unique_ptr<GlLoaderContext> context = MakeEglLoaderContext(whyNot);
    Backend().UseLoaderContext(std::move(context), whyNot);
    if (!log.Contains("made on a loader thread")) GTEST_SKIP() << "no loader thread can be made here";
    // The shader is made first, so that the tile is bound just after it was sent.
    MeshRenderer* quad = Show(SolidTexture(Black));
    Renderer::RenderFrame();
    const std::shared_ptr<Texture2D> tile = HalfRedTile(2048, 2048);
    quad->sharedMaterial()->SetMainTexture(tile);

    std::shared_ptr<Texture2D> screen = DrawAndReadScreen();
    EXPECT_TRUE(Renderer::Backend().IsUploading());
    // On its way it draws as transparent black, never as old memory.
    EXPECT_TRUE(Near(screen->GetPixel32(16, 32), Black));
    EXPECT_TRUE(Near(screen->GetPixel32(48, 32), Black));

    ASSERT_TRUE(DrawUntilArrived());
    screen = DrawAndReadScreen();
    EXPECT_TRUE(Near(screen->GetPixel32(16, 32), Red));
    EXPECT_TRUE(Near(screen->GetPixel32(48, 32), Black));   // cleared, not written
}

TEST_F(TextureLoader, WithoutALoaderTheStorageIsMadeInTheFrameAndSaysWhyOnce)
{
    LogCapture log;
    Backend().UseLoaderContext(nullptr, "none in this test");
    EXPECT_EQ(log.Count("big textures are made in the frame"), 1);
    EXPECT_TRUE(log.Contains("none in this test"));

    Show(HalfRedTile());
    const std::shared_ptr<Texture2D> screen = DrawAndReadScreen();
    EXPECT_FALSE(Renderer::Backend().IsUploading());
    EXPECT_TRUE(Near(screen->GetPixel32(16, 32), Red));
    EXPECT_TRUE(Near(screen->GetPixel32(48, 32), Black));
    EXPECT_EQ(log.Count("big textures are made in the frame"), 1);
}

TEST_F(TextureLoader, ATextureDeletedWhileItsStorageIsOnItsWayLeavesTheLoaderWorking)
{
    MeshRenderer* quad = Show(HalfRedTile(2048, 2048));
    Renderer::RenderFrame();
    if (!Renderer::Backend().IsUploading()) GTEST_SKIP() << "no loader thread can be made here";
    // The only owner of the texture is the quad's material.
    Object::DestroyImmediate(&quad->GetGameObject());
    EXPECT_TRUE(DrawUntilArrived());
    ExpectTheLoaderStillWorks();
}

TEST_F(TextureLoader, HeldBlocksGoUpABoundedAmountPerFrame)
{
    QuietLog log;   // the fallback says why
    Backend().UseLoaderContext(nullptr, "none in this test");
    // Four blocks of 8 MB: three go up in the first frame, the fourth in the next.
    constexpr int Width = 4096, Height = 2048, Quarter = Width / 4;
    auto texture = std::make_shared<Texture2D>(Width, Height);
    texture->SetFilterMode(FilterMode::Point);
    texture->MakeNoLongerReadable();
    for (int i = 0; i < 4; ++i)
        texture->SetPixels32(i * Quarter, 0, Quarter, Height, std::vector<Color32>(static_cast<std::size_t>(Quarter) * Height, Red));
    texture->Apply();
    Show(texture);

    std::shared_ptr<Texture2D> screen = DrawAndReadScreen();
    EXPECT_TRUE(Near(screen->GetPixel32(8, 32), Red));
    EXPECT_TRUE(Near(screen->GetPixel32(40, 32), Red));
    EXPECT_TRUE(Near(screen->GetPixel32(56, 32), Black));
    EXPECT_TRUE(Renderer::Backend().IsUploading());

    screen = DrawAndReadScreen();
    EXPECT_TRUE(Near(screen->GetPixel32(56, 32), Red));
    EXPECT_FALSE(Renderer::Backend().IsUploading());
}

TEST_F(TextureLoader, BlocksOfArrivedStorageArePaintedOnTheLoaderThreadAndShowOnlyOnceWritten)
{
    MeshRenderer* quad = nullptr;
    const std::shared_ptr<Texture2D> tile = ArrivedTile(quad);
    if (!tile) GTEST_SKIP() << "no loader thread can be made here";
    HeldRedPainter painter;
    EXPECT_TRUE(Near(DrawAndReadScreen()->GetPixel32(48, 32), Green));
    ASSERT_TRUE(tile->PaintPixels32(0, 0, 1024, 2048, painter.Painter()));
    tile->Apply();

    // While its painter is under way the tile draws as transparent black, never as it is being written.
    std::shared_ptr<Texture2D> screen = DrawAndReadScreen();
    EXPECT_TRUE(Renderer::Backend().IsUploading());
    EXPECT_TRUE(Near(screen->GetPixel32(16, 32), Black));
    EXPECT_TRUE(Near(screen->GetPixel32(48, 32), Black));
    painter.goOn.set_value();
    ASSERT_TRUE(DrawUntilArrived());
    screen = DrawAndReadScreen();
    EXPECT_TRUE(Near(screen->GetPixel32(16, 32), Red));
    EXPECT_TRUE(Near(screen->GetPixel32(48, 32), Green));
    EXPECT_NE(painter.thread.get(), std::this_thread::get_id());
}

TEST_F(TextureLoader, ATextureDeletedWhileItsBlocksArePaintedLeavesTheLoaderWorking)
{
    MeshRenderer* quad = nullptr;
    std::shared_ptr<Texture2D> tile = ArrivedTile(quad);
    if (!tile) GTEST_SKIP() << "no loader thread can be made here";
    HeldRedPainter painter;
    tile->PaintPixels32(0, 0, 1024, 2048, painter.Painter());
    // A second block waits behind the first and is dropped with the texture.
    tile->PaintPixels32(1024, 0, 1024, 2048, [](std::span<Color32>) { ADD_FAILURE() << "painted for a texture that went"; });
    tile->Apply();
    Renderer::RenderFrame();
    tile.reset();
    Object::DestroyImmediate(&quad->GetGameObject());
    painter.goOn.set_value();
    EXPECT_TRUE(DrawUntilArrived());
    ExpectTheLoaderStillWorks();
}

TEST_F(TextureLoader, WithoutALoaderPaintedBlocksArePaintedAndSentInTheFrame)
{
    QuietLog log;   // the fallback says why
    Backend().UseLoaderContext(nullptr, "none in this test");
    auto tile = std::make_shared<Texture2D>(1024, 1024);
    tile->SetFilterMode(FilterMode::Point);
    tile->MakeNoLongerReadable();
    HeldRedPainter painter;
    painter.goOn.set_value();
    tile->PaintPixels32(0, 0, 512, 1024, painter.Painter());
    tile->Apply();
    Show(tile);
    const std::shared_ptr<Texture2D> screen = DrawAndReadScreen();
    EXPECT_FALSE(Renderer::Backend().IsUploading());
    EXPECT_TRUE(Near(screen->GetPixel32(16, 32), Red));
    EXPECT_TRUE(Near(screen->GetPixel32(48, 32), Black));
    EXPECT_EQ(painter.thread.get(), std::this_thread::get_id());
}
