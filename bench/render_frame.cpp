// Frame times on the offscreen GLES context at the game's 1080 x 1920: an
// empty cleared frame, a voxel model of 50 000 instanced cubes, and a screen
// of textured quads in layers as the 2D picture draws. Each loaded frame is
// reported as a ratio to an empty frame that the same benchmark draws first
// with its own camera ("x_empty", beside "empty_frame_ms").
#include "bench/support/GameBench.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {
constexpr int ScreenWidth = 1080;
constexpr int ScreenHeight = 1920;
constexpr int CubeCount = 50000;
constexpr int QuadPixels = 60;          // one tile of the quad screen
constexpr int LayerTexturePixels = 256;

constexpr int EmptyFrames = 60;

std::unique_ptr<SdlPlatform> MakePlatform(benchmark::State& state)
{
    auto platform = GameBench::OffscreenPlatform(ScreenWidth, ScreenHeight);
    if (!platform) state.SkipWithError("no GLES 3 context");
    return platform;
}

Camera* MakeCamera(bool orthographic, float size)
{
    GameObject* object = GameObject::Create("Camera");
    auto* camera = object->AddComponent<Camera>();
    camera->SetOrthographic(orthographic);
    camera->SetOrthographicSize(size);
    camera->SetFarClipPlane(500.0f);
    camera->SetBackgroundColor(Color{0.2f, 0.2f, 0.25f, 1.0f});
    return camera;
}

// One frame drawn and finished on the GPU; seconds.
double RenderedFrameSeconds()
{
    const auto start = std::chrono::steady_clock::now();
    Renderer::RenderFrame();
    Renderer::Backend().Finish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The baseline of the benchmark that calls it, before it adds anything to
// draw: its camera clearing the screen, the median of the frames after the
// first quarter.
double EmptyFrameSeconds()
{
    std::vector<double> frames;
    for (int i = 0; i < EmptyFrames; ++i) frames.push_back(RenderedFrameSeconds());
    frames.erase(frames.begin(), frames.begin() + EmptyFrames / 4);
    std::nth_element(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2), frames.end());
    return frames[frames.size() / 2];
}

// Draws frames, each one finished on the GPU, and reports their mean time.
void MeasureFrames(benchmark::State& state, double emptyFrameSeconds)
{
    RenderedFrameSeconds();   // uploads happen once, outside the timing
    double seconds = 0.0;
    for (auto _ : state) seconds += RenderedFrameSeconds();
    const double perFrame = seconds / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = perFrame * 1000.0;
    state.counters["empty_frame_ms"] = emptyFrameSeconds * 1000.0;
    state.counters["x_empty"] = perFrame / emptyFrameSeconds;
    state.counters["draw_calls"] = Renderer::LastFrameStats().drawCalls;
    state.counters["instances"] = Renderer::LastFrameStats().instances;
}

void BM_EmptyFrame(benchmark::State& state)
{
    auto platform = MakePlatform(state);
    if (!platform->IsReady()) return;
    MakeCamera(true, 1.0f);
    MeasureFrames(state, EmptyFrameSeconds());
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A hollow voxel block seen from the 3D game's angle: every cube its own
// object with its own colour, sharing the cube mesh and the material.
void BM_InstancedCubes50000(benchmark::State& state)
{
    auto platform = MakePlatform(state);
    if (!platform->IsReady()) return;
    Camera* camera = MakeCamera(true, 40.0f);
    camera->GetTransform().SetRotation(Quaternion::Euler(22, -35, 0));
    camera->GetTransform().SetPosition(camera->GetTransform().Forward() * -150.0f);
    const double empty = EmptyFrameSeconds();

    auto mesh = Mesh::CreateCube(1.0f);
    auto material = std::make_shared<Material>(Shader::Find("Unlit/VertexColor"));
    GameObject* model = GameObject::Create("3DVox");
    const int side = static_cast<int>(std::ceil(std::sqrt(CubeCount / 6.0))) + 1;   // cubes on the block's faces
    int made = 0;
    for (int x = 0; x < side && made < CubeCount; ++x)
        for (int y = 0; y < side && made < CubeCount; ++y)
            for (int z = 0; z < side && made < CubeCount; ++z) {
                const bool surface = x == 0 || y == 0 || z == 0 || x == side - 1 || y == side - 1 || z == side - 1;
                if (!surface) continue;
                GameObject* cube = GameObject::Create("Voxel");
                cube->GetTransform().SetParent(&model->GetTransform(), false);
                cube->GetTransform().SetLocalPosition(Vector3{float(x), float(y), float(z)} - Vector3::One() * (side * 0.5f));
                auto* renderer = cube->AddComponent<MeshRenderer>();
                renderer->SetMesh(mesh);
                renderer->SetSharedMaterial(material);
                renderer->PropertyBlock().SetColor("_Color", Color{x / float(side), y / float(side), z / float(side), 1});
                ++made;
            }
    state.counters["cubes"] = made;
    MeasureFrames(state, empty);
}
BENCHMARK(BM_InstancedCubes50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The screen tiled with textured, alpha-blended quads (one draw per tile
// texture), under four full-screen point-filtered layers like the 2D picture's.
void BM_TexturedQuadScreen(benchmark::State& state)
{
    auto platform = MakePlatform(state);
    if (!platform->IsReady()) return;
    const float halfHeight = ScreenHeight * 0.5f;
    Camera* camera = MakeCamera(true, halfHeight);
    camera->GetTransform().SetPosition({ScreenWidth * 0.5f, halfHeight, -10.0f});
    const double empty = EmptyFrameSeconds();

    auto texture = std::make_shared<Texture2D>(LayerTexturePixels, LayerTexturePixels);
    std::vector<Color32> texels(LayerTexturePixels * LayerTexturePixels);
    for (std::size_t i = 0; i < texels.size(); ++i)
        texels[i] = Color32{std::uint8_t(i * 7), std::uint8_t(i * 13), std::uint8_t(i * 3), std::uint8_t(128 + i % 128)};
    texture->SetPixels32(texels);
    texture->SetFilterMode(FilterMode::Point);
    texture->Apply();
    auto material = std::make_shared<Material>(Shader::Find("UI/Default"));
    material->SetMainTexture(texture);

    auto tile = Mesh::CreateQuad(QuadPixels * 0.5f);
    int quads = 0;
    for (int y = 0; y < ScreenHeight; y += QuadPixels)
        for (int x = 0; x < ScreenWidth; x += QuadPixels) {
            GameObject* object = GameObject::Create("Tile");
            object->GetTransform().SetPosition({x + QuadPixels * 0.5f, y + QuadPixels * 0.5f, 0.0f});
            auto* renderer = object->AddComponent<MeshRenderer>();
            renderer->SetMesh(tile);
            renderer->SetSharedMaterial(material);
            ++quads;
        }
    auto layer = Mesh::CreateQuad(1.0f);
    for (int i = 0; i < 4; ++i) {
        GameObject* object = GameObject::Create("Layer");
        object->GetTransform().SetPosition({ScreenWidth * 0.5f, halfHeight, -1.0f - i});
        object->GetTransform().SetLocalScale({ScreenWidth * 0.5f, halfHeight, 1.0f});
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetMesh(layer);
        renderer->SetSharedMaterial(material);
        ++quads;
    }
    state.counters["quads"] = quads;
    MeasureFrames(state, empty);
}
BENCHMARK(BM_TexturedQuadScreen)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
