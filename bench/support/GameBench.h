#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class SdlPlatform;

// What the benchmarks of the running game share: frames timed until the GPU
// has drawn them, the whole process's resident memory, the empty frame every
// figure of a frame is divided by, and the one line each ratio is printed on.
namespace GameBench {
// The offscreen platform unpaced (each frame as fast as it draws: that is what
// is timed), of the given size or the platform's own; null when no GLES 3
// context can be made here.
std::unique_ptr<SdlPlatform> OffscreenPlatform(int widthPixels = 0, int heightPixels = 0);

// The game's folders in data and package, the network seen as down, silent
// audio, and the offscreen platform of OffscreenPlatform.
// ReleaseGameFolders waits for the saves and puts the folders and the network back.
std::unique_ptr<SdlPlatform> UseGameFolders(const std::filesystem::path& data, const std::filesystem::path& package);
void ReleaseGameFolders();

// One frame of the platform, finished on the GPU (glFinish) before the clock stops; seconds.
double TimedStep(SdlPlatform& platform);

// Resident memory of the whole process (driver, GPU copies on a software
// renderer and all), and its peak since the last ResetPeak, in megabytes.
double ResidentMegabytes();
double PeakMegabytes();
void ResetPeak();

double Median(std::vector<double> values);
double Longest(const std::vector<double>& values);

// The baseline of a frame: a camera clearing the screen and an empty canvas,
// frames drawn until the context is warm, then the median of the rest. The
// objects are gone again afterwards.
double EmptyFrameSeconds(SdlPlatform& platform);

// Prints "<figure> <value> / <baseline> <value> = <ratio>x (goal: at most <goal>x)"
// on one line; a goal of 0 prints none. Units: "ms" for seconds shown in
// milliseconds, "MB", or "" for plain numbers. Answers the ratio.
double PrintRatio(const std::string& figure, double value, const std::string& baseline, double baselineValue,
                  const std::string& unit, double goal = 0.0);

// A picture of the game's kind: side x side cells over `colours` colours with
// some white, as PNG bytes.
std::vector<std::uint8_t> PicturePng(int width, int height, int colours, int seed);

// A package folder for the game: the build's shaders and digit images, and a
// catalogue "images.xml" of 2D pictures under pictures/ named by their ids.
struct CataloguePicture {
    std::string id;
    std::string file;   // under pictures/, shared by entries that show the same picture
};
void WritePackage(const std::filesystem::path& folder, const std::vector<CataloguePicture>& pictures);
}  // namespace GameBench
