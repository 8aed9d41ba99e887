#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>

// The developers' frame-rate readout. Every frame it measures the rate over
// windows of half a second; while the debug texts are on (a long press on a
// LongTapReceiver switches them) the debug layer shows it as a button at the
// top of the screen, which steps the target frame rate from the platform's
// default to 30, to 20 and back. A frame that took no time is left out of the
// measure, so the figure never becomes infinite or NaN.
class DebugController : public Component {
public:
    static inline Handle<DebugController> Instance;   // set when it wakes

    Event<bool> OnEnableDebugTexts;
    std::function<void()> externalGui;   // when set, drawn instead of the readout

    bool EnableDebugTexts() const { return m_enableDebugTexts; }
    // Switches the debug texts and tells OnEnableDebugTexts the new value.
    void ClickDebugTexts();
    void ShowExternalGui(std::function<void()> gui) { externalGui = std::move(gui); }
    void StopShowExternalGui() { externalGui = nullptr; }
    float Fps() const { return m_fps; }

    // "fps: " and the figure in its shortest text form ("fps: 30", "fps: 29.97003").
    static std::string FpsText(float fps);
    // The target frame rate the button sets after current: -1 (the platform's default) -> 30 -> 20 -> -1.
    static int NextTargetFrameRate(int current);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnGui();

    float m_updateInterval = 0.5f;
    float m_fps = 0.0f;
    float m_accum = 0.0f;
    int m_frames = 0;
    float m_timeleft = 0.0f;
    bool m_enableDebugTexts = false;
    int m_guiClient = 0;
};
