#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {
struct Ticker : Component {
    long ticks = 0;
    Routine TickForever()
    {
        for (;;) {
            co_await WaitFrame();
            ++ticks;
        }
    }
};
}  // namespace

// One frame whose routine step resumes 10 000 routines waiting a frame.
static void ResumeTenThousandRoutinesInOneFrame(benchmark::State& state)
{
    HeadlessPlatform platform;
    constexpr int RoutineCount = 10000;
    auto* ticker = GameObject::Create("ticker")->AddComponent<Ticker>();
    for (int i = 0; i < RoutineCount; ++i) ticker->StartRoutine(ticker->TickForever());
    platform.Step();
    for (auto _ : state) platform.Step();
    state.counters["resumes_per_frame"] = static_cast<double>(ticker->ticks) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(ResumeTenThousandRoutinesInOneFrame)->Unit(benchmark::kMicrosecond);

// Starting a routine (runs its first step at once) and stopping it again.
static void StartAndStopRoutine(benchmark::State& state)
{
    HeadlessPlatform platform;
    auto* ticker = GameObject::Create("ticker")->AddComponent<Ticker>();
    for (auto _ : state) ticker->StopRoutine(ticker->StartRoutine(ticker->TickForever()));
}
BENCHMARK(StartAndStopRoutine);

BENCHMARK_MAIN();
