// The 2D colouring engine's logic on the real "2DScene" (headless, nothing
// drawn): the picture's set-up, and the paints a player makes: one tap, a
// lasso over a 64 x 64 region, a bomb and a brush stroke of 100 points.
// Opening a picture as the player sees it, drawn, is bench/game2d_open.cpp.
#include "src/data/AppPathsConfig.h"
#include "src/data/History.h"
#include "src/data/SavedWorksList.h"
#include "src/game2d/CameraManager.h"
#include "src/game2d/NumberColoring.h"
#include "src/game2d/Scene2D.h"
#include "src/game2d/WorkbookModel.h"

#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace {
constexpr int PaletteSize = 40;

// A picture of side x side cells in PaletteSize colours with some white.
std::shared_ptr<Texture2D> Picture(int side)
{
    auto texture = std::make_shared<Texture2D>(side, side);
    std::vector<Color32> texels;
    for (int i = 0; i < side * side; ++i) {
        const int x = i % side, y = i / side;
        const int k = (x / 3 + 7 * (y / 4)) % (PaletteSize + 1);
        texels.push_back(k == PaletteSize ? Color32{255, 255, 255, 255}
                                          : Color32{static_cast<std::uint8_t>(6 * k), static_cast<std::uint8_t>(200 - 4 * k), 90, 255});
    }
    texture->SetPixels32(texels);
    texture->Apply();
    return texture;
}

std::shared_ptr<Texture2D> Uniform(int side, Color32 colour)
{
    auto texture = std::make_shared<Texture2D>(side, side);
    texture->SetPixels32(std::vector<Color32>(static_cast<std::size_t>(side * side), colour));
    return texture;
}

// The scene, a data folder of its own and a save hook as the session has it.
class Bench2D {
public:
    Bench2D()
    {
        Log::SetEcho(false);
        Folders::SetPersistentDataPath(m_dir.Path().string());
        Folders::SetTemporaryCachePath((m_dir / "cache").string());
        Folders::SetPackagePath(MONDRAKE_PACKAGE_BUILD_DIR);
        AppPathsConfig::Init();
        m_platform = std::make_unique<HeadlessPlatform>();
        WorkbookModel::Init();
        scene = Build2DScene();
        engine = scene.numberColoring;
        engine->SetSaveWorkHandler([this](bool) {
            if (std::optional<std::vector<std::uint8_t>> preview = engine->GetRes())
                m_work = m_saves.Save(m_info, std::move(*preview), m_work, engine->GetCompleted()).work;
            return m_work;
        });
        m_platform->Step();
    }
    ~Bench2D()
    {
        if (m_work && m_work->GetHistory2()) m_work->GetHistory2()->Close();
        m_platform.reset();
        Folders::ResetToDefaults();
    }

    // Opens and bakes; answers the longest frame in milliseconds and the frames it took.
    std::pair<double, int> Open(std::shared_ptr<Texture2D> picture)
    {
        // The game opens a picture in a fresh scene: the tiles of the one before
        // are let go first (unmapping them is the closing's cost, not the baking's).
        for (GameObject* tile : engine->GetNumberTiles()) Object::Destroy(tile);
        m_platform->Step();
        double longest = 0.0;
        int frames = 0;
        auto timed = [&](auto&& step) {
            const auto start = std::chrono::steady_clock::now();
            step();
            const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, spent.count());
            ++frames;
        };
        timed([&] { engine->Init(m_info, ImageOpenType::New, picture); });
        timed([&] { m_platform->Step(); });
        scene.cameraManager->Init(engine->GetWidth(), engine->GetHeight());
        while (engine->IsBakingNumbers() && frames < 100000) timed([&] { m_platform->Step(); });
        m_platform->StepFrames(2);
        return {longest, frames};
    }

    // The engine's result layer as blank as a fresh opening has it, counts recounted.
    void ClearResult()
    {
        const std::shared_ptr<Texture2D> picture = engine->GetFullTexture();
        auto blank = std::make_shared<Texture2D>(picture->width(), picture->height());
        std::vector<Color32> texels = picture->GetPixels32();
        for (Color32& t : texels) t = t == Color32{255, 255, 255, 255} ? t : Color32{255, 255, 255, 0};
        blank->SetPixels32(texels);
        engine->ApplyResTexture(blank, false, engine->GetHistory());
        for (const Color& colour : engine->GetColors()) engine->CheckColor(colour, blank->Texels(), picture->Texels(), false);
    }

    Vector2 CellOnScreen(int x, int y) const
    {
        const Transform& quad = engine->GetGrayRenderer()->GetTransform();
        const float lx = (static_cast<float>(x) + 0.5f) / static_cast<float>(engine->GetWidth()) * 2.0f - 1.0f;
        const float ly = (static_cast<float>(y) + 0.5f) / static_cast<float>(engine->GetHeight()) * 2.0f - 1.0f;
        const Vector3 screen = scene.mainCamera->WorldToScreenPoint(quad.TransformPoint({lx, ly, 0.0f}));
        return {screen.x, screen.y};
    }

    Scene2D scene;
    NumberColoring* engine = nullptr;

private:
    TempDir m_dir;
    std::unique_ptr<HeadlessPlatform> m_platform;
    SavedWorksList m_saves;
    std::shared_ptr<ISavedWorkData> m_work;
    ImageInfo m_info{"bench-picture", "2D"};
};

// NumberColoring.Init alone: palette, result layer, counts, and the baking's first step.
void BM_Init(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    Bench2D bench;
    const std::shared_ptr<Texture2D> picture = Picture(side);
    ImageInfo info("bench-init", "2D");
    for (auto _ : state) bench.engine->Init(info, ImageOpenType::New, picture);
}
BENCHMARK(BM_Init)->Arg(32)->Arg(96)->Arg(128)->Unit(benchmark::kMillisecond)->UseRealTime();

// One right tap through the camera ray, on a 96 x 96 picture, with its history line.
void BM_Tap(benchmark::State& state)
{
    Bench2D bench;
    constexpr int side = 96;
    bench.Open(Picture(side));
    const std::shared_ptr<Texture2D> picture = bench.engine->GetFullTexture();
    CurrentColorModel& colour = WorkbookModel::Instance()->GetCurrentColorModel();
    int cell = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Color32 right{255, 255, 255, 255};
        while (right == Color32{255, 255, 255, 255}) {
            if (cell == side * side) {
                bench.ClearResult();
                cell = 0;
            }
            right = picture->GetPixel32(cell % side, cell / side);
            if (right == Color32{255, 255, 255, 255}) ++cell;
        }
        colour.SetColor(right.ToColor());
        const Vector2 point = bench.CellOnScreen(cell % side, cell / side);
        ++cell;
        state.ResumeTiming();
        bench.engine->TryClickPixel(point);
    }
}
BENCHMARK(BM_Tap)->Unit(benchmark::kMicrosecond);

// A lasso filling a 64 x 64 region of one colour (4096 cells, one history line).
void BM_Lasso64(benchmark::State& state)
{
    Bench2D bench;
    bench.Open(Uniform(64, Color32{40, 120, 200, 255}));
    WorkbookModel::Instance()->GetSpecBoostersModel().ChangeLassoMode(true);
    for (auto _ : state) {
        state.PauseTiming();
        bench.ClearResult();
        state.ResumeTiming();
        bench.engine->SetPixelColor({32.5f, 32.5f}, Color::clear);
    }
}
BENCHMARK(BM_Lasso64)->Unit(benchmark::kMicrosecond);

// A bomb on a 96 x 96 picture of 40 colours, with the recount of every colour.
void BM_Bomb(benchmark::State& state)
{
    Bench2D bench;
    constexpr int side = 96;
    bench.Open(Picture(side));
    WorkbookModel::Instance()->GetSpecBoostersModel().ChangeBombMode(true);
    int shot = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (shot % 100 == 0) bench.ClearResult();
        const int x = 3 + (shot * 7) % (side - 6), y = 3 + (shot * 13) % (side - 6);
        ++shot;
        state.ResumeTiming();
        bench.engine->SetPixelColor({x + 0.5f, y + 0.5f}, Color::clear);
    }
}
BENCHMARK(BM_Bomb)->Unit(benchmark::kMicrosecond);

// A brush stroke of 100 points across a row of a 96 x 96 picture, as the touch
// input sends it: one TryClickPixel per screen pixel along the stroke.
void BM_BrushStroke100(benchmark::State& state)
{
    Bench2D bench;
    constexpr int side = 96;
    bench.Open(Picture(side));
    WorkbookModel::Instance()->GetColorizationModeModel().SetCurrentSpaceType(ColorizationModeModel::BrushType::Plural);
    const std::shared_ptr<Texture2D> picture = bench.engine->GetFullTexture();
    CurrentColorModel& colour = WorkbookModel::Instance()->GetCurrentColorModel();
    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (row == side) {
            bench.ClearResult();
            row = 0;
        }
        colour.SetColor(picture->GetPixel32(0, row).ToColor());
        const Vector2 from = bench.CellOnScreen(0, row), to = bench.CellOnScreen(side - 1, row);
        ++row;
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i) bench.engine->TryClickPixel(from + (to - from) * (static_cast<float>(i) / 99.0f));
    }
}
BENCHMARK(BM_BrushStroke100)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
