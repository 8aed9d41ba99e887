// The voxel model reader on the real files of the shared test data (when the
// folder is there) and on a 126 x 126 x 126 sponge-like model written here,
// in bytes a second; and building the cubes of a 54 x 54 x 54 sponge-like
// model (about 30 000 visible cubes) under a cube batch, in cubes a second.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "src/game3d/MVImporter.h"
#include "src/game3d/VoxCubes.h"
#include "tests/src/game3d/VoxBytes.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
constexpr const char* RealModels = "/work/shared/testdata/vox";

// A cell is empty when, at some scale, two of its base-3 digits are both 1.
bool Solid(int x, int y, int z)
{
    for (; x > 0 || y > 0 || z > 0; x /= 3, y /= 3, z /= 3) {
        const int ones = (x % 3 == 1) + (y % 3 == 1) + (z % 3 == 1);
        if (ones >= 2) return false;
    }
    return true;
}

std::vector<std::uint8_t> Sponge(int side)
{
    return VoxBytes::Model(side, side, side, [](int x, int y, int z) { return Solid(x, y, z) ? 1 + (x + y + z) % 7 : 0; });
}

void ReadBytes(benchmark::State& state, const std::vector<std::uint8_t>& bytes)
{
    for (auto _ : state) {
        std::optional<MVMainChunk> model = MVImporter::LoadVOXFromData(bytes, false);
        if (!model) state.SkipWithError("the model did not read");
        benchmark::DoNotOptimize(model);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_ReadSponge126(benchmark::State& state)
{
    Log::SetEcho(false);
    ReadBytes(state, Sponge(126));
}
BENCHMARK(BM_ReadSponge126)->Unit(benchmark::kMillisecond);

void BM_BuildSponge54(benchmark::State& state)
{
    Log::SetEcho(false);
    const std::optional<MVMainChunk> model = MVImporter::LoadVOXFromData(Sponge(54), false);
    if (!model) {
        state.SkipWithError("the model did not read");
        return;
    }
    std::size_t cubes = 0;
    for (auto _ : state) {
        GameObject* root = GameObject::Create("3DVox");
        root->AddComponent<VoxCubes>();
        cubes = MVImporter::CreateIndividualVoxelObjects(*model, root->GetTransform(), nullptr, 1.0f).size();
        state.PauseTiming();
        Object::DestroyImmediate(root);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cubes));
    state.counters["cubes"] = static_cast<double>(cubes);
}
BENCHMARK(BM_BuildSponge54)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each real model of the shared test data, registered when the folder exists.
const bool realModelsRegistered = [] {
    std::error_code error;
    if (!std::filesystem::is_directory(RealModels, error)) return false;
    for (const auto& entry : std::filesystem::directory_iterator(RealModels, error)) {
        if (entry.path().extension() != ".vox") continue;
        const std::string path = entry.path().string();
        benchmark::RegisterBenchmark(("BM_ReadReal/" + entry.path().filename().string()).c_str(),
                                     [path](benchmark::State& state) {
                                         Log::SetEcho(false);
                                         const std::optional<std::vector<std::uint8_t>> bytes = Files::ReadAllBytes(path);
                                         if (!bytes) {
                                             state.SkipWithError("the file did not read");
                                             return;
                                         }
                                         ReadBytes(state, *bytes);
                                     })
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();
}  // namespace

BENCHMARK_MAIN();
