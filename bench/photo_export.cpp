// The filtered export on the offscreen GLES context: a finished 100 x 100
// work with a filter tile over every cell, rendered into an 800 x 800 target,
// read back and encoded as JPEG at quality 100, the GPU finished in each
// export. Reported as a ratio to the bare render-and-read of an empty
// 800 x 800 target in the same run ("x_readback"), which is what any export
// costs before it draws or encodes anything.
#include "engine/core/GameObject.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "src/photo/FreeImageSaver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {
constexpr int Cells = 100;
constexpr int TileTexels = 64;

double s_readbackSeconds = 0.0;

std::unique_ptr<SdlPlatform> MakePlatform(benchmark::State& state)
{
    SdlPlatformOptions options;
    options.widthPixels = 540;
    options.heightPixels = 960;
    options.headless = true;
    options.paced = false;
    auto platform = std::make_unique<SdlPlatform>(options);
    if (!platform->IsReady()) state.SkipWithError("no GLES 3 context");
    return platform;
}

std::shared_ptr<Texture2D> Pattern(int side, std::uint8_t alpha)
{
    auto texture = std::make_shared<Texture2D>(side, side);
    std::vector<Color32> texels(static_cast<std::size_t>(side * side));
    for (std::size_t i = 0; i < texels.size(); ++i)
        texels[i] = Color32{std::uint8_t(i * 7), std::uint8_t(i * 13), std::uint8_t(i * 3), alpha};
    texture->SetPixels32(texels);
    texture->Apply();
    return texture;
}

template <typename Work>
void Measure(benchmark::State& state, bool isBaseline, Work work)
{
    work();   // shaders and uploads once, outside the timing
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        Renderer::Backend().Finish();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double perExport = seconds / static_cast<double>(state.iterations());
    if (isBaseline) s_readbackSeconds = perExport;
    state.counters["export_ms"] = perExport * 1000.0;
    if (s_readbackSeconds > 0.0) state.counters["x_readback"] = perExport / s_readbackSeconds;
}

void BM_EmptyReadback800(benchmark::State& state)
{
    auto platform = MakePlatform(state);
    if (!platform->IsReady()) return;
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->SetEnabled(false);
    Measure(state, true, [camera] {
        benchmark::DoNotOptimize(FreeImageSaver::MakeTexFromOurVirtualThingy(800, 800, 800, 0, camera));
    });
}
BENCHMARK(BM_EmptyReadback800)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilteredExport800(benchmark::State& state)
{
    auto platform = MakePlatform(state);
    if (!platform->IsReady()) return;
    FreeImageSaver* saver = GameObject::Create("MainManager")->AddComponent<FreeImageSaver>();
    const std::shared_ptr<Texture2D> picture = Pattern(Cells, 255);
    const std::shared_ptr<Texture2D> progress = Pattern(Cells, 255);
    const std::shared_ptr<Texture2D> filter = Pattern(TileTexels, 90);
    std::size_t bytes = 0;
    Measure(state, false, [&] {
        saver->GetFilteredImage(picture, progress, filter, Rect{0, 0, 1, 1}, FreeImageSaver::ExportPixels,
                                [&bytes](std::vector<std::uint8_t> jpeg) { bytes = jpeg.size(); }, false);
    });
    state.counters["jpeg_kib"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_FilteredExport800)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
