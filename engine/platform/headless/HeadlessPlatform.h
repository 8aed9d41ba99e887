#pragma once
#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <string>

// The main loop without a window: frames are stepped with a given frame time
// and input is injected, so tests and --headless runs count frames exactly.
class HeadlessPlatform {
public:
    static constexpr double DefaultFrameSeconds = 1.0 / 30.0;

    explicit HeadlessPlatform(int widthPixels = 540, int heightPixels = 960);
    ~HeadlessPlatform();   // destroys every object and routine it ran
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    void Step(double frameSeconds = DefaultFrameSeconds);
    void StepFrames(int frames, double frameSeconds = DefaultFrameSeconds);
    // Steps until the condition holds or the frames run out; true when it held.
    template <typename Condition>
    bool StepUntil(Condition condition, int maxFrames, double frameSeconds = DefaultFrameSeconds)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Step(frameSeconds);
        }
        return condition();
    }

    // Input for the next frame.
    void Touch(int fingerId, TouchPhase phase, Vector2 screenPoint);
    void Key(KeyCode key, bool down);
    void PressKey(KeyCode key);   // down in the next frame, up in the one after

    // The application's life as a phone reports it; a pause or resume that
    // changes nothing sends nothing, and quitting pauses first.
    void Pause() { SetPaused(true); }
    void Resume() { SetPaused(false); }
    void SetPaused(bool paused);
    bool IsPaused() const;   // also after the game asked to go to the background
    void Quit();
    void LowMemory(const std::string& text);

private:
    bool m_releaseKeyNextFrame = false;
    KeyCode m_keyToRelease = KeyCode::Unknown;
};
