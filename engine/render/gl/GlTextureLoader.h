#pragma once
#include "engine/render/Texture2D.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

// Makes the GL storage of big textures on a thread of its own, and writes
// their blocks there: the driver allocates and clears tens of megabytes
// there (some 50 ms for a 3600 x 3600 texture on a software renderer), and
// blocks are painted and copied in (some 5 ms for a 1000 x 3600 strip),
// while the game's frames go on. A job answers a ticket; its storage, as an
// image, is taken on the game's thread once it is there; the loader keeps
// its own texture of that storage to write blocks into until the ticket is
// abandoned. One lock guards the jobs going over and the results coming back.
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
    // Blocks for the storage of a ticket that was taken, written in their
    // order on the loader's thread (painters paint there). The game's
    // texture must not be drawn from while IsWriting answers true.
    void Write(std::uint64_t ticket, std::vector<Texture2D::HeldBlock> blocks);
    bool IsWriting(std::uint64_t ticket) const;
    // Whether a write of the ticket failed since the last call.
    bool TakeWriteFailure(std::uint64_t ticket);
    // The texture of the ticket is gone: its job is skipped or its storage
    // let go of, and its blocks not yet written are dropped.
    void Abandon(std::uint64_t ticket);
    // Jobs sent whose storage nobody has taken or abandoned yet, or blocks still to be written.
    bool HasWork() const;

private:
    struct Job {
        std::uint64_t ticket = 0;
        int width = 0, height = 0;
    };
    struct Writes {
        std::uint64_t ticket = 0;
        std::vector<Texture2D::HeldBlock> blocks;
    };
    // What the loader knows of a ticket, from its sending until its texture is gone.
    struct Ticket {
        enum class Stage { Waiting, Arrived, Taken } stage = Stage::Waiting;
        void* image = nullptr;     // arrived, not yet taken: null when the storage failed
        unsigned texture = 0;      // the loader's own texture of the storage
        int writes = 0;            // batches of blocks sent and not yet written
        bool writeFailed = false;
        bool abandoned = false;
    };
    explicit GlTextureLoader(std::unique_ptr<GlLoaderContext> context);
    void Run();
    // On the loader's thread: storage as an image and the loader's texture of it.
    std::pair<void*, unsigned> Make(const Job& job);
    // On the loader's thread: false when GL reported an error. Stops early when the ticket is abandoned.
    bool WriteBlocks(std::uint64_t ticket, unsigned texture, std::vector<Texture2D::HeldBlock>& blocks);
    // Under the lock: a ticket given up whose texture is no longer needed goes,
    // its texture to be deleted on the loader's thread.
    void ForgetIfDone(std::map<std::uint64_t, Ticket>::iterator ticket);

    std::unique_ptr<GlLoaderContext> m_context;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;                         // going over
    std::deque<Writes> m_writes;                    // going over, before any storage job
    std::map<std::uint64_t, Ticket> m_tickets;
    std::vector<unsigned> m_unusedTextures;         // to be deleted on the loader's thread
    std::vector<Color32> m_paintBuffer;             // on the loader's thread: reused from block to block
    std::uint64_t m_sent = 0;
    bool m_stopping = false;
    enum class Started { Waiting, Yes, No } m_started = Started::Waiting;
    std::thread m_thread;
};
