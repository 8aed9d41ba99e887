#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

// A GL context of its own for the texture loader's thread, made by the
// platform: it shares no objects with the game's context (a shared one would
// hold the driver's texture lock, and so the game's frame, while it
// allocates), but hands textures over as images of the same storage.
class GlLoaderContext {
public:
    virtual ~GlLoaderContext() = default;   // on the game's thread, once the loader thread let go of it
    // On the loader thread: makes the context current there, without a surface.
    virtual bool MakeCurrent() = 0;
    // On the loader thread, before it ends.
    virtual void Release() = 0;
    // On the loader thread: an image of the storage of one of its textures
    // (which may be deleted afterwards); null when none can be made.
    virtual void* ShareTexture(unsigned texture) = 0;
    // On the game's thread: the texture bound to GL_TEXTURE_2D takes the
    // image's storage. The image is let go of either way.
    virtual bool AdoptSharedTexture(void* image) = 0;
    // On any thread: lets go of an image nobody adopts.
    virtual void DropSharedTexture(void* image) = 0;
};

// Makes the GL storage of big textures on a thread of its own: the driver
// allocates and clears tens of megabytes there (some 50 ms for a 3600 x 3600
// texture on a software renderer) while the game's frames go on. A job
// answers a ticket; its result, the storage as an image, is taken on the
// game's thread once it is there. One lock guards the jobs going over and
// the results coming back.
class GlTextureLoader {
public:
    // Starts the thread and waits until its context is current; none, with
    // the reason in whyNot, when it cannot be.
    static std::shared_ptr<GlTextureLoader> Start(std::unique_ptr<GlLoaderContext> context, std::string& whyNot);
    // Stops after the job under way; images nobody took are let go of.
    ~GlTextureLoader();
    GlTextureLoader(const GlTextureLoader&) = delete;
    GlTextureLoader& operator=(const GlTextureLoader&) = delete;

    // Storage of width x height RGBA texels, transparent black.
    std::uint64_t MakeStorage(int width, int height);
    // On the game's thread, with the texture to receive it bound: true once
    // the storage of the ticket's job has been adopted; false while it is on
    // its way. failed tells a job whose storage could not be made or handed over.
    bool TakeStorage(std::uint64_t ticket, bool& failed);
    // The texture of the ticket is gone: its job is skipped or its storage let go of.
    void Abandon(std::uint64_t ticket);
    // Jobs sent whose storage nobody has taken or abandoned yet.
    bool HasWork() const;

private:
    struct Job {
        std::uint64_t ticket = 0;
        int width = 0, height = 0;
    };
    explicit GlTextureLoader(std::unique_ptr<GlLoaderContext> context);
    void Run();
    void* Make(const Job& job);

    std::unique_ptr<GlLoaderContext> m_context;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;                         // going over
    std::map<std::uint64_t, void*> m_results;       // coming back: null when the job failed
    std::set<std::uint64_t> m_abandoned;            // sent, then given up before their result came
    std::uint64_t m_sent = 0;
    std::size_t m_open = 0;                         // sent, neither taken nor abandoned
    bool m_stopping = false;
    enum class Started { Waiting, Yes, No } m_started = Started::Waiting;
    std::thread m_thread;
};
