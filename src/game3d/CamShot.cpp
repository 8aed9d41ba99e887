#include "src/game3d/CamShot.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <cstdio>
#include <memory>

namespace {
// The camera drawn once into a square target of its own; the camera's own
// target and the active read-back target are as they were afterwards.
std::vector<std::uint8_t> RenderToJpeg(Camera& camera, int side, int samples, int quality)
{
    auto target = std::make_shared<RenderTexture>(side, side, 24);
    target->name = "snapshot";
    target->SetAntiAliasing(samples);
    const std::shared_ptr<RenderTexture> ownTarget = camera.targetTexture();
    camera.SetTargetTexture(target);
    const bool drawn = camera.Render();
    camera.SetTargetTexture(ownTarget);
    if (!drawn) {
        Log::Error("game3d: the save camera could not draw its snapshot; the work keeps its last preview");
        return {};
    }
    const std::shared_ptr<RenderTexture> previous = RenderTexture::GetActive();
    RenderTexture::SetActive(target);
    Texture2D pixels(side, side, TextureFormat::RGB24, false);
    const bool read = RenderTexture::ReadPixels(pixels, {0.0f, 0.0f, static_cast<float>(side), static_cast<float>(side)}, 0, 0);
    RenderTexture::SetActive(previous);
    if (!read) return {};
    return pixels.EncodeToJPG(quality);
}
}  // namespace

void CamShot::TakeHiResShot()
{
    takeHiResShot = true;
    Camera* camera = cam.Get();
    if (!camera) {
        Log::Error("game3d: the snapshot has no camera; nothing is saved");
        return;
    }
    std::vector<std::uint8_t> jpeg = RenderToJpeg(*camera, ShotPixels, ShotSamples, ShotQuality);
    if (jpeg.empty()) return;
    if (ColorPalleteComplete) ColorPalleteComplete(std::move(jpeg));
}

std::string CamShot::ScreenShotName(int width, int height)
{
    const CivilTime now = Clock::ToCivil(Clock::LocalNow());
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return Folders::PersistentDataPath() + "/Captures/Capture_" + std::to_string(width) + "x" + std::to_string(height) +
           "_" + stamp + ".png";
}
