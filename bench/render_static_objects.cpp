// The engine's own cost of a frame with many objects that do not move: the
// renderer's collection, sorting and batching and the world matrices, with the
// recording backend (which draws nothing), so what is timed is the engine's
// work alone. 50 000 cubes, each its own object under one model object, each
// with its own colour and number layer in a property block, seen by one
// camera; some of them see-through, so both draw lists are kept. Each figure
// is printed with the empty frame of the same run it divides by.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int ObjectCount = 50000;
constexpr int WarmFrames = 3;
constexpr int BaselineFrames = 50;
constexpr int TransparentEvery = 10;   // every tenth cube is fading and sorts by depth

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double TimedFrame()
{
    const auto start = std::chrono::steady_clock::now();
    Renderer::RenderFrame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<double> TimedFrames(int count)
{
    for (int i = 0; i < WarmFrames; ++i) TimedFrame();
    std::vector<double> seconds;
    for (int i = 0; i < count; ++i) seconds.push_back(TimedFrame());
    return seconds;
}

Camera* MakeCamera()
{
    GameObject* object = GameObject::Create("Main Camera");
    object->GetTransform().SetRotation(Quaternion::Euler(22, -35, 0));
    auto* camera = object->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(40.0f);
    camera->SetNearClipPlane(-200.0f);
    camera->SetFarClipPlane(200.0f);
    return camera;
}

struct Scene {
    GameObject* model = nullptr;
    std::vector<MeshRenderer*> renderers;
};

// The hollow shell of a block, as the 3D game's first version placed its cubes.
Scene BuildScene()
{
    Scene scene;
    auto mesh = Mesh::CreateCube(1.0f);
    auto opaque = std::make_shared<Material>(Shader::Find("Unlit/VertexColor"));
    auto faded = std::make_shared<Material>(Shader::Find("Unlit/VertexColor"));
    faded->SetRenderQueue(Material::TransparentQueue);
    scene.model = GameObject::Create("3DVox");
    scene.model->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    const int side = static_cast<int>(std::ceil(std::sqrt(ObjectCount / 6.0))) + 1;
    for (int x = 0; x < side && static_cast<int>(scene.renderers.size()) < ObjectCount; ++x)
        for (int y = 0; y < side && static_cast<int>(scene.renderers.size()) < ObjectCount; ++y)
            for (int z = 0; z < side && static_cast<int>(scene.renderers.size()) < ObjectCount; ++z) {
                if (x != 0 && y != 0 && z != 0 && x != side - 1 && y != side - 1 && z != side - 1) continue;
                GameObject* cube = GameObject::Create("Voxel");
                cube->GetTransform().SetParent(&scene.model->GetTransform(), false);
                cube->GetTransform().SetLocalPosition(Vector3{float(x), float(y), float(z)} -
                                                      Vector3::One() * (side * 0.5f));
                auto* renderer = cube->AddComponent<MeshRenderer>();
                renderer->SetMesh(mesh);
                const bool fading = scene.renderers.size() % TransparentEvery == 0;
                renderer->SetSharedMaterial(fading ? faded : opaque);
                renderer->PropertyBlock().SetColor("_Color", Color{x / float(side), y / float(side), 1, 1});
                renderer->PropertyBlock().SetColor("_BaseColor", Color{0.6f, 0.6f, 0.6f, 1});
                renderer->PropertyBlock().SetFloat("_Highlighted", 0.0f);
                renderer->PropertyBlock().SetTextureIndex((x + y + z) % 20);
                scene.renderers.push_back(renderer);
            }
    return scene;
}

void PrintRatio(const char* figure, double ms, double baselineMs, double goalMs)
{
    std::printf("%s %.3f ms / empty frame %.3f ms = %.2fx", figure, ms, baselineMs, baselineMs > 0 ? ms / baselineMs : 0.0);
    if (goalMs > 0.0) std::printf(" (goal: under %.1f ms)", goalMs);
    std::printf("\n");
    std::fflush(stdout);
}

// Frames where nothing changes, and frames where one cube changes colour (as
// a tap does): the draw lists stay, the one value is read again.
void StaticObjects(benchmark::State& state, bool recolourEachFrame)
{
    HeadlessPlatform platform(1080, 1920);
    Renderer::SetBackend(std::make_unique<NullBackend>());
    Camera* camera = MakeCamera();
    const double empty = Median(TimedFrames(BaselineFrames));
    Scene scene = BuildScene();
    TimedFrames(0);
    std::vector<double> frames;
    int next = 0;
    for (auto _ : state) {
        if (recolourEachFrame) {
            MeshRenderer* renderer = scene.renderers[static_cast<std::size_t>(next)];
            next = (next + 7919) % ObjectCount;
            renderer->PropertyBlock().SetColor("_Color", Color{1, 0, 0, 1});
        }
        frames.push_back(TimedFrame());
    }
    const double frame = Median(frames);
    state.counters["objects"] = static_cast<double>(scene.renderers.size());
    state.counters["frame_ms"] = frame * 1000.0;
    state.counters["empty_ms"] = empty * 1000.0;
    state.counters["x_empty"] = empty > 0 ? frame / empty : 0.0;
    state.counters["draw_calls"] = Renderer::LastFrameStats().drawCalls;
    PrintRatio(recolourEachFrame ? "50000 static objects, one recoloured a frame:" : "50000 static objects:",
               frame * 1000.0, empty * 1000.0, 1.0);
    Object::DestroyImmediate(scene.model);
    Object::DestroyImmediate(&camera->GetGameObject());
    Renderer::SetBackend(nullptr);
}

void BM_StaticObjects50000(benchmark::State& state) { StaticObjects(state, false); }
BENCHMARK(BM_StaticObjects50000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

void BM_StaticObjects50000OneRecoloured(benchmark::State& state) { StaticObjects(state, true); }
BENCHMARK(BM_StaticObjects50000OneRecoloured)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
}  // namespace

BENCHMARK_MAIN();
