#pragma once
#include "engine/core/Component.h"

#include <string>

// The frame-time label of the 3D test mode: the frame time smoothed over the
// last frames, and the frame rate it makes, in a dark blue line along the top
// of the screen. It does nothing unless the scene that places it hands it the
// test-mode flag, which the app leaves off.
class FPSDisplay : public Component {
public:
    float deltaTime = 0.0f;   // seconds, smoothed

    void SetTestMode(bool isTest) { m_isTest = isTest; }
    bool IsTestMode() const { return m_isTest; }

    // "{0:0.0} ms ({1:0.} fps)" of the frame time: milliseconds to one decimal, the
    // rate to a whole number, halves rounded away from zero. No frame time yet reads 0 fps.
    static std::string Text(float frameSeconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnGui();

    bool m_isTest = false;
    int m_guiClient = 0;
};
