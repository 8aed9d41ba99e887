/*
 * Times frames of the running game and prints them as ratios to an empty frame, together with
 * memory figures read from /proc. A timed step ends only when the render backend has finished, and
 * the median of such steps on a nearly bare scene gives the divisor. The rest sets up a run: a
 * package folder on disk, then process-wide folders, network and audio settings, then the
 * platform. Those settings outlive the platform, so a run ends with the release call.
 */
#include "bench/support/GameBench.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/io/FileWork.h"
#include "engine/io/Folders.h"
#include "engine/io/PendingReplaces.h"
#include "engine/net/Reachability.h"
#include "engine/io/PngCodec.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

namespace {
constexpr int EmptyWarmUpFrames = 30;
constexpr int EmptyMeasuredFrames = 90;

// A "Vm...:" line of /proc/self/status, in megabytes.
double StatusMegabytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon makes the key match whole. For "VmRSS: 204800 kB", stod skips the blanks, stops
    // before the unit and gives 204800, so the answer is 200 MB.
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.starts_with(prefix)) return std::stod(line.substr(prefix.size())) / 1024.0;   // kilobytes
    return 0.0;
}

std::string Figure(double value, const std::string& unit)
{
    char text[64];
    if (unit == "ms") std::snprintf(text, sizeof text, "%.2f ms", value * 1000.0);
    else if (unit.empty()) std::snprintf(text, sizeof text, "%.2f", value);
    else std::snprintf(text, sizeof text, "%.1f %s", value, unit.c_str());
    return text;
}
}  // namespace

double GameBench::TimedStep(SdlPlatform& platform)
{
    const auto start = std::chrono::steady_clock::now();
    platform.Step();
    Renderer::Backend().Finish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double GameBench::ResidentMegabytes() { return StatusMegabytes("VmRSS"); }

double GameBench::PeakMegabytes() { return StatusMegabytes("VmHWM"); }

void GameBench::ResetPeak()
{
    // "5" sets the peak back to what is resident now (Linux 4.0 on).
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

double GameBench::Median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    // The vector was passed by value, so reordering it leaves the caller's alone. An even count
    // takes the upper middle: of 4 values, index 2, the third smallest.
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double GameBench::Longest(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

double GameBench::EmptyFrameSeconds(SdlPlatform& platform)
{
    GameObject* camera = GameObject::Create("Camera");
    camera->AddComponent<Camera>()->SetClearFlags(CameraClearFlags::SolidColor);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    std::vector<double> frames;
    // Of the 120 frames drawn, 0 to 29 are dropped and 30 to 119 kept; the median is then the 46th
    // smallest of 90.
    for (int i = 0; i < EmptyWarmUpFrames + EmptyMeasuredFrames; ++i) {
        const double seconds = TimedStep(platform);
        if (i >= EmptyWarmUpFrames) frames.push_back(seconds);
    }
    Object::Destroy(camera);
    Object::Destroy(canvas);
    // Destroy leaves the removal to the frame, so one more step is run, untimed, before the caller
    // builds its own scene.
    platform.Step();
    return Median(std::move(frames));
}

double GameBench::PrintRatio(const std::string& figure, double value, const std::string& baseline, double baselineValue,
                             const std::string& unit, double goal)
{
    // A baseline of zero or less gives a ratio of 0 instead of dividing by it. Both values must be
    // in the same unit: 0.012 and 0.008 seconds print as 1.50x.
    const double ratio = baselineValue > 0.0 ? value / baselineValue : 0.0;
    std::string line = figure + " " + Figure(value, unit) + " / " + baseline + " " + Figure(baselineValue, unit) + " = ";
    char text[64];
    std::snprintf(text, sizeof text, "%.2fx", ratio);
    line += text;
    if (goal > 0.0) {
        std::snprintf(text, sizeof text, " (goal: at most %.1fx)", goal);
        line += text;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return ratio;
}

std::vector<std::uint8_t> GameBench::PicturePng(int width, int height, int colours, int seed)
{
    RgbaImage image{width, height, {}};
    image.rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Cells are 3 pixels wide and 4 high, and each row of cells starts 7 values further
            // on. With 4 colours and seed 0, the top row runs 0, 1, 2, 3, then 4 at x = 12, which
            // is white; the row at y = 4 starts at 7 % 5 = 2.
            const int k = (x / 3 + 7 * (y / 4) + seed) % (colours + 1);
            if (k == colours) {
                image.rgba.insert(image.rgba.end(), {255, 255, 255, 255});
                continue;
            }
            // Blue stays at 139 or below, so none of these colours can equal the white cells.
            image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(6 * k), static_cast<std::uint8_t>(200 - 4 * k),
                                                 static_cast<std::uint8_t>(90 + seed % 50), 255});
        }
    return EncodePng(image);
}

void GameBench::WritePackage(const std::filesystem::path& folder, const std::vector<CataloguePicture>& pictures)
{
    const std::filesystem::path build(MONDRAKE_PACKAGE_BUILD_DIR);
    // Creates the package folder as well, which the copies and the catalogue below need. The
    // picture files named in the catalogue have to come from the caller.
    std::filesystem::create_directories(folder / "pictures");
    for (const char* shipped : {"textures", "shaders"})
        if (std::filesystem::exists(build / shipped))
            std::filesystem::copy(build / shipped, folder / shipped, std::filesystem::copy_options::recursive);
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ImagesInfo>\n  <Version>1</Version>\n  <Count>" +
                      std::to_string(pictures.size()) + "</Count>\n  <Images>\n";
    for (const CataloguePicture& picture : pictures)
        xml += "    <ImageInfo>\n      <Name>Picture</Name>\n      <Id>" + picture.id +
               "</Id>\n      <AccessStatus>Free</AccessStatus>\n      <Url>pictures/" + picture.file +
               "</Url>\n      <Is3D>false</Is3D>\n      <Source>gallery_2D</Source>\n    </ImageInfo>\n";
    WriteTextFile(folder / "images.xml", xml + "  </Images>\n</ImagesInfo>\n");
}

std::unique_ptr<SdlPlatform> GameBench::OffscreenPlatform(int widthPixels, int heightPixels)
{
    SdlPlatformOptions options;
    if (widthPixels > 0) options.widthPixels = widthPixels;
    if (heightPixels > 0) options.heightPixels = heightPixels;
    options.headless = true;
    options.paced = false;
    auto platform = std::make_unique<SdlPlatform>(options);
    if (!platform->IsReady()) return nullptr;
    return platform;
}

std::unique_ptr<SdlPlatform> GameBench::UseGameFolders(const std::filesystem::path& data, const std::filesystem::path& package)
{
    Folders::SetPersistentDataPath(data.string());
    Folders::SetTemporaryCachePath((data / ".cache").string());
    Folders::SetPackagePath(package.string());
    Reachability::SetOverride(false);
    Audio::UseSilent();
    FileWork::SetEnabled(true);   // as the game runs
    // The settings above are already changed when this gives null, so ReleaseGameFolders is needed
    // then too.
    return OffscreenPlatform();
}

void GameBench::ReleaseGameFolders()
{
    FileWork::SetEnabled(false);          // the cache files are written before their folder goes
    PendingReplaces::SetEnabled(false);   // the saves are synced before their folder goes
    Reachability::SetOverride(std::nullopt);
    // Comes last, once both kinds of pending writes are done with the old paths. The silent audio
    // backend stays in place.
    Folders::ResetToDefaults();
}
