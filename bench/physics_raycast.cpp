#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {
constexpr int Columns = 250;
constexpr int Rows = 200;   // 50 000 boxes, the size of a big voxel model
constexpr int RaysPerBatch = 1000;

// A wall of unit boxes facing the camera, as a voxel model's front is.
void BuildWall()
{
    GameObject* model = GameObject::Create("model");
    for (int x = 0; x < Columns; ++x) {
        for (int y = 0; y < Rows; ++y) {
            GameObject* cube = GameObject::Create("cube");
            cube->GetTransform().SetParent(&model->GetTransform(), false);
            cube->GetTransform().SetLocalPosition({static_cast<float>(x), static_cast<float>(y), static_cast<float>((x * 7 + y * 3) % 5)});
            cube->AddComponent<BoxCollider>();
        }
    }
}

std::vector<Ray> MakeRays()
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Ray> rays;
    for (int i = 0; i < RaysPerBatch; ++i) {
        const Vector3 target{unit(random) * Columns, unit(random) * Rows, 2.0f};
        const Vector3 origin{Columns * 0.5f, Rows * 0.5f, -300.0f};
        rays.push_back({origin, (target - origin).Normalized()});
    }
    return rays;
}

// 1 000 rays into 50 000 boxes; the figure is the time of the whole batch.
void BM_ThousandRaysIntoFiftyThousandBoxes(benchmark::State& state)
{
    HeadlessPlatform platform;
    BuildWall();
    const std::vector<Ray> rays = MakeRays();
    Physics::SyncTransforms();   // the first ray of a frame builds the tree; measure the rays alone
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& ray : rays) hits += Physics::Raycast(ray).has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits per batch"] = benchmark::Counter(static_cast<double>(hits) / state.iterations());
    state.counters["us per ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * RaysPerBatch,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                      benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_ThousandRaysIntoFiftyThousandBoxes)->Unit(benchmark::kMillisecond);

// The first ray of a frame when nothing moved: one pass over the poses.
void BM_FirstRayOfAFrameWithNothingMoved(benchmark::State& state)
{
    HeadlessPlatform platform;
    BuildWall();
    const std::vector<Ray> rays = MakeRays();
    Physics::SyncTransforms();
    for (auto _ : state) {
        Physics::SyncTransforms();
        benchmark::DoNotOptimize(Physics::Raycast(rays[0]));
    }
}
BENCHMARK(BM_FirstRayOfAFrameWithNothingMoved)->Unit(benchmark::kMillisecond);

// The first ray after the whole model turned: every box again and a new tree.
void BM_FirstRayAfterTheModelMoved(benchmark::State& state)
{
    HeadlessPlatform platform;
    BuildWall();
    const std::vector<Ray> rays = MakeRays();
    Transform& model = GameObject::Find("model")->GetTransform();
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 1.0f;
        model.SetLocalEulerAngles({0, angle, 0});
        Physics::SyncTransforms();
        benchmark::DoNotOptimize(Physics::Raycast(rays[0]));
    }
}
BENCHMARK(BM_FirstRayAfterTheModelMoved)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
