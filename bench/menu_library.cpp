// The library grid at its largest: a 2 000-picture catalogue is filled into
// the real library scene on the offscreen GL context and scrolled from the
// top to the bottom, one step a frame, every frame finished on the GPU. Each
// phase is reported on its own (start-up to the menu, the fill, the first
// icons, the library standing still, the scroll), each as a ratio to an empty
// frame drawn in the same program, and beside them a peer of known cost: four
// full-screen textured, blended layers, drawn anew in every frame.
#include "app/GameApp.h"
#include "bench/support/GameBench.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/io/PngCodec.h"
#include "engine/net/Reachability.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/ui/menu/MainMenu.h"
#include "src/ui/menu/NewLibraryWindow.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
constexpr int Pictures = 2000;
constexpr int DistinctPictures = 16;
constexpr int IconFrames = 30;
constexpr int SteadyFrames = 60;
constexpr int ScrollFrames = 600;
constexpr int PeerLayers = 4;
constexpr int PeerFrames = 60;

// 2 000 entries over 16 small pixel pictures.
void WriteLibraryPackage(const TempDir& package)
{
    std::vector<GameBench::CataloguePicture> pictures;
    for (int i = 0; i < Pictures; ++i) pictures.push_back({"bench" + std::to_string(i), "p" + std::to_string(i % DistinctPictures) + ".png"});
    GameBench::WritePackage(package.Path(), pictures);
    for (int p = 0; p < DistinctPictures; ++p) {
        const std::vector<std::uint8_t> png = GameBench::PicturePng(32, 32, 3, p);
        WriteTextFile(package / "pictures" / ("p" + std::to_string(p) + ".png"), std::string(png.begin(), png.end()));
    }
}

// The peer: four full-screen layers of a textured picture, alpha-blended, on a canvas of their own.
double FourLayersFrameSeconds(SdlPlatform& platform)
{
    GameObject* camera = GameObject::Create("Camera");
    camera->AddComponent<Camera>()->SetClearFlags(CameraClearFlags::SolidColor);
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    auto texture = std::make_shared<Texture2D>(256, 256);
    std::vector<Color32> texels(256 * 256);
    for (std::size_t i = 0; i < texels.size(); ++i)
        texels[i] = Color32{std::uint8_t(i * 7), std::uint8_t(i * 13), std::uint8_t(i * 3), std::uint8_t(128 + i % 128)};
    texture->SetPixels32(texels);
    texture->Apply();
    RawImage* top = nullptr;
    for (int i = 0; i < PeerLayers; ++i) {
        RectTransform* layer = RectTransform::Create("Layer", &canvas->GetRectTransform());
        layer->SetAnchors({0, 0}, {1, 1});
        layer->SetSizeDelta({0, 0});
        top = layer->GetGameObject().AddComponent<RawImage>();
        top->SetTexture(texture);
    }
    // A frame that repeats the one before is shown as a copy of it; the peer
    // stands for four layers drawn in every frame, so its top layer's alpha
    // steps by 1/255 from frame to frame.
    std::vector<double> frames;
    for (int i = 0; i < PeerFrames; ++i) {
        top->SetColor(Color{1.0f, 1.0f, 1.0f, i % 2 ? 254.0f / 255.0f : 1.0f});
        frames.push_back(GameBench::TimedStep(platform));
    }
    Object::Destroy(camera);
    Object::Destroy(canvasObject);
    platform.Step();
    frames.erase(frames.begin(), frames.begin() + PeerFrames / 4);   // the upload and a warm context
    return GameBench::Median(std::move(frames));
}

void BM_LibraryFillAndScroll(benchmark::State& state)
{
    Log::SetEcho(false);
    TempDir data, package;
    WriteLibraryPackage(package);
    const std::unique_ptr<SdlPlatform> game = GameBench::UseGameFolders(data.Path(), package.Path());
    if (!game) {
        state.SkipWithError("no GLES 3 context can be made here");
        return;
    }
    SdlPlatform& platform = *game;
    for (auto _ : state) {
        const double empty = GameBench::EmptyFrameSeconds(platform);
        const double peer = FourLayersFrameSeconds(platform);

        if (!StartGame(GameOptions{})) {
            state.SkipWithError("the game did not start");
            return;
        }
        // Start-up to the menu's first opening, which asks for the catalogue.
        std::vector<double> startUp;
        for (int i = 0; i < 200 && !(MainMenu::Instance() && MainMenu::Instance()->IsInited()); ++i)
            startUp.push_back(GameBench::TimedStep(platform));
        NewLibraryWindow* library = NewLibraryWindow::instance();
        if (!library) {
            state.SkipWithError("the library did not open");
            return;
        }
        std::vector<double> fill, icons, steady, scroll;
        for (int i = 0; i < 200 && library->PairsCount() != Pictures / 2; ++i) fill.push_back(GameBench::TimedStep(platform));
        for (int i = 0; i < IconFrames; ++i) icons.push_back(GameBench::TimedStep(platform));
        for (int i = 0; i < SteadyFrames; ++i) steady.push_back(GameBench::TimedStep(platform));
        for (int i = 0; i <= ScrollFrames; ++i) {
            if (ScrollRect* list = library->GetScrollRect())
                list->SetVerticalNormalizedPosition(1.0f - static_cast<float>(i) / ScrollFrames);
            scroll.push_back(GameBench::TimedStep(platform));
        }
        double scrollMean = 0.0;
        for (double seconds : scroll) scrollMean += seconds;
        scrollMean /= static_cast<double>(scroll.size());

        GameBench::PrintRatio("peer: four full-screen blended layers", peer, "empty frame", empty, "ms");
        GameBench::PrintRatio("library: longest start-up frame to the menu", GameBench::Longest(startUp), "empty frame", empty, "ms");
        GameBench::PrintRatio("library: longest frame of the fill", GameBench::Longest(fill), "empty frame", empty, "ms");
        GameBench::PrintRatio("library: longest frame of the first icons", GameBench::Longest(icons), "empty frame", empty, "ms");
        GameBench::PrintRatio("library: steady frame", GameBench::Median(steady), "empty frame", empty, "ms", 3.0);
        GameBench::PrintRatio("library: longest scroll frame", GameBench::Longest(scroll), "empty frame", empty, "ms", 7.0);
        GameBench::PrintRatio("library: average scroll frame", scrollMean, "empty frame", empty, "ms");
        state.counters["empty_frame_ms"] = empty * 1000.0;
        state.counters["peer_x_empty"] = peer / empty;
        state.counters["steady_x_empty"] = GameBench::Median(steady) / empty;
        state.counters["scroll_longest_x_empty"] = GameBench::Longest(scroll) / empty;
        state.counters["scroll_average_x_empty"] = scrollMean / empty;
        state.counters["fill_longest_x_empty"] = GameBench::Longest(fill) / empty;
        state.counters["rows_shown_at_end"] = library->CurrentGroupIndex();
    }
    GameBench::ReleaseGameFolders();
}
BENCHMARK(BM_LibraryFillAndScroll)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
