// The library grid at its largest: a 2 000-picture catalogue is filled into
// the real library scene on the offscreen GL context and scrolled from the
// top to the bottom, one step a frame. The figures are the longest and the
// average frame of that, as ratios to an empty frame drawn in the same run,
// so they compare across machines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/io/PngCodec.h"
#include "engine/net/Reachability.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/ui/menu/MainMenu.h"
#include "src/ui/menu/NewLibraryWindow.h"
#include "tests/support/TempDir.h"

namespace {
constexpr int Pictures = 2000;
constexpr int DistinctPictures = 16;
constexpr int EmptyFrames = 120;
constexpr int ScrollFrames = 600;

void WriteFile(const std::filesystem::path& path, const std::string& bytes) { WriteTextFile(path, bytes); }

// A package of its own: 2 000 entries over 16 small pixel pictures.
void WritePackage(const TempDir& package)
{
    std::filesystem::create_directories(package / "pictures");
    for (int p = 0; p < DistinctPictures; ++p) {
        RgbaImage image{32, 32, {}};
        for (int i = 0; i < 32 * 32; ++i) {
            const bool ink = ((i % 32) / 4 + (i / 32) / 4 + p) % 3 == 0;
            image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(ink ? 40 * p % 256 : 250),
                                                 static_cast<std::uint8_t>(ink ? 90 : 250), static_cast<std::uint8_t>(ink ? 200 : 250), 255});
        }
        const std::vector<std::uint8_t> png = EncodePng(image);
        WriteFile(package / "pictures" / ("p" + std::to_string(p) + ".png"), std::string(png.begin(), png.end()));
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ImagesInfo>\n  <Version>1</Version>\n  <Count>" +
                      std::to_string(Pictures) + "</Count>\n  <Images>\n";
    for (int i = 0; i < Pictures; ++i)
        xml += "    <ImageInfo>\n      <Name>Picture</Name>\n      <Id>bench" + std::to_string(i) +
               "</Id>\n      <AccessStatus>Free</AccessStatus>\n      <Url>pictures/p" + std::to_string(i % DistinctPictures) +
               ".png</Url>\n      <Is3D>false</Is3D>\n      <Source>gallery_2D</Source>\n    </ImageInfo>\n";
    WriteFile(package / "images.xml", xml + "  </Images>\n</ImagesInfo>\n");
}

// One frame, until the GPU has drawn it: reading a pixel back waits for the
// frame's drawing, so every frame is timed to the same point.
double StepSeconds(SdlPlatform& platform)
{
    static Texture2D pixel(1, 1);
    const auto start = std::chrono::steady_clock::now();
    platform.Step();
    RenderTexture::SetActive(nullptr);
    RenderTexture::ReadPixels(pixel, Rect{0, 0, 1, 1}, 0, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LibraryFillAndScroll(benchmark::State& state)
{
    Log::SetEcho(false);
    TempDir data, package;
    WritePackage(package);
    Folders::SetPersistentDataPath(data.Path().string());
    Folders::SetTemporaryCachePath((data / ".cache").string());
    Folders::SetPackagePath(package.Path().string());
    Reachability::SetOverride(false);
    Audio::UseSilent();
    SdlPlatformOptions options;
    options.headless = true;
    options.paced = false;   // each frame as fast as it draws: that is what is timed
    SdlPlatform platform(options);
    if (!platform.IsReady()) {
        state.SkipWithError("no GLES 3 context can be made here");
        return;
    }
    for (auto _ : state) {
        // The empty frame: a camera clearing the screen and an empty canvas, nothing else.
        GameObject* camera = GameObject::Create("Camera");
        camera->AddComponent<Camera>()->SetClearFlags(CameraClearFlags::SolidColor);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        std::vector<double> empty;
        for (int i = 0; i < EmptyFrames; ++i) empty.push_back(StepSeconds(platform));
        Object::Destroy(camera);
        Object::Destroy(canvas);
        platform.Step();
        // The first frames warm the context up; the rest are the empty frame.
        empty.erase(empty.begin(), empty.begin() + EmptyFrames / 4);
        double emptyMean = 0.0;
        for (double seconds : empty) emptyMean += seconds;
        emptyMean /= static_cast<double>(empty.size());

        if (!StartGame(GameOptions{})) {
            state.SkipWithError("the game did not start");
            return;
        }
        // Start-up to the menu's first opening, which asks for the catalogue.
        for (int i = 0; i < 200 && !(MainMenu::Instance() && MainMenu::Instance()->IsInited()); ++i) platform.Step();
        NewLibraryWindow* library = NewLibraryWindow::instance();
        if (!library) {
            state.SkipWithError("the library did not open");
            return;
        }
        std::vector<double> frames;
        for (int i = 0; i < 200 && library->PairsCount() != Pictures / 2; ++i) frames.push_back(StepSeconds(platform));
        for (int i = 0; i < 30; ++i) frames.push_back(StepSeconds(platform));   // the first rows' icons
        for (int i = 0; i <= ScrollFrames; ++i) {
            if (ScrollRect* scroll = library->GetScrollRect())
                scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(i) / ScrollFrames);
            frames.push_back(StepSeconds(platform));
        }
        double longest = 0.0, mean = 0.0;
        for (double seconds : frames) {
            longest = std::max(longest, seconds);
            mean += seconds;
        }
        mean /= static_cast<double>(frames.size());
        state.counters["empty_frame_ms"] = emptyMean * 1000.0;
        state.counters["longest_frame_ms"] = longest * 1000.0;
        state.counters["average_frame_ms"] = mean * 1000.0;
        state.counters["longest_vs_empty"] = longest / emptyMean;
        state.counters["average_vs_empty"] = mean / emptyMean;
        state.counters["rows_shown_at_end"] = library->CurrentGroupIndex();
    }
    Reachability::SetOverride(std::nullopt);
    Folders::ResetToDefaults();
}
BENCHMARK(BM_LibraryFillAndScroll)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
