// The 3D game's voxel cubes through the cube batch, on the offscreen GLES
// context at the game's 1080 x 1920, every timed frame finished on the GPU
// (glFinish) before the clock stops. Each benchmark measures its own empty
// frame first (a camera clearing the screen, nothing else) and prints every
// figure as a ratio to it on one line, with the baseline it divides by.
//
// The models are the visible cubes of a solid block, as the voxel builder
// makes them (inner voxels hidden, their faces closed), uncoloured with
// black numbers, seen from the game's camera angle at the game's camera size
// for the model (numbers faded out) and zoomed in to size 8 (numbers shown).
#include "bench/support/GameBench.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Files.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/CubeBatch.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {
constexpr int ScreenWidth = 1080;
constexpr int ScreenHeight = 1920;
constexpr int WarmFrames = 5;
constexpr int BaselineFrames = 30;
constexpr int Numbers = 20;               // colours a shipped model uses at most
constexpr float ZoomedInSize = 8.0f;      // numbers fully shown below 5, half at 10
constexpr int RaysPerBatch = 1000;

std::unique_ptr<SdlPlatform> MakePlatform(benchmark::State& state)
{
    auto platform = GameBench::OffscreenPlatform(ScreenWidth, ScreenHeight);
    if (!platform) state.SkipWithError("no GLES 3 context");
    return platform;
}

double TimedFrame(SdlPlatform& platform)
{
    const auto start = std::chrono::steady_clock::now();
    platform.Step();
    Renderer::Backend().Finish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

std::vector<double> TimedFrames(SdlPlatform& platform, int count)
{
    for (int i = 0; i < WarmFrames; ++i) TimedFrame(platform);
    std::vector<double> seconds;
    for (int i = 0; i < count; ++i) seconds.push_back(TimedFrame(platform));
    return seconds;
}

// The game's main camera: at the model's centre, turned Euler(22, -35, 0),
// its depth range spanning both sides of it.
Camera* MakeCamera(float size, float depth)
{
    GameObject* object = GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->GetTransform().SetRotation(Quaternion::Euler(22, -35, 0));
    auto* camera = object->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(size);
    camera->SetNearClipPlane(-depth);
    camera->SetFarClipPlane(depth);
    camera->SetBackgroundColor(Color{0.85f, 0.85f, 0.9f, 1.0f});
    return camera;
}

// An empty frame, the baseline: the camera alone, the median of warm frames.
double EmptyFrameSeconds(SdlPlatform& platform)
{
    Camera* camera = MakeCamera(10.0f, 10.0f);
    const double seconds = Median(TimedFrames(platform, BaselineFrames));
    Object::DestroyImmediate(&camera->GetGameObject());
    return seconds;
}

// The process's peak resident set so far (VmHWM).
double PeakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

void PrintRatio(const char* figure, double value, const char* baseline, double baselineValue, const char* unit,
                double goal)
{
    const double ratio = baselineValue > 0.0 ? value / baselineValue : 0.0;
    std::printf("%s %.3f%s / %s %.3f%s = %.3gx", figure, value, unit, baseline, baselineValue, unit, ratio);
    if (goal > 0.0) std::printf(" (goal: at most %.1fx)", goal);
    std::printf("\n");
    std::fflush(stdout);
}

std::vector<std::shared_ptr<Texture2D>> LoadNumbers()
{
    std::vector<std::shared_ptr<Texture2D>> numbers;
    for (int n = 1; n <= Numbers; ++n) {
        const std::string path = std::string(MONDRAKE_PACKAGE_BUILD_DIR) + "/Textures/Black/" + std::to_string(n) + ".png";
        auto texture = std::make_shared<Texture2D>(1, 1);
        const auto bytes = Files::ReadAllBytes(path);
        if (!bytes || !texture->LoadImage(*bytes)) return {};
        numbers.push_back(std::move(texture));
    }
    return numbers;
}

struct Model {
    CubeBatch* batch = nullptr;
    int side = 0;
    int cubes = 0;
    float gameCameraSize = 0.0f;   // CamSize / 1.5, CamSize the length of the model's size
};

// The first `count` visible cubes of a solid block, in the builder's order,
// with the builder's face flags and grid placement.
Model BuildModel(int count, const std::vector<std::shared_ptr<Texture2D>>& numbers)
{
    Model model;
    int side = 2;
    while (side * side * side - (side - 2) * (side - 2) * (side - 2) < count) ++side;
    model.side = side;
    GameObject* vox = GameObject::Create("3DVox");
    model.batch = vox->AddComponent<CubeBatch>();
    const float origin = side * 0.5f;
    model.batch->SetGrid({0.5f - origin, 0.5f - origin, 0.5f - origin}, 1.0f);
    for (int x = 0; x < side && model.cubes < count; ++x)
        for (int y = 0; y < side && model.cubes < count; ++y)
            for (int z = 0; z < side && model.cubes < count; ++z) {
                std::uint8_t faces = 0;
                if (y == side - 1) faces |= CubeFaces::YPlus;
                if (y == 0) faces |= CubeFaces::YMinus;
                if (z == 0) faces |= CubeFaces::ZMinus;
                if (z == side - 1) faces |= CubeFaces::ZPlus;
                if (x == 0) faces |= CubeFaces::XMinus;
                if (x == side - 1) faces |= CubeFaces::XPlus;
                if (!faces) continue;
                CubeLook look;
                look.color = Color::white;
                const float grey = 0.45f + 0.4f * static_cast<float>((x * 7 + y * 3 + z) % 5) / 5.0f;
                look.baseColor = Color{grey, grey, grey, 1.0f};
                if (!numbers.empty()) look.number = numbers[static_cast<std::size_t>((x + y + z) % Numbers)];
                model.batch->AddCube({x, y, z}, look, faces);
                ++model.cubes;
            }
    model.gameCameraSize = std::sqrt(3.0f) * static_cast<float>(side) / 1.5f;
    return model;
}

// Cubes fade their numbers by camera size as the game does: alpha 0 at 15 and above.
void Fade(Model& model, float cameraSize)
{
    const float alpha = std::clamp((15.0f - cameraSize) / 10.0f, 0.0f, 1.0f);
    for (int id = 0; id < model.cubes; ++id) model.batch->SetColor(id, Color{1, 1, 1, alpha});
}

// Frames of the model and empty frames (the batch switched off) take turns,
// so a load on the machine weighs on both alike; the medians are compared.
void FrameOfCubes(benchmark::State& state, bool zoomedIn)
{
    auto platform = MakePlatform(state);
    if (!platform->IsReady()) return;
    Model model = BuildModel(static_cast<int>(state.range(0)), LoadNumbers());
    const float size = zoomedIn ? ZoomedInSize : model.gameCameraSize;
    MakeCamera(size, static_cast<float>(model.side) * 2.0f);
    Fade(model, size);
    TimedFrames(*platform, 0);

    std::vector<double> empty, loaded;
    for (auto _ : state) {
        model.batch->SetEnabled(false);
        empty.push_back(TimedFrame(*platform));
        model.batch->SetEnabled(true);
        loaded.push_back(TimedFrame(*platform));
    }
    const double frame = Median(loaded), baseline = Median(empty);
    const CubeBatch::DrawnStats stats = model.batch->Stats();
    state.counters["cubes"] = model.cubes;
    state.counters["faces"] = static_cast<double>(stats.faces);
    state.counters["chunks"] = static_cast<double>(stats.chunks);
    state.counters["frame_ms"] = frame * 1000.0;
    state.counters["empty_ms"] = baseline * 1000.0;
    state.counters["x_empty"] = frame / baseline;
    const std::string figure = std::to_string(model.cubes) + " cubes" + (zoomedIn ? " zoomed in" : "") + " frame";
    PrintRatio(figure.c_str(), frame * 1000.0, "empty frame", baseline * 1000.0, " ms", state.range(0) <= 50000 ? 10.0 : 0.0);
}

void BM_CubeFrame(benchmark::State& state) { FrameOfCubes(state, false); }
BENCHMARK(BM_CubeFrame)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

void BM_CubeFrameZoomedIn(benchmark::State& state) { FrameOfCubes(state, true); }
BENCHMARK(BM_CubeFrameZoomedIn)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

// Building a model's batch: every cube added and the first frame drawn (its
// chunk meshes made and uploaded), against an empty frame.
void BM_BuildCubes(benchmark::State& state)
{
    auto platform = MakePlatform(state);
    if (!platform->IsReady()) return;
    const double empty = EmptyFrameSeconds(*platform);
    const auto numbers = LoadNumbers();
    std::vector<double> builds;
    int cubes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Model model = BuildModel(static_cast<int>(state.range(0)), numbers);
        Camera* camera = MakeCamera(model.gameCameraSize, static_cast<float>(model.side) * 2.0f);
        TimedFrame(*platform);
        builds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        cubes = model.cubes;
        Object::DestroyImmediate(&model.batch->GetGameObject());
        Object::DestroyImmediate(&camera->GetGameObject());
    }
    const double build = Median(builds);
    state.counters["cubes"] = cubes;
    state.counters["build_ms"] = build * 1000.0;
    state.counters["x_empty"] = build / empty;
    const std::string figure = "building " + std::to_string(cubes) + " cubes and their first frame";
    PrintRatio(figure.c_str(), build * 1000.0, "empty frame", empty * 1000.0, " ms", 0.0);
}
BENCHMARK(BM_BuildCubes)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A tap colours one cube: its chunk's values go to the GPU again in the next
// frame. Steady frames and recolouring frames take turns; the longest and the
// median recolouring frame against the median steady one.
void BM_RecolourOneCube(benchmark::State& state)
{
    auto platform = MakePlatform(state);
    if (!platform->IsReady()) return;
    Model model = BuildModel(static_cast<int>(state.range(0)), LoadNumbers());
    MakeCamera(ZoomedInSize, static_cast<float>(model.side) * 2.0f);
    Fade(model, ZoomedInSize);
    TimedFrames(*platform, 0);

    std::mt19937 random(5);
    std::uniform_int_distribution<int> pick(0, model.cubes - 1);
    std::vector<double> steady, recoloured;
    for (auto _ : state) {
        steady.push_back(TimedFrame(*platform));
        const auto start = std::chrono::steady_clock::now();
        const Color colour{0.8f, 0.2f, 0.3f, 1.0f};
        model.batch->SetLook(pick(random), {colour, colour, false, nullptr});
        platform->Step();
        Renderer::Backend().Finish();
        recoloured.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const double longest = *std::max_element(recoloured.begin(), recoloured.end());
    const double steadyFrame = Median(steady), recolourFrame = Median(recoloured);
    state.counters["steady_ms"] = steadyFrame * 1000.0;
    state.counters["recolour_median_ms"] = recolourFrame * 1000.0;
    state.counters["recolour_longest_ms"] = longest * 1000.0;
    state.counters["x_steady_longest"] = longest / steadyFrame;
    state.counters["x_steady_median"] = recolourFrame / steadyFrame;
    PrintRatio("longest recolour frame", longest * 1000.0, "steady frame", steadyFrame * 1000.0, " ms", 2.0);
    PrintRatio("median recolour frame", recolourFrame * 1000.0, "steady frame", steadyFrame * 1000.0, " ms", 0.0);
}
BENCHMARK(BM_RecolourOneCube)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

// Taps at random points of the screen, each a ray from the game's camera
// through the grid; the figure is a whole batch of rays against an empty frame.
void BM_TapRaysIntoTheGrid(benchmark::State& state)
{
    auto platform = MakePlatform(state);
    if (!platform->IsReady()) return;
    const double empty = EmptyFrameSeconds(*platform);
    Model model = BuildModel(static_cast<int>(state.range(0)), {});
    Camera* camera = MakeCamera(model.gameCameraSize, static_cast<float>(model.side) * 2.0f);
    std::mt19937 random(9);
    std::uniform_real_distribution<float> x(0.0f, ScreenWidth), y(0.0f, ScreenHeight);
    std::vector<Vector2> taps;
    for (int i = 0; i < RaysPerBatch; ++i) taps.push_back({x(random), y(random)});
    int hits = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const Vector2& tap : taps) hits += model.batch->RaycastFromCamera(*camera, tap).has_value();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(hits);
    }
    const double perRay = seconds / static_cast<double>(state.iterations()) / RaysPerBatch;
    state.counters["us_per_ray"] = perRay * 1e6;
    state.counters["hits_per_batch"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["x_empty_per_ray"] = perRay / empty;
    PrintRatio("one tap's ray cast", perRay * 1e6, "empty frame", empty * 1e6, " us", 0.0);
}
BENCHMARK(BM_TapRaysIntoTheGrid)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

// The whole process's peak resident memory (driver and its copies included)
// with the model built and drawn, against the peak of the same process after
// empty frames. Each figure comes from a fresh child process, so nothing
// another benchmark left behind counts.
struct Peaks {
    double empty = 0.0, loaded = 0.0;
    int cubes = 0;
};

Peaks MeasurePeaksInThisProcess(int count)
{
    Peaks peaks;
    SdlPlatformOptions options;
    options.widthPixels = ScreenWidth;
    options.heightPixels = ScreenHeight;
    options.headless = true;
    options.paced = false;
    SdlPlatform platform(options);
    if (!platform.IsReady()) return peaks;
    Camera* empty = MakeCamera(10.0f, 10.0f);
    TimedFrames(platform, 3);
    peaks.empty = PeakMegabytes();
    Object::DestroyImmediate(&empty->GetGameObject());
    Model model = BuildModel(count, LoadNumbers());
    MakeCamera(model.gameCameraSize, static_cast<float>(model.side) * 2.0f);
    TimedFrames(platform, 3);
    peaks.loaded = PeakMegabytes();
    peaks.cubes = model.cubes;
    return peaks;
}

std::optional<Peaks> MeasurePeaksInAChild(int count)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        close(pipeEnds[0]);
        const Peaks peaks = MeasurePeaksInThisProcess(count);
        const bool written = write(pipeEnds[1], &peaks, sizeof peaks) == static_cast<ssize_t>(sizeof peaks);
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    Peaks peaks;
    const bool read = ::read(pipeEnds[0], &peaks, sizeof peaks) == static_cast<ssize_t>(sizeof peaks);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || peaks.empty <= 0.0) return std::nullopt;
    return peaks;
}

void BM_PeakMemory(benchmark::State& state)
{
    for (auto _ : state) {
        const std::optional<Peaks> peaks = MeasurePeaksInAChild(static_cast<int>(state.range(0)));
        if (!peaks) {
            state.SkipWithError("the measuring process failed (no GLES 3 context?)");
            return;
        }
        state.counters["empty_MB"] = peaks->empty;
        state.counters["peak_MB"] = peaks->loaded;
        state.counters["x_empty"] = peaks->loaded / peaks->empty;
        const std::string figure = "peak memory with " + std::to_string(peaks->cubes) + " cubes";
        PrintRatio(figure.c_str(), peaks->loaded, "peak of empty frames", peaks->empty, " MB", 0.0);
    }
}
BENCHMARK(BM_PeakMemory)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}  // namespace

BENCHMARK_MAIN();
