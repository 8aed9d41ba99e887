#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The save camera's snapshot: the model seen from that camera, rendered off
// screen into a 400 x 400 target with 8 samples a pixel and encoded as a JPEG
// of quality 100, handed to whoever listens before TakeHiResShot returns.
class CamShot : public Component {
public:
    static constexpr int ShotPixels = 400;

    // The JPEG of a snapshot.
    std::function<void(std::vector<std::uint8_t>)> ColorPalleteComplete;

    void TakeHiResShot();
    // "<data folder>/Captures/Capture_<w>x<h>_<yyyy-MM-dd_HH-mm-ss>.png"; nothing calls it.
    static std::string ScreenShotName(int width, int height);

    void SetCamera(Camera* camera) { cam = camera; }
    Camera* GetCamera() const { return cam.Get(); }

private:
    Handle<Camera> cam;
    bool takeHiResShot = false;
};
