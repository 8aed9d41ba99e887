#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// An endless gentle shake: each cycle jitters the rotation around where the
// last cycle left it, the jitter dying away frame by frame (200 frames with
// the defaults), then starts over. Pause puts the rotation back to rest.
class UIShaker : public Component {
public:
    bool running = true;
    Vector3 originPosition{};
    Quaternion originRotation{};
    float shake_decay = 0.002f;
    float shake_intensity = 0.4f;
    float temp_shake_intensity = 0.0f;

    void Pause();
    void Resume();

protected:
    void Start() override { BeginCycle(); }
    void Update() override;

private:
    void BeginCycle();
};
