#pragma once
#include <string>

// The frame loop, in its fixed order:
//   advance the clock; deliver input; poll downloads; finish scene loads that
//   are due; Start for components before their first update; Update of every
//   active component in creation order; resume routines in the order they
//   started; LateUpdate; destroy what was destroyed this frame; draw.
// Awake and OnEnable run when an object is created or activated (for a scene
// or a template, once the whole tree is built).
class Engine {
public:
    static void Frame(double unscaledSeconds);

    static void SendApplicationPause(bool paused);
    static void SendApplicationQuit();
    // Delivers a named message with a text to every active component.
    static void BroadcastMessage(const std::string& message, const std::string& text);

    static void RequestQuit() { s_quitRequested = true; }
    static bool IsQuitRequested() { return s_quitRequested; }

    // Destroys every object and routine and resets time and input (tests, shutdown).
    static void Reset();

private:
    static inline bool s_quitRequested = false;
};
