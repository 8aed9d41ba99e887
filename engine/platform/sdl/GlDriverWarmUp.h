#pragma once
#include <memory>
#include <thread>

// The GL driver's shader compiler set up on a thread of its own while SDL
// makes the window and the game's context: the first compile of a process
// costs ~11 ms, every later one well under 1 ms, whichever context asks, for
// as long as a context that has compiled lives. The thread compiles one small
// program in an EGL context of its own on a display of its own (Mesa's
// surfaceless one), which holds none of the locks the game's display takes
// for its swaps; the context lives as long as this object and draws nothing.
// Where that display cannot be had, nothing is warmed and the game's first
// compile pays the set-up, as without this.
class GlDriverWarmUp {
public:
    GlDriverWarmUp();
    ~GlDriverWarmUp();   // waits for the thread
    GlDriverWarmUp(const GlDriverWarmUp&) = delete;
    GlDriverWarmUp& operator=(const GlDriverWarmUp&) = delete;

private:
    void Run();

    struct Egl;
    std::unique_ptr<Egl> m_egl;
    std::thread m_thread;   // last: it starts once the rest is made
};
