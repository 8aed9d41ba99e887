#pragma once
#include "engine/platform/sdl/EglFunctions.h"
#include "engine/render/gl/GlTextureLoader.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// What the GL driver does once, done on a thread of its own beside the game's
// first frames. Its shader compiler is set up (the first compile of a process
// costs ~11 ms, every later one well under 1 ms, whichever context asks,
// while a context that has compiled lives), and later the texture loader's
// context is made (~6 ms of the driver's, during which it holds the display
// lock every swap takes: so only when asked). The thread works in an EGL
// context of its own beside the game's, current without a surface, which
// lives as long as this object; it draws nothing.
class GlDriverWarmUp {
public:
    // Starts beside the game's current EGL context; null (nothing started) when
    // that context is not an EGL one or EGL cannot make another beside it.
    static std::unique_ptr<GlDriverWarmUp> Start();
    ~GlDriverWarmUp();   // stops and waits for the thread
    GlDriverWarmUp(const GlDriverWarmUp&) = delete;
    GlDriverWarmUp& operator=(const GlDriverWarmUp&) = delete;

    // The thread makes the loader's context once its compile is done.
    void AskForLoaderContext();
    bool HasLoaderContextAnswer();
    // The loader's context once the answer is there (null with the reason in
    // whyNot when none could be made); waits for it otherwise. Once only.
    std::unique_ptr<GlLoaderContext> TakeLoaderContext(std::string& whyNot);

private:
    GlDriverWarmUp(const EglFunctions& egl, void* display, void* config);
    void Run();

    EglFunctions m_egl;
    void* m_display = nullptr;
    void* m_config = nullptr;
    void* m_context = nullptr;   // the thread's; made and current there

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_asked = false;
    bool m_stopping = false;
    bool m_answered = false;
    std::unique_ptr<GlLoaderContext> m_loaderContext;
    std::string m_whyNoLoader;
    std::thread m_thread;   // last: it starts once the rest is made
};
