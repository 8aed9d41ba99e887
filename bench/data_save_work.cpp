// One save of a 96 x 96 work as the 30-second autosave does it: the preview
// PNG encoded from the result texture, the record replaced atomically, the
// history log flushed and the index rewritten; and one history step appended.
#include "src/data/AppPathsConfig.h"
#include "src/data/History.h"
#include "src/data/SavedWorksList.h"

#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
constexpr int SidePixels = 96;

std::shared_ptr<Texture2D> HalfColouredResult()
{
    auto texture = std::make_shared<Texture2D>(SidePixels, SidePixels);
    // Sets the pixels where x + y is even, a checkerboard of 4608 out of 9216. The largest channel
    // value from a coordinate is 95 * 2 = 190, so the casts to a byte lose nothing.
    for (int y = 0; y < SidePixels; ++y)
        for (int x = 0; x < SidePixels; ++x)
            if ((x + y) % 2 == 0) texture->SetPixel32(x, y, Color32{static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 2), 90, 255});
    return texture;
}

void BM_SaveWork96(benchmark::State& state)
{
    Log::SetEcho(false);
    TempDir dir;
    // The folders are redirected before the paths and the store initialise, so that what those
    // derive from them lies in the temporary directory.
    Folders::SetPersistentDataPath(dir.Path().string());
    Folders::SetTemporaryCachePath((dir / "cache").string());
    AppPathsConfig::Init();
    SavedWorksList store;
    store.Init();
    ImageInfo picture("gallery_2D_owl", "gallery_2D");
    picture.SetUrl("pictures/owl.png");
    const std::shared_ptr<Texture2D> result = HalfColouredResult();
    std::shared_ptr<ISavedWorkData> work;
    for (auto _ : state) {
        // EncodeToPNG sits inside the loop because encoding is part of the measured save. The work
        // is null on the first pass; later passes hand back the one the previous save returned.
        SaveOutcome<ISavedWorkData> outcome = store.Save(picture, result->EncodeToPNG(), work, false);
        if (!outcome.saved) state.SkipWithError("save failed");
        work = outcome.work;
    }
    // The history is closed while the directory still exists, as dir is destroyed only when the
    // function returns.
    if (work && work->GetHistory2()) work->GetHistory2()->Close();
    Folders::ResetToDefaults();
}
BENCHMARK(BM_SaveWork96)->Unit(benchmark::kMillisecond);

void BM_AppendHistoryStep(benchmark::State& state)
{
    TempDir dir;
    History history;
    history.Init((dir / "work.dat.his").string());
    int i = 0;
    for (auto _ : state) {
        HistoryStep step;
        // Eight cells in one column, rows 0 to 7; the column wraps at 96, so i = 100 gives column
        // 4. Building the step is timed along with the append.
        for (int cell = 0; cell < 8; ++cell) step.Add(ShortVector2(i % SidePixels, cell));
        ++i;
        benchmark::DoNotOptimize(history.AddStep(std::move(step)));
    }
    history.Close();
}
BENCHMARK(BM_AppendHistoryStep);
}  // namespace

BENCHMARK_MAIN();
