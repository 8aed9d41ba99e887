// Opening a picture in the real game on the offscreen GL context, as a player
// does it from the library: the tap, the scene change, the picture's set-up and
// its number tiles baked frame by frame, each frame finished on the GPU. Then
// the player's first right paint and a first brush stroke. The figures are
// ratios in the same run: the longest frame from the tap to the last tile
// (its texels on the GPU and drawn: storage made on a loader thread may
// arrive a few frames after the baking) against a steady frame of the same
// picture, the whole process's peak memory while it opens against the
// library's plus one copy of the tiles, and the first paints' frames against
// the steady frame.
#include "app/GameApp.h"
#include "bench/support/GameBench.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/net/Reachability.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "src/core/root/MainManager.h"
#include "src/data/DataManager.h"
#include "src/game2d/NewWorkbookManager.h"
#include "src/game2d/NumberColoring.h"
#include "src/game2d/WorkbookModel.h"
#include "src/ui/menu/MainMenu.h"
#include "src/ui/menu/NewLibraryWindow.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {
constexpr int LibraryPictures = 12;
constexpr int SettleFrames = 30;
constexpr int SteadyFrames = 60;
constexpr int MaxOpeningFrames = 2000;
constexpr int StrokeCells = 12;

std::string PictureId(int width, int height) { return "open_" + std::to_string(width) + "x" + std::to_string(height); }

// A package of its own: the picture to open first, then a library's worth of small ones.
void WriteOpeningPackage(const TempDir& package, int width, int height)
{
    std::vector<GameBench::CataloguePicture> pictures{{PictureId(width, height), "open.png"}};
    const std::vector<std::uint8_t> open = GameBench::PicturePng(width, height, 40, 0);
    WriteTextFile(package / "open.png", std::string(open.begin(), open.end()));
    for (int i = 0; i < LibraryPictures; ++i) pictures.push_back({"library_" + std::to_string(i), "small" + std::to_string(i) + ".png"});
    GameBench::WritePackage(package.Path(), pictures);
    std::filesystem::rename(package / "open.png", package / "pictures" / "open.png");
    for (int i = 0; i < LibraryPictures; ++i) {
        const std::vector<std::uint8_t> small = GameBench::PicturePng(32, 32, 12, i);
        WriteTextFile(package / "pictures" / ("small" + std::to_string(i) + ".png"), std::string(small.begin(), small.end()));
    }
}

NumberColoring* OpenEngine()
{
    NewWorkbookManager* session = NewWorkbookManager::Instance();
    return session ? session->GetNumberColoring() : nullptr;
}

// A picture cell that is not white, in reading order from the bottom left.
std::optional<std::pair<int, int>> ColouredCell(const Texture2D& picture, int from)
{
    for (int i = from; i < picture.width() * picture.height(); ++i) {
        const Color32 texel = picture.GetPixel32(i % picture.width(), i / picture.width());
        if (texel != Color32{255, 255, 255, 255}) return std::pair{i % picture.width(), i / picture.width()};
    }
    return std::nullopt;
}

void BM_OpenPicture(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const std::string name = "open " + std::to_string(width) + " x " + std::to_string(height);
    Log::SetEcho(false);
    TempDir data, package;
    WriteOpeningPackage(package, width, height);
    const std::unique_ptr<SdlPlatform> game = GameBench::UseGameFolders(data.Path(), package.Path());
    if (!game) {
        state.SkipWithError("no GLES 3 context can be made here");
        return;
    }
    SdlPlatform& platform = *game;
    for (auto _ : state) {
        if (!StartGame(GameOptions{})) {
            state.SkipWithError("the game did not start");
            return;
        }
        for (int i = 0; i < 400 && !(NewLibraryWindow::instance() && NewLibraryWindow::instance()->Inited()); ++i) platform.Step();
        NewLibraryWindow* library = NewLibraryWindow::instance();
        if (!library || !library->Inited()) {
            state.SkipWithError("the library did not show its first row");
            return;
        }
        for (int i = 0; i < SettleFrames; ++i) platform.Step();
        GameBench::ResetPeak();
        for (int i = 0; i < SettleFrames; ++i) GameBench::TimedStep(platform);
        const double libraryMegabytes = GameBench::PeakMegabytes();

        // The tap on the picture's tile, then every frame until the last number tile stands.
        const std::optional<ImageInfo> picture = DataManager::Instance()->GetImageInfo(PictureId(width, height));
        if (!picture) {
            state.SkipWithError("the picture is not in the catalogue");
            return;
        }
        GameBench::ResetPeak();
        library->OpenImage(*picture, nullptr);
        std::vector<double> opening;
        int bakingFrames = 0;
        bool bakingSeen = false;
        bool tilesArrived = false;
        for (int i = 0; i < MaxOpeningFrames; ++i) {
            opening.push_back(GameBench::TimedStep(platform));
            NumberColoring* engine = OpenEngine();
            if (engine && engine->IsBakingNumbers()) {
                bakingSeen = true;
                ++bakingFrames;
            }
            // Baked, then on the GPU (a loader thread may still be filling the tiles), then drawn from there.
            if (bakingSeen && engine && !engine->IsBakingNumbers()) {
                if (tilesArrived) break;
                tilesArrived = !Renderer::Backend().IsUploading();
            }
        }
        const double openingMegabytes = GameBench::PeakMegabytes();
        NumberColoring* engine = OpenEngine();
        if (!engine || !bakingSeen || engine->IsBakingNumbers()) {
            state.SkipWithError("the picture did not open");
            return;
        }

        std::vector<double> steady;
        for (int i = 0; i < SteadyFrames; ++i) steady.push_back(GameBench::TimedStep(platform));
        const double steadyFrame = GameBench::Median(steady);

        // The first right paint of the new picture, then a first stroke along a row.
        const std::shared_ptr<Texture2D> full = engine->GetFullTexture();
        std::optional<std::pair<int, int>> cell = ColouredCell(*full, 0);
        const auto paintAt = [&](std::pair<int, int> at) {
            const Color right = full->GetPixel(at.first, at.second);
            WorkbookModel::Instance()->GetCurrentColorModel().UpdateColor(right);
            engine->SetPixelColor({at.first + 0.5f, at.second + 0.5f}, right);
        };
        double firstPaint = 0.0, firstStroke = 0.0;
        if (cell) {
            const auto start = std::chrono::steady_clock::now();
            paintAt(*cell);
            firstPaint = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() + GameBench::TimedStep(platform);
            const auto strokeStart = std::chrono::steady_clock::now();
            int from = cell->first + width * cell->second + 1;
            for (int i = 0; i < StrokeCells; ++i) {
                cell = ColouredCell(*full, from);
                if (!cell) break;
                paintAt(*cell);
                from = cell->first + width * cell->second + 1;
            }
            firstStroke = std::chrono::duration<double>(std::chrono::steady_clock::now() - strokeStart).count() +
                          GameBench::TimedStep(platform);
        }

        const double tileMegabytes = double(width) * height * NumberColoring::CELL_SIZE * NumberColoring::CELL_SIZE * 4 / (1024.0 * 1024.0);
        const double longest = GameBench::Longest(opening);
        GameBench::PrintRatio(name + ": longest frame from the tap to the last tile", longest, "steady frame", steadyFrame, "ms", 2.0);
        GameBench::PrintRatio(name + ": peak memory while opening", openingMegabytes, "library + tiles", libraryMegabytes + tileMegabytes,
                              "MB", 1.1);
        GameBench::PrintRatio(name + ": first right paint's frame", firstPaint, "steady frame", steadyFrame, "ms");
        GameBench::PrintRatio(name + ": first brush stroke's frame", firstStroke, "steady frame", steadyFrame, "ms");
        state.counters["longest_ms"] = longest * 1000.0;
        state.counters["steady_ms"] = steadyFrame * 1000.0;
        state.counters["x_steady"] = longest / steadyFrame;
        state.counters["frames_tap_to_tiles"] = static_cast<double>(opening.size());
        state.counters["baking_frames"] = bakingFrames;
        state.counters["library_MB"] = libraryMegabytes;
        state.counters["tiles_MB"] = tileMegabytes;
        state.counters["peak_MB"] = openingMegabytes;
        state.counters["x_library_and_tiles"] = openingMegabytes / (libraryMegabytes + tileMegabytes);
        state.counters["first_paint_x_steady"] = firstPaint / steadyFrame;
        state.counters["first_stroke_x_steady"] = firstStroke / steadyFrame;
    }
    GameBench::ReleaseGameFolders();
}
BENCHMARK(BM_OpenPicture)->Args({64, 48})->Args({128, 128})->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
