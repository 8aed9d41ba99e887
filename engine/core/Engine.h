#pragma once
#include <string>
#include <utility>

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

    // The application's life as the platform reports it. A pause or a resume
    // is sent only when the state changes. Quitting pauses first when the game
    // is running, as a phone always pauses an app before ending it (the game
    // saves on pause, not at quit), then tells every component it quits and
    // asks the frame loop to stop; a second quit does nothing.
    static void SetApplicationPaused(bool paused);
    static bool IsApplicationPaused() { return s_paused; }
    static void QuitApplication();
    static bool HasQuit() { return s_quit; }

    // Delivers a named message with a text to every active component.
    static void BroadcastMessage(const std::string& message, const std::string& text);

    static void RequestQuit() { s_quitRequested = true; }
    static bool IsQuitRequested() { return s_quitRequested; }

    // The game asks to go to the background (a phone's "move task to back");
    // the platform takes the request after the frame, minimises and pauses.
    static void RequestMinimize() { s_minimizeRequested = true; }
    static bool TakeMinimizeRequest() { return std::exchange(s_minimizeRequested, false); }

    // Destroys every object and routine and resets time and input (tests, shutdown).
    static void Reset();

private:
    static void SendApplicationPause(bool paused);
    static void SendApplicationQuit();

    static inline bool s_quitRequested = false;
    static inline bool s_minimizeRequested = false;
    static inline bool s_paused = false;
    static inline bool s_quit = false;
};
