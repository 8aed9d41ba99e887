#include "engine/io/Folders.h"
#include "engine/io/JpegCodec.h"
#include "engine/render/Layers.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureArray.h"
#include "engine/render/gl/GlTexture.h"
#include "tests/engine/gl/GlTest.h"
#include "tests/support/QuietLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace {
constexpr Color32 Red{255, 0, 0, 255};
constexpr Color32 Green{0, 255, 0, 255};
constexpr Color32 Blue{0, 0, 255, 255};
constexpr Color32 White{255, 255, 255, 255};
constexpr Color32 Black{0, 0, 0, 255};

// A 2 x 2 picture: red and green in the bottom row, blue and white above.
std::shared_ptr<Texture2D> Checker(FilterMode filter)
{
    auto texture = std::make_shared<Texture2D>(2, 2);
    const std::vector<Color32> texels{Red, Green, Blue, White};
    texture->SetPixels32(texels);
    texture->SetFilterMode(filter);
    texture->Apply();
    return texture;
}
}  // namespace

using GlPixels = GlTest;

TEST_F(GlPixels, TexturedQuadThroughOrthographicCameraLandsOnItsPixels)
{
    OrthoCamera(1.0f, Color::black);
    // Half the view's height on each side: pixels 16 to 47 of 64.
    Quad({0, 0, 0}, 0.5f, Unlit(Checker(FilterMode::Point)));
    const auto screen = DrawAndReadScreen();

    EXPECT_TRUE(Near(screen->GetPixel32(16, 16), Red));     // the picture's bottom-left texel at the bottom-left
    EXPECT_TRUE(Near(screen->GetPixel32(47, 16), Green));
    EXPECT_TRUE(Near(screen->GetPixel32(16, 47), Blue));
    EXPECT_TRUE(Near(screen->GetPixel32(47, 47), White));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{15, 30}, {48, 30}, {30, 15}, {30, 48}, {0, 0}})
        EXPECT_TRUE(Near(screen->GetPixel32(x, y), Black)) << x << ", " << y;
}

TEST_F(GlPixels, PointFilteringKeepsCellEdgesSharp)
{
    const struct { FilterMode filter; bool sharp; } cases[] = {{FilterMode::Point, true}, {FilterMode::Bilinear, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter == FilterMode::Point ? "point" : "bilinear");
        OrthoCamera(1.0f);
        MeshRenderer* quad = Quad({0, 0, 0}, 1.0f, Unlit(Checker(c.filter)));   // each texel covers 32 x 32 pixels
        const auto screen = DrawAndReadScreen();
        // Pixels either side of the edge between the red and the green cell.
        const Color32 left = screen->GetPixel32(31, 8), right = screen->GetPixel32(32, 8);
        EXPECT_EQ(Near(left, Red, 0) && Near(right, Green, 0), c.sharp);
        Object::DestroyImmediate(&quad->GetGameObject());
        Object::DestroyImmediate(&Camera::AllCameras().front()->GetGameObject());
    }
}

TEST_F(GlPixels, CameraViewportClipsItsDrawing)
{
    Camera* back = OrthoCamera(1.0f, Color::blue, "Back");
    back->SetDepth(0);
    back->SetCullingMask(0);   // sees nothing: only its background
    Camera* front = OrthoCamera(1.0f, Color::red, "Front");
    front->SetDepth(1);
    front->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
    // A quad far larger than the view: only the viewport shows it.
    Quad({0, 0, 0}, 50.0f, Unlit(SolidTexture(White)));
    const auto screen = DrawAndReadScreen();

    EXPECT_TRUE(Near(screen->GetPixel32(10, 32), Blue));
    EXPECT_TRUE(Near(screen->GetPixel32(31, 32), Blue));
    EXPECT_TRUE(Near(screen->GetPixel32(32, 32), White));
    EXPECT_TRUE(Near(screen->GetPixel32(63, 63), White));
    EXPECT_EQ(front->pixelWidth(), 32);
}

TEST_F(GlPixels, CameraOnPartOfTheScreenClearsOnlyItsViewport)
{
    // The back camera fills the screen with a near green quad (writing depth);
    // the front one, on the right half, has a far white quad behind it that
    // shows only where its clear reset the depth.
    const struct { CameraClearFlags flags; Color32 right; const char* name; } cases[] = {
        {CameraClearFlags::SolidColor, White, "colour and depth"},
        {CameraClearFlags::Depth, White, "depth only"},
        {CameraClearFlags::Nothing, Green, "nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* back = OrthoCamera(1.0f, Color::blue, "Back");
        back->SetDepth(0);
        back->SetCullingMask(1 << 1);
        MeshRenderer* nearQuad = Quad({0, 0, -1}, 50.0f, Unlit(SolidTexture(Green)), "Near");
        nearQuad->GetGameObject().SetLayer(1);
        Camera* front = OrthoCamera(1.0f, Color::red, "Front");
        front->SetDepth(1);
        front->SetClearFlags(c.flags);
        front->SetCullingMask(1 << 2);
        front->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
        // Half the view's height: pixels 16 to 47 of the screen's 64, and the
        // right half's 32 columns from 40 to 55.
        MeshRenderer* farQuad = Quad({0, 0, 1}, 0.5f, Unlit(SolidTexture(White)), "Far");
        farQuad->GetGameObject().SetLayer(2);
        const auto screen = DrawAndReadScreen();

        EXPECT_TRUE(Near(screen->GetPixel32(10, 32), Green));   // the back camera's half, untouched
        EXPECT_TRUE(Near(screen->GetPixel32(31, 5), Green));
        EXPECT_TRUE(Near(screen->GetPixel32(48, 32), c.right));   // the far quad, or the near one where depth stayed
        const Color32 cleared = c.flags == CameraClearFlags::SolidColor ? Red : Green;
        EXPECT_TRUE(Near(screen->GetPixel32(33, 5), cleared));   // the front half outside its quad
        EXPECT_TRUE(Near(screen->GetPixel32(63, 63), cleared));
        for (GameObject* object : {&nearQuad->GetGameObject(), &farQuad->GetGameObject(), &back->GetGameObject(), &front->GetGameObject()})
            Object::DestroyImmediate(object);
    }
}

TEST_F(GlPixels, ThePictureLayersIgnoreTheColourTheirQuadsCarry)
{
    // The interface draws its images as quads carrying the image's colour; the
    // picture layers' shaders also serve such images and must draw the same
    // whatever that colour is.
    for (const char* shader : {"Custom/GrayShader", "Custom/TilingShader", "My/HighlightedGridShader2", "Custom/AlphaBaseShader"}) {
        SCOPED_TRACE(shader);
        Camera* camera = OrthoCamera(1.0f, Color::black);
        const auto material = std::make_shared<Material>(Shader::Find(shader));
        const auto texture = SolidTexture(Color32{200, 100, 50, 255});
        const int drawer = Renderer::AddOverlayDrawer([&] {
            QuadStyle style;
            style.texture = texture;
            style.material = material.get();
            Renderer::DrawQuad(Renderer::RectQuad({4, 4, 24, 24}, {0, 0, 1, 1}, Color::white), style);
            Renderer::DrawQuad(Renderer::RectQuad({36, 36, 24, 24}, {0, 0, 1, 1}, Color{0.2f, 0.4f, 0.6f, 0.5f}), style);
        });
        const auto screen = DrawAndReadScreen();
        Renderer::RemoveOverlayDrawer(drawer);
        EXPECT_NE(screen->GetPixel32(16, 16), (Color32{0, 0, 0, 255}));   // it drew
        EXPECT_EQ(screen->GetPixel32(16, 16), screen->GetPixel32(48, 48));
        Object::DestroyImmediate(&camera->GetGameObject());
    }
}

TEST_F(GlPixels, TransparentLayersBlendBackToFront)
{
    OrthoCamera(1.0f, Color::black);
    auto halfRed = std::make_shared<Material>(Shader::Find("UI/Default"));
    halfRed->SetColor(Color{1, 0, 0, 0.5f});
    auto halfBlue = std::make_shared<Material>(Shader::Find("UI/Default"));
    halfBlue->SetColor(Color{0, 0, 1, 0.5f});
    // Made nearest first, so creation order alone would blend them the wrong way round.
    Quad({0, 0, -1}, 1.0f, halfBlue, "Near");
    Quad({0, 0, 0}, 1.0f, halfRed, "Far");
    const auto screen = DrawAndReadScreen();

    // Red over black, then blue over that: (0.25, 0, 0.5).
    EXPECT_TRUE(Near(screen->GetPixel32(32, 32), Color32{64, 0, 128, 255}, 2));
}

TEST_F(GlPixels, MultisampledRenderTextureReadsBackAsJpegOfItsColours)
{
    auto target = std::make_shared<RenderTexture>(64, 64, 24);
    target->SetAntiAliasing(8);
    Camera* camera = OrthoCamera(1.0f, Color::black);
    camera->SetTargetTexture(target);
    camera->SetEnabled(false);   // drawn on demand, as an export does
    Quad({-0.5f, 0, 0}, 0.5f, Unlit(SolidTexture(Red)), "Left");
    Quad({0.5f, 0, 0}, 0.5f, Unlit(SolidTexture(Green)), "Right");
    // A quad turned 45 degrees: its slanted edges are where the samples show.
    MeshRenderer* diamond = Quad({0, 0, -1}, 0.3f, Unlit(SolidTexture(Blue)), "Diamond");
    diamond->GetTransform().SetRotation(Quaternion::Euler(0, 0, 45));

    ASSERT_TRUE(camera->Render());
    EXPECT_GT(target->EffectiveAntiAliasing(), 1);
    EXPECT_LE(target->EffectiveAntiAliasing(), std::min(8, Renderer::Backend().MaxAntiAliasing()));
    RenderTexture::SetActive(target);
    Texture2D picture(64, 64, TextureFormat::RGB24);
    ASSERT_TRUE(RenderTexture::ReadPixels(picture, Rect{0, 0, 64, 64}, 0, 0));
    RenderTexture::SetActive(nullptr);

    // Some pixel on the diamond's rim mixes blue with what lies behind it.
    bool mixed = false;
    for (int y = 0; y < 64 && !mixed; ++y) {
        for (int x = 0; x < 64 && !mixed; ++x) {
            const Color32 p = picture.GetPixel32(x, y);
            mixed = p.b > 20 && p.b < 235;
        }
    }
    EXPECT_TRUE(mixed) << "no smoothed pixel along the diamond's edge";

    const std::vector<std::uint8_t> jpeg = picture.EncodeToJPG(100);
    ASSERT_FALSE(jpeg.empty());
    const auto decoded = DecodeJpeg(jpeg);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width, 64);
    ASSERT_EQ(decoded->height, 64);
    auto at = [&](int x, int yFromBottom) {
        const std::size_t i = 4 * (static_cast<std::size_t>(x) + 64 * static_cast<std::size_t>(63 - yFromBottom));
        return Color32{decoded->rgba[i], decoded->rgba[i + 1], decoded->rgba[i + 2], 255};
    };
    EXPECT_TRUE(Near(at(4, 32), Red, 8));
    EXPECT_TRUE(Near(at(60, 32), Green, 8));
    EXPECT_TRUE(Near(at(32, 32), Blue, 8));
    EXPECT_TRUE(Near(at(32, 2), Black, 8));
}

TEST_F(GlPixels, InstancedCubesDrawWithTheirOwnColours)
{
    Camera* camera = OrthoCamera(1.6f, Color::black);
    camera->GetTransform().SetPosition({0, 0, -10});
    auto shared = std::make_shared<Material>(Shader::Find("Unlit/VertexColor"));
    auto cube = Mesh::CreateCube(0.8f);
    const Color colours[9] = {Color::red,  Color::green,   Color::blue,  Color::yellow, Color::cyan,
                              Color::magenta, Color::white, Color::grey, Color{1.0f, 0.5f, 0.0f, 1.0f}};
    for (int i = 0; i < 9; ++i) {
        GameObject* object = GameObject::Create("Cube");
        object->GetTransform().SetPosition({static_cast<float>(i % 3 - 1), static_cast<float>(i / 3 - 1), 0});
        // Turned a little so the cube's sides show too: back faces must not hide the front.
        object->GetTransform().SetRotation(Quaternion::Euler(10, 15, 0));
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetMesh(cube);
        renderer->SetSharedMaterial(shared);
        renderer->PropertyBlock().SetColor("_Color", colours[i]);
    }
    const auto screen = DrawAndReadScreen();

    for (int i = 0; i < 9; ++i) {
        const Vector3 p = camera->WorldToScreenPoint({static_cast<float>(i % 3 - 1), static_cast<float>(i / 3 - 1), 0});
        EXPECT_TRUE(Near(screen->GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y)), colours[i].ToColor32(), 1))
            << "cube " << i;
    }
    EXPECT_TRUE(Near(screen->GetPixel32(0, 0), Black));
    EXPECT_EQ(Renderer::LastFrameStats().drawCalls, 1);
    EXPECT_EQ(Renderer::LastFrameStats().instances, 9);
}

TEST_F(GlPixels, PerspectiveCameraShowsNearerThingsLarger)
{
    GameObject* object = GameObject::Create("Camera");
    auto* camera = object->AddComponent<Camera>();
    camera->SetFieldOfView(60);
    auto material = std::make_shared<Material>(Shader::Find("Unlit/VertexColor"));
    const struct { Vector3 position; Color colour; } quads[] = {{{-1.0f, 0, 4.0f}, Color::red}, {{1.5f, 0, 8.0f}, Color::green}};
    for (const auto& q : quads) Quad(q.position, 0.5f, material)->PropertyBlock().SetColor("_Color", q.colour);
    const auto screen = DrawAndReadScreen();
    auto widthOf = [&](Color32 colour) {
        int count = 0;
        for (int x = 0; x < ScreenPixels; ++x) count += Near(screen->GetPixel32(x, 32), colour, 1) ? 1 : 0;
        return count;
    };
    // One unit seen d units away fills 1 / (2 tan 30 d) of the view.
    auto expected = [](float distance) { return 64.0f / (2.0f * std::tan(30.0f * Mathf::Deg2Rad) * distance); };
    EXPECT_NEAR(widthOf(Red), expected(4.0f), 1.5f);
    EXPECT_NEAR(widthOf(Green), expected(8.0f), 1.5f);
}

TEST_F(GlPixels, ArrayTextureLayerFollowsEachObjectsTextureIndex)
{
    TempDir package;
    std::filesystem::create_directories(package / "shaders/Test");
    WriteTextFile(package / "shaders/Test/Layered.glsl",
                  "#pragma cull off\n"
                  "#pragma property sampler2DArray _Layers\n"
                  "#pragma instanced float _TextureIndex\n"
                  "#pragma vertex\n"
                  "out vec2 uv;\n"
                  "void main() { PassInstanceData(); uv = mk_UV; gl_Position = ObjectToClip(mk_Position); }\n"
                  "#pragma fragment\n"
                  "in vec2 uv; out vec4 fragColor;\n"
                  "void main() { fragColor = texture(_Layers, vec3(uv, _TextureIndex)); }\n");
    const std::string previousPackage = Folders::PackagePath();
    Folders::SetPackagePath(package.Path().string());
    Shader::ReloadAll();

    auto layers = std::make_shared<TextureArray>();
    layers->Add(SolidTexture(Red, 4, 4));
    layers->Add(SolidTexture(Blue, 4, 4));
    auto material = std::make_shared<Material>(Shader::Find("Test/Layered"));
    material->SetTextureArray("_Layers", layers);
    OrthoCamera(1.0f);
    MeshRenderer* first = Quad({-0.5f, 0, 0}, 0.5f, material, "First");
    first->PropertyBlock().SetTextureIndex(0);
    MeshRenderer* second = Quad({0.5f, 0, 0}, 0.5f, material, "Second");
    second->PropertyBlock().SetTextureIndex(1);
    second->SetMesh(first->mesh());   // one mesh, one material: one instanced draw
    const auto screen = DrawAndReadScreen();

    EXPECT_TRUE(Near(screen->GetPixel32(16, 32), Red));
    EXPECT_TRUE(Near(screen->GetPixel32(48, 32), Blue));
    EXPECT_EQ(Renderer::LastFrameStats().drawCalls, 1);

    Folders::SetPackagePath(previousPackage);
    Shader::ReloadAll();
}

TEST_F(GlPixels, RenderTextureShowsOnAMaterialAfterItsCameraDrew)
{
    const int onlyTarget = LayerMask::GetMask({"Water"});
    auto target = std::make_shared<RenderTexture>(8, 8, 0);
    Camera* offscreen = OrthoCamera(1.0f, Color::green, "Offscreen");
    offscreen->SetTargetTexture(target);
    offscreen->SetCullingMask(onlyTarget);
    Camera* main = OrthoCamera(1.0f, Color::black, "Main");
    main->SetCullingMask(~onlyTarget);
    auto material = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
    material->SetMainTexture(target);
    Quad({0, 0, 0}, 0.5f, material);
    const auto screen = DrawAndReadScreen();

    EXPECT_TRUE(Near(screen->GetPixel32(32, 32), Green));
    EXPECT_TRUE(Near(screen->GetPixel32(4, 4), Black));
}

TEST_F(GlPixels, OverlayQuadsDrawInScreenPixelsInsideTheirClip)
{
    OrthoCamera(1.0f, Color::black);
    const int drawer = Renderer::AddOverlayDrawer([] {
        QuadStyle style;
        style.texture = SolidTexture(White);
        style.clip = PixelRect{10, 10, 10, 20};
        Renderer::DrawQuad(Renderer::RectQuad({10, 10, 20, 20}, {0, 0, 1, 1}, Color::red), style);
        Renderer::DrawQuad(Renderer::RectQuad({40, 40, 10, 10}, {0, 0, 1, 1}, Color{0, 0, 1, 0.5f}));
    });
    const auto screen = DrawAndReadScreen();
    Renderer::RemoveOverlayDrawer(drawer);

    EXPECT_TRUE(Near(screen->GetPixel32(10, 10), Red));
    EXPECT_TRUE(Near(screen->GetPixel32(19, 29), Red));
    EXPECT_TRUE(Near(screen->GetPixel32(20, 15), Black));   // inside the quad, outside the clip
    EXPECT_TRUE(Near(screen->GetPixel32(9, 15), Black));
    EXPECT_TRUE(Near(screen->GetPixel32(45, 45), Color32{0, 0, 128, 255}));   // half blue over black
}

// The interface passes a quad's colour flat (one per quad, nothing
// interpolated): each quad of one draw shows its own colour from edge to edge,
// up to the quad beside it.
TEST_F(GlPixels, QuadsOfOneDrawShowEachTheirOwnColourEdgeToEdge)
{
    OrthoCamera(1.0f, Color::black);
    const int drawer = Renderer::AddOverlayDrawer([] {
        const Quad2D quads[] = {Renderer::RectQuad({0, 0, 16, 32}, {0, 0, 1, 1}, Color::red),
                                Renderer::RectQuad({16, 0, 16, 32}, {0, 0, 1, 1}, Color::green),
                                Renderer::RectQuad({32, 0, 16, 32}, {0, 0, 1, 1}, Color{0, 0, 1, 0.5f})};
        Renderer::DrawQuads(quads);
    });
    const auto screen = DrawAndReadScreen();
    Renderer::RemoveOverlayDrawer(drawer);

    const Color32 expected[] = {Red, Green, Color32{0, 0, 128, 255}};
    for (int x = 0; x < 48; ++x)
        for (int y = 0; y < 32; ++y) {
            const Color32 pixel = screen->GetPixel32(x, y), want = expected[x / 16];
            ASSERT_TRUE(Near(Color32{pixel.r, pixel.g, pixel.b, 255}, want)) << "pixel " << x << ", " << y;
        }
    EXPECT_TRUE(Near(screen->GetPixel32(48, 10), Black));
}

// Quads with no texture of their own draw with a program that samples
// nothing; every pixel is what the same quads give on a white texture:
// blended over a picture, written opaque, clipped, faint or nearly so.
TEST_F(GlPixels, QuadsWithNoTextureDrawTheSamePixelsAsOnAWhiteTexture)
{
    OrthoCamera(1.0f, Color::black);
    const std::shared_ptr<Texture2D> picture = Checker(FilterMode::Bilinear);
    const std::shared_ptr<Texture2D> white = SolidTexture(White);
    struct Case {
        Rect rect;
        Color colour;
        bool opaque;
        std::optional<PixelRect> clip;
    };
    const Case cases[] = {
        {{2, 2, 20, 20}, Color::red, false, std::nullopt},
        {{10, 30, 30, 20}, Color{0.2f, 0.4f, 0.6f, 0.5f}, false, std::nullopt},
        {{30, 5, 30, 30}, Color{0.9f, 0.1f, 0.3f, 0.77f}, false, std::nullopt},
        {{40, 40, 20, 20}, Color{0.31f, 0.62f, 0.93f, 0.01f}, false, std::nullopt},
        {{0, 50, 64, 10}, Color{0.5f, 0.25f, 0.75f, 0.4f}, true, std::nullopt},
        {{5, 5, 50, 50}, Color{0.1f, 0.8f, 0.2f, 0.6f}, false, PixelRect{20, 20, 9, 7}},
    };
    const auto drawn = [&](bool onWhite) {
        const int drawer = Renderer::AddOverlayDrawer([&] {
            QuadStyle behind;
            behind.texture = picture;
            Renderer::DrawQuad(Renderer::RectQuad({0, 0, 64, 64}, {0, 0, 1, 1}, Color::white), behind);
            for (const Case& c : cases) {
                QuadStyle style;
                if (onWhite) style.texture = white;
                style.opaque = c.opaque;
                style.clip = c.clip;
                Renderer::DrawQuad(Renderer::RectQuad(c.rect, {0, 0, 1, 1}, c.colour), style);
            }
        });
        const auto screen = DrawAndReadScreen();
        Renderer::RemoveOverlayDrawer(drawer);
        return screen;
    };
    const auto untextured = drawn(false);
    const auto onWhite = drawn(true);

    EXPECT_NE(untextured->GetPixel32(10, 10), onWhite->GetPixel32(50, 50));   // the quads drew
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(untextured->GetPixel32(x, y), onWhite->GetPixel32(x, y)) << "pixel " << x << ", " << y;
}

TEST_F(GlPixels, OpaqueQuadsReplaceWhatIsBehindAndTheNextDrawBlendsAgain)
{
    OrthoCamera(1.0f, Color::blue);
    // Half-transparent red texels: blended they mix with the blue behind, drawn
    // as opaque they are written as they are.
    const std::shared_ptr<Texture2D> halfRed = SolidTexture(Color32{255, 0, 0, 128});
    const int drawer = Renderer::AddOverlayDrawer([halfRed] {
        QuadStyle opaque;
        opaque.texture = halfRed;
        opaque.opaque = true;
        Renderer::DrawQuad(Renderer::RectQuad({0, 0, 32, 64}, {0, 0, 1, 1}, Color::white), opaque);
        QuadStyle blended;
        blended.texture = halfRed;
        Renderer::DrawQuad(Renderer::RectQuad({32, 0, 32, 64}, {0, 0, 1, 1}, Color::white), blended);
    });
    const auto screen = DrawAndReadScreen();
    Renderer::RemoveOverlayDrawer(drawer);

    const Color32 written = screen->GetPixel32(10, 30), mixed = screen->GetPixel32(50, 30);
    // The screen may keep no alpha of its own: the colours tell the draws apart.
    EXPECT_TRUE(Near(written, Color32{255, 0, 0, written.a}));
    EXPECT_TRUE(Near(mixed, Color32{128, 0, 127, mixed.a}));
}

TEST_F(GlPixels, ParticlesDrawAsCameraFacingQuads)
{
    OrthoCamera(1.0f, Color::black);
    GameObject* object = GameObject::Create("Burst");
    auto* particles = object->AddComponent<ParticleSystem>();
    particles->startColor = Color::green;
    particles->startSize = 0.5f;
    particles->startSpeed = 0.0f;
    particles->startLifetime = 1.0f;
    particles->Emit(3);
    const auto screen = DrawAndReadScreen();

    EXPECT_TRUE(Near(screen->GetPixel32(32, 32), Green, 40));   // the soft dot is strongest at its centre
    EXPECT_TRUE(Near(screen->GetPixel32(4, 4), Black));
    particles->Simulate(1.5f);
    EXPECT_FALSE(particles->IsAlive());
    const auto after = DrawAndReadScreen();
    EXPECT_TRUE(Near(after->GetPixel32(32, 32), Black));
}

TEST_F(GlPixels, BrokenShaderIsReportedOnceAndDrawsAsUnlitTexture)
{
    TempDir package;
    std::filesystem::create_directories(package / "shaders/Test");
    WriteTextFile(package / "shaders/Test/Broken.glsl",
                  "#pragma vertex\nvoid main() { gl_Position = ObjectToClip(mk_Position) }\n"
                  "#pragma fragment\nout vec4 c; void main() { c = vec4(1.0); }\n");
    const std::string previousPackage = Folders::PackagePath();
    Folders::SetPackagePath(package.Path().string());
    Shader::ReloadAll();
    QuietLog log;

    OrthoCamera(1.0f);
    auto material = std::make_shared<Material>(Shader::Find("Test/Broken"));
    material->SetMainTexture(SolidTexture(Green));
    Quad({0, 0, 0}, 0.5f, material);
    auto missing = std::make_shared<Material>(Shader::Find("Test/NotThere"));
    missing->SetMainTexture(SolidTexture(Blue));
    Quad({0, 0.75f, 0}, 0.25f, missing, "Missing");
    DrawAndReadScreen();
    const auto screen = DrawAndReadScreen();
    EXPECT_TRUE(Near(screen->GetPixel32(32, 32), Green));
    EXPECT_TRUE(Near(screen->GetPixel32(32, 56), Blue));
    EXPECT_EQ(log.Count("shader \"Test/Broken\""), 1);
    EXPECT_EQ(log.Count("shader \"Test/NotThere\""), 1);
    EXPECT_TRUE(log.Contains("vertex stage"));
    Folders::SetPackagePath(previousPackage);
    Shader::ReloadAll();
}

TEST_F(GlPixels, MeshWithAnIndexOutOfRangeIsSkippedAndTheRestDraws)
{
    QuietLog log;
    OrthoCamera(1.0f);
    MeshRenderer* broken = Quad({0, 0, 0}, 1.0f, Unlit(SolidTexture(Red)), "Broken");
    auto bad = std::make_shared<Mesh>();
    bad->name = "bad";
    bad->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    bad->SetTriangles({0, 1, 7});
    broken->SetMesh(bad);
    Quad({0, 0, 1}, 0.25f, Unlit(SolidTexture(Green)), "Good");
    DrawAndReadScreen();
    const auto screen = DrawAndReadScreen();

    EXPECT_TRUE(Near(screen->GetPixel32(32, 32), Green));
    EXPECT_EQ(log.Count("mesh \"bad\""), 1);
}

TEST_F(GlPixels, RenderersPreparedToDrawBelowAnInactiveRootWriteNoPixelAndGetTheirTexturesReady)
{
    OrthoCamera(1.0f, Color::blue);
    // A far quad that shows, then the layers of an inactive root in front of it.
    Quad({0, 0, 1}, 0.5f, Unlit(SolidTexture(Green)), "Behind");
    GameObject* root = GameObject::Create("Root");
    MeshRenderer* shown = Quad({0, 0, 0}, 1.0f, Unlit(SolidTexture(Red)), "Layer");
    shown->GetTransform().SetParent(&root->GetTransform(), false);
    MeshRenderer* hidden = Quad({0, 0, 0}, 1.0f, Unlit(SolidTexture(White)), "Switched off");
    hidden->GetTransform().SetParent(&root->GetTransform(), false);
    hidden->GetGameObject().SetActive(false);
    root->SetActive(false);
    const auto textureOf = [](const MeshRenderer* renderer) { return renderer->sharedMaterial()->mainTexture().texture; };

    Renderer::PrepareToDraw(*root);
    std::shared_ptr<Texture2D> screen = DrawAndReadScreen();
    EXPECT_TRUE(Near(screen->GetPixel32(32, 32), Green));   // nothing written, colour or depth
    EXPECT_TRUE(Near(screen->GetPixel32(2, 2), Blue));
    EXPECT_NE(textureOf(shown)->GpuData(), nullptr);
    EXPECT_EQ(textureOf(hidden)->GpuData(), nullptr);        // it would not show with the root

    // For that frame only: a new texture is not made ready later.
    shown->sharedMaterial()->SetMainTexture(SolidTexture(Red));
    DrawAndReadScreen();
    EXPECT_EQ(textureOf(shown)->GpuData(), nullptr);

    root->SetActive(true);
    screen = DrawAndReadScreen();
    EXPECT_TRUE(Near(screen->GetPixel32(32, 32), Red));
    EXPECT_TRUE(Near(screen->GetPixel32(2, 2), Red));
}

TEST_F(GlPixels, QuadStylesPreparedToDrawWriteNoPixelAndGetTheirTexturesReady)
{
    OrthoCamera(1.0f, Color::blue);
    const std::shared_ptr<Texture2D> blended = SolidTexture(Red), opaque = SolidTexture(Green);
    const QuadStyle styles[] = {{blended, nullptr, std::nullopt, false}, {opaque, nullptr, std::nullopt, true}};
    Renderer::PrepareToDrawQuads(styles);
    std::shared_ptr<Texture2D> screen = DrawAndReadScreen();
    for (const auto& [x, y] : {std::pair{0, 0}, {32, 32}, {63, 63}}) EXPECT_TRUE(Near(screen->GetPixel32(x, y), Blue)) << x << ", " << y;
    EXPECT_NE(blended->GpuData(), nullptr);
    EXPECT_NE(opaque->GpuData(), nullptr);
    EXPECT_EQ(Renderer::LastFrameStats().drawCalls, 0);   // not counted as drawn
}

// A texture changed in blocks after it was drawn shows the blocks and keeps
// the rest, whether its storage is made afresh (a small one) or the blocks are
// written into it (one of over 4 MB).
TEST_F(GlPixels, BlocksChangedAfterTheTextureWasDrawnShowAndTheRestStays)
{
    for (const int side : {4, 1040}) {
        SCOPED_TRACE("side " + std::to_string(side));
        Camera* camera = OrthoCamera(1.0f);
        // 4 x 4 cells over the whole screen, 16 x 16 pixels each.
        const int cell = side / 4;
        const std::shared_ptr<Texture2D> texture = SolidTexture(Red, side, side);
        texture->SetFilterMode(FilterMode::Point);
        MeshRenderer* quad = Quad({0, 0, 0}, 1.0f, Unlit(texture));
        DrawAndReadScreen();
        ASSERT_NE(texture->GpuData(), nullptr);

        const auto paint = [&](int x, int y, int cellsWide, Color32 colour) {
            const int width = cellsWide * cell;
            texture->SetPixels32(x * cell, y * cell, width, cell,
                                 std::vector<Color32>(static_cast<std::size_t>(width) * static_cast<std::size_t>(cell), colour));
            texture->ApplyBlock(x * cell, y * cell, width, cell);
        };
        paint(1, 1, 2, Green);
        paint(3, 3, 1, Blue);
        const auto screen = DrawAndReadScreen();
        const auto at = [&](int x, int y) { return screen->GetPixel32(x * 16 + 8, y * 16 + 8); };
        EXPECT_TRUE(Near(at(1, 1), Green));
        EXPECT_TRUE(Near(at(2, 1), Green));
        EXPECT_TRUE(Near(at(3, 3), Blue));
        for (const auto& [x, y] : {std::pair{0, 0}, {3, 1}, {1, 3}, {2, 2}, {0, 3}, {3, 0}})
            EXPECT_TRUE(Near(at(x, y), Red)) << x << ", " << y;

        Object::DestroyImmediate(&quad->GetGameObject());
        Object::DestroyImmediate(&camera->GetGameObject());
    }
}

// A block changed after the frames that drew the texture have finished goes
// into its storage in place when it is sent before any drawing is queued
// again; once a pass is queued (the write would wait for it) the texture gets
// fresh storage. Either way the frame shows the block.
TEST_F(GlPixels, BlocksSentOnceTheDrawingIsDoneGoInPlaceAndFreshWhileDrawingIsQueued)
{
    const struct {
        const char* name;
        bool passQueuedFirst;
        bool sameStorage;
    } cases[] = {{"sent before the next frame draws", false, true}, {"sent after a camera pass was queued", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* camera = OrthoCamera(1.0f);
        const std::shared_ptr<Texture2D> texture = SolidTexture(Red, 4, 4);
        texture->SetFilterMode(FilterMode::Point);
        MeshRenderer* quad = Quad({0, 0, 0}, 1.0f, Unlit(texture));
        DrawAndReadScreen();   // drawn, and read back: that drawing is done
        const auto storage = [&] { return dynamic_cast<const GlTexture&>(*texture->GpuData()).id; };
        const unsigned drawnFrom = storage();

        texture->SetPixels32(1, 1, 2, 1, std::vector<Color32>(2, Green));
        texture->ApplyBlock(1, 1, 2, 1);
        if (c.passQueuedFirst) Renderer::RenderCamera(*camera);
        Renderer::Backend().Upload(*texture);
        EXPECT_EQ(storage() == drawnFrom, c.sameStorage);
        const auto screen = DrawAndReadScreen();
        const auto at = [&](int x, int y) { return screen->GetPixel32(x * 16 + 8, y * 16 + 8); };
        EXPECT_TRUE(Near(at(1, 1), Green));
        EXPECT_TRUE(Near(at(2, 1), Green));
        for (const auto& [x, y] : {std::pair{0, 1}, {3, 1}, {1, 0}, {2, 2}}) EXPECT_TRUE(Near(at(x, y), Red)) << x << ", " << y;

        Object::DestroyImmediate(&quad->GetGameObject());
        Object::DestroyImmediate(&camera->GetGameObject());
    }
}
