// Settings reads are answered from memory, writes commit to SQLite one by one.
#include "engine/io/SettingsStore.h"

#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
constexpr int KeyCount = 200;   // about as many keys as the game keeps

// Each index writes one text key and one int key, so the store ends up with 2 x 200 = 400 keys.
void FillStore(SettingsStore& store)
{
    for (int i = 0; i < KeyCount; ++i) {
        store.SetString("text" + std::to_string(i), "value number " + std::to_string(i));
        store.SetInt("int" + std::to_string(i), i);
    }
}

void BM_GetStringCached(benchmark::State& state)
{
    // Declared before the store, so it is destroyed after it, and the folder outlasts its user.
    TempDir dir;
    SettingsStore store;
    store.Open((dir / "settings.sqlite").string());
    FillStore(store);
    int i = 0;
    // The first two keys were filled, the third was not, so one read in three takes the default.
    const std::string keys[] = {"text7", "text150", "missing"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetString(keys[i++ % 3], "default"));
    }
}
BENCHMARK(BM_GetStringCached);

void BM_GetIntCached(benchmark::State& state)
{
    TempDir dir;
    SettingsStore store;
    store.Open((dir / "settings.sqlite").string());
    FillStore(store);
    int i = 0;
    const char* keys[] = {"int7", "int150", "missing"};
    for (auto _ : state) {
        // Filled values run from 0 to 199, so -1 can only be the default.
        benchmark::DoNotOptimize(store.GetInt(keys[i++ % 3], -1));
    }
}
BENCHMARK(BM_GetIntCached);

void BM_SetInt(benchmark::State& state)
{
    TempDir dir;
    SettingsStore store;
    store.Open((dir / "settings.sqlite").string());
    FillStore(store);
    int value = 0;
    for (auto _ : state) {
        // The value grows before each write, so no write repeats the one before.
        benchmark::DoNotOptimize(store.SetInt("session_id", ++value));
    }
}
BENCHMARK(BM_SetInt);

void BM_OpenLoadsEveryKey(benchmark::State& state)
{
    TempDir dir;
    const std::string path = (dir / "settings.sqlite").string();
    {
        SettingsStore store;
        store.Open(path);
        FillStore(store);
    }
    for (auto _ : state) {
        // A new store for each pass starts with nothing in memory; its destruction is timed along
        // with the open.
        SettingsStore store;
        benchmark::DoNotOptimize(store.Open(path));
    }
}
BENCHMARK(BM_OpenLoadsEveryKey);
}  // namespace

BENCHMARK_MAIN();
