/*
 * Draws the camera's view into a JPEG in memory and moves it to the callback within the same call.
 * With no camera or an empty picture the callback is not run. The name helper only builds a path
 * and writes nothing.
 */
#include "src/game3d/CamShot.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/render/Camera.h"
#include "src/photo/FreeImageSaver.h"

#include <cstdio>

void CamShot::TakeHiResShot()
{
    takeHiResShot = true;
    Camera* camera = cam.Get();
    if (!camera) {
        Log::Error("game3d: the snapshot has no camera; nothing is saved");
        return;
    }
    // The exported pictures' renderer: a square target of ShotPixels with 8 samples, JPEG of quality 100.
    std::vector<std::uint8_t> jpeg =
        FreeImageSaver::MakePngFromOurVirtualThingy(ShotPixels, ShotPixels, ShotPixels, 0, camera, true);
    if (jpeg.empty()) {
        Log::Error("game3d: the save camera could not draw its snapshot; the work keeps its last preview");
        return;
    }
    if (ColorPalleteComplete) ColorPalleteComplete(std::move(jpeg));
}

std::string CamShot::ScreenShotName(int width, int height)
{
    const CivilTime now = Clock::ToCivil(Clock::LocalNow());
    // With a four-digit year the stamp takes 19 characters and a terminator; snprintf cuts a
    // longer one instead of overrunning the buffer.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return Folders::PersistentDataPath() + "/Captures/Capture_" + std::to_string(width) + "x" + std::to_string(height) +
           "_" + stamp + ".png";
}
