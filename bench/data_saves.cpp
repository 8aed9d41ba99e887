// Start-up rebuild of the saves index over 1 000 saved works (no "swl.swl":
// every record file is read again), and the listing the my-works tab asks for.
#include "src/data/AppPathsConfig.h"
#include "src/data/SavedWorksList.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/PngCodec.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
constexpr int WorkCount = 1000;

std::vector<std::uint8_t> Preview()
{
    // Four bytes per pixel, 48 * 48 * 4 = 9216 in all, each 200, alpha included.
    RgbaImage image{48, 48, std::vector<std::uint8_t>(48 * 48 * 4, 200)};
    return EncodePng(image);
}

// A data folder holding WorkCount saved works of 250 pictures.
void FillSaves(const TempDir& dir)
{
    Folders::SetPersistentDataPath(dir.Path().string());
    Folders::SetTemporaryCachePath((dir / "cache").string());
    AppPathsConfig::Init();
    SavedWorksList store;
    store.Init();
    // Encoded once and shared by all the works, which keeps the filling short.
    const std::vector<std::uint8_t> preview = Preview();
    // The remainder gives each picture four works: picture_7 is saved at i = 7, 257, 507 and 757.
    // No earlier work is passed in, and every third save, 334 in total, has the last flag set.
    for (int i = 0; i < WorkCount; ++i) {
        ImageInfo picture("picture_" + std::to_string(i % 250), "gallery_2D");
        picture.SetUrl("pictures/picture_" + std::to_string(i % 250) + ".png");
        store.Save(picture, preview, nullptr, i % 3 == 0);
    }
}

void BM_RebuildSavesIndex(benchmark::State& state)
{
    Log::SetEcho(false);
    TempDir dir;
    FillSaves(dir);
    const std::string index = AppPathsConfig::SavesPath() + "swl.swl";
    for (auto _ : state) {
        // The index is removed before every pass, outside the timing, so that each Init has to do
        // without it.
        state.PauseTiming();
        Files::Delete(index);
        state.ResumeTiming();
        SavedWorksList store;
        store.Init();
        // The full 1000 also shows that the four works of one picture stayed separate entries.
        if (store.GetSaves().size() != WorkCount) state.SkipWithError("index lost works");
    }
    state.SetItemsProcessed(state.iterations() * WorkCount);
    // The folder settings are static and outlast this function, so they are put back before the
    // next benchmark runs.
    Folders::ResetToDefaults();
}
BENCHMARK(BM_RebuildSavesIndex)->Unit(benchmark::kMillisecond);

void BM_LoadSavesIndex(benchmark::State& state)
{
    Log::SetEcho(false);
    TempDir dir;
    FillSaves(dir);
    // Unlike in BM_RebuildSavesIndex, nothing deletes the index between passes; a new store each
    // time makes Init load afresh.
    for (auto _ : state) {
        SavedWorksList store;
        store.Init();
        benchmark::DoNotOptimize(store.GetSaves());
    }
    Folders::ResetToDefaults();
}
BENCHMARK(BM_LoadSavesIndex)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
