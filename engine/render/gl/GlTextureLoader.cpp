/*
 * Makes and fills textures on a worker thread with a GL context of its own and passes their
 * storage to the game's thread as images. A ticket starts as Waiting when its job is queued,
 * becomes Arrived when Run stores what Make returned, and Taken when the game's thread collects
 * the image; blocks are accepted only from then on. Queues and tickets are shared under one mutex,
 * which Run releases around its GL work, so it looks the ticket up again after relocking. An
 * abandoned ticket stays in the map while a job or write under way still needs it.
 */
#include "engine/render/gl/GlTextureLoader.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

namespace {
// Fresh storage is cleared by uploading bands of zeros rather than through a
// framebuffer: a texture that was never a render target here is drawn no
// slower in the game's context.
constexpr int ClearBandRows = 64;
// A number tile's strips come a frame apart; a second without one means the tiles are done.
constexpr std::chrono::milliseconds PaintBufferKept{1000};
}  // namespace

std::shared_ptr<GlTextureLoader> GlTextureLoader::Start(std::unique_ptr<GlLoaderContext> context, std::string& whyNot)
{
    if (!context) {
        if (whyNot.empty()) whyNot = "no loader context was made";
        return nullptr;
    }
    std::shared_ptr<GlTextureLoader> loader(new GlTextureLoader(std::move(context)));
    std::unique_lock lock(loader->m_mutex);
    // Run sets m_started under the same mutex, and the condition is tested before sleeping, so a
    // thread that reported earlier is not missed.
    loader->m_changed.wait(lock, [&] { return loader->m_started != Started::Waiting; });
    if (loader->m_started == Started::Yes) return loader;
    whyNot = "the loader context could not be made current on its thread";
    // The destructor locks m_mutex itself, so resetting the loader with the lock held would
    // deadlock.
    lock.unlock();
    loader.reset();   // joins the thread, which has ended already
    return nullptr;
}

GlTextureLoader::GlTextureLoader(std::unique_ptr<GlLoaderContext> context) : m_context(std::move(context))
{
    // Started in the body, when every member is constructed, because Run uses the mutex, the
    // queues and the context straight away.
    m_thread = std::thread([this] { Run(); });
}

GlTextureLoader::~GlTextureLoader()
{
    {
        // Set under the lock so that Run cannot test the flag, miss the change and then sleep
        // through the notification.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
    // Only after the join, since Run uses the context up to its last statement.
    m_context.reset();
}

std::uint64_t GlTextureLoader::MakeStorage(int width, int height)
{
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(m_mutex);
        // Counting starts at 1, so 0, the default in GlTexture, never names a job.
        ticket = ++m_sent;
        m_tickets.emplace(ticket, Ticket{});
        m_jobs.push_back({ticket, width, height});
    }
    m_changed.notify_all();
    return ticket;
}

bool GlTextureLoader::TakeStorage(std::uint64_t ticket, bool& failed)
{
    void* image = nullptr;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_tickets.find(ticket);
        // An unknown or abandoned ticket reads like one still on its way, and failed keeps the
        // caller's value.
        if (found == m_tickets.end() || found->second.stage != Ticket::Stage::Arrived || found->second.abandoned) return false;
        image = std::exchange(found->second.image, nullptr);
        // Taken even when the image is null, so a failed job is reported by one call and later
        // calls return false.
        found->second.stage = Ticket::Stage::Taken;
    }
    // Done outside the lock, so the loader's thread can go on while GL works here.
    failed = !image || !m_context->AdoptSharedTexture(image);
    return true;
}

void GlTextureLoader::Write(std::uint64_t ticket, std::vector<Texture2D::HeldBlock> blocks)
{
    if (blocks.empty()) return;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_tickets.find(ticket);
        if (found == m_tickets.end() || found->second.stage != Ticket::Stage::Taken || found->second.abandoned) return;
        // Counted from queueing until Run has finished the batch, so IsWriting stays true without
        // a gap while the batch moves from the queue to GL.
        ++found->second.writes;
        m_writes.push_back({ticket, std::move(blocks)});
    }
    m_changed.notify_all();
}

bool GlTextureLoader::IsWriting(std::uint64_t ticket) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_tickets.find(ticket);
    return found != m_tickets.end() && found->second.writes > 0;
}

bool GlTextureLoader::TakeWriteFailure(std::uint64_t ticket)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_tickets.find(ticket);
    // Reading clears the flag; several failed batches between two calls are reported as one.
    return found != m_tickets.end() && std::exchange(found->second.writeFailed, false);
}

void GlTextureLoader::ForgetIfDone(std::map<std::uint64_t, Ticket>::iterator ticket)
{
    // Waiting with texture 0 means Make is still running. Storage that arrived but failed also has
    // texture 0, yet its stage lets it pass, and there is nothing to delete.
    const Ticket& known = ticket->second;
    // Storage still being made, or a write under way: the loader's thread forgets it when that ends.
    if (!known.abandoned || known.writes > 0 || (known.stage == Ticket::Stage::Waiting && known.texture == 0)) return;
    // Saved before the erase, which ends the life of the entry that known refers to.
    if (known.texture) m_unusedTextures.push_back(known.texture);
    m_tickets.erase(ticket);
}

void GlTextureLoader::Abandon(std::uint64_t ticket)
{
    void* image = nullptr;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_tickets.find(ticket);
        if (found == m_tickets.end() || found->second.abandoned) return;
        Ticket& known = found->second;
        known.abandoned = true;
        // Taken out under the lock, so that TakeStorage, Run's final cleanup and this call cannot
        // let go of the same image twice.
        image = std::exchange(known.image, nullptr);
        // Only batches still queued are counted off. With three sent and one of them being
        // written, two are erased and writes falls from 3 to 1, which keeps the ticket until Run
        // ends that last one.
        known.writes -= static_cast<int>(std::erase_if(m_writes, [ticket](const Writes& writes) { return writes.ticket == ticket; }));
        // A job still queued has no storage, so its ticket can go at once. One that Run has
        // already popped is inside Make, and Run cleans up after it on finding the ticket
        // abandoned.
        const bool notStarted = known.stage == Ticket::Stage::Waiting &&
                                std::any_of(m_jobs.begin(), m_jobs.end(), [ticket](const Job& job) { return job.ticket == ticket; });
        if (notStarted) {
            std::erase_if(m_jobs, [ticket](const Job& job) { return job.ticket == ticket; });
            m_tickets.erase(found);
        } else {
            ForgetIfDone(found);
        }
    }
    if (image) m_context->DropSharedTexture(image);
    // Run may be asleep, and a texture may just have been added for it to delete.
    m_changed.notify_all();
}

bool GlTextureLoader::HasWork() const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_tickets.begin(), m_tickets.end(), [](const auto& ticket) {
        const Ticket& known = ticket.second;
        // An abandoned ticket still counts while a batch of it is being written.
        return known.writes > 0 || (!known.abandoned && known.stage != Ticket::Stage::Taken);
    });
}

std::pair<void*, unsigned> GlTextureLoader::Make(const Job& job)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, job.width, job.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // One band of zeros serves the whole texture: at width 3600 it takes 3600 * 64 * 4 = 921600
    // bytes, however tall the texture is.
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(job.width) * ClearBandRows * 4, 0);
    // The last band is cut to the rows left: height 3600 gives 56 bands of 64 rows, up to row
    // 3584, then one of 16.
    for (int y = 0; y < job.height; y += ClearBandRows)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, job.width, std::min(ClearBandRows, job.height - y), GL_RGBA, GL_UNSIGNED_BYTE,
                        zeros.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // The storage is written before the game's context may sample it.
    glFinish();
    // Errors from the allocation and the clearing are read here together; either one, or an image
    // that cannot be made, ends in a null image and texture 0.
    void* image = glGetError() == GL_NO_ERROR ? m_context->ShareTexture(texture) : nullptr;
    if (!image) {
        glDeleteTextures(1, &texture);
        texture = 0;
    }
    return {image, texture};
}

bool GlTextureLoader::WriteBlocks(std::uint64_t ticket, unsigned texture, std::vector<Texture2D::HeldBlock>& blocks)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (Texture2D::HeldBlock& block : blocks) {
        {
            // The texture may have gone while an earlier block was painted.
            std::lock_guard lock(m_mutex);
            // The lookup cannot fail: this batch is still counted in writes, which keeps even an
            // abandoned ticket in the map.
            if (m_tickets.at(ticket).abandoned) break;
        }
        if (block.painter) block.Paint(std::move(m_paintBuffer));
        glTexSubImage2D(GL_TEXTURE_2D, 0, block.x, block.y, block.width, block.height, GL_RGBA, GL_UNSIGNED_BYTE, block.texels.data());
        // Keeps the larger of the two allocations for the next block to paint into. No lock is
        // needed, as only this thread touches the buffer.
        if (block.texels.capacity() > m_paintBuffer.capacity()) m_paintBuffer = std::move(block.texels);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // Written through before the game's context may sample it.
    glFinish();
    return glGetError() == GL_NO_ERROR;
}

void GlTextureLoader::Run()
{
    const bool current = m_context->MakeCurrent();
    {
        std::lock_guard lock(m_mutex);
        // Reported on failure too, because Start sleeps until the state is no longer Waiting.
        m_started = current ? Started::Yes : Started::No;
    }
    m_changed.notify_all();
    if (!current) return;
    std::unique_lock lock(m_mutex);
    for (;;) {
        const auto hasWork = [this] { return m_stopping || !m_jobs.empty() || !m_writes.empty() || !m_unusedTextures.empty(); };
        // The paint buffer is kept while blocks keep coming, and goes once they have stopped for a while.
        if (m_paintBuffer.capacity() > 0 && !m_changed.wait_for(lock, PaintBufferKept, hasWork)) m_paintBuffer = std::vector<Color32>();
        m_changed.wait(lock, hasWork);
        // Tested before the queues, so jobs and blocks still waiting are dropped when the loader
        // stops.
        if (m_stopping) break;
        if (!m_unusedTextures.empty()) {
            // The list is swapped out so that GL can delete without the lock; the loop then starts
            // over and tests for stopping and new blocks again.
            const std::vector<unsigned> unused = std::exchange(m_unusedTextures, {});
            lock.unlock();
            glDeleteTextures(static_cast<GLsizei>(unused.size()), unused.data());
            lock.lock();
            continue;
        }
        // Blocks for storage that is there go first: new storage can wait, the blocks are what shows.
        if (!m_writes.empty()) {
            Writes writes = std::move(m_writes.front());
            m_writes.pop_front();
            const unsigned texture = m_tickets.at(writes.ticket).texture;
            lock.unlock();
            const bool written = WriteBlocks(writes.ticket, texture, writes.blocks);
            writes.blocks.clear();   // painters let go of what they hold, outside the lock
            lock.lock();
            const auto known = m_tickets.find(writes.ticket);
            if (known == m_tickets.end()) continue;
            --known->second.writes;
            known->second.writeFailed = known->second.writeFailed || !written;
            ForgetIfDone(known);
            continue;
        }
        const Job job = m_jobs.front();
        m_jobs.pop_front();
        lock.unlock();
        const auto [image, texture] = Make(job);
        lock.lock();
        const auto known = m_tickets.find(job.ticket);
        // Given up while Make ran: nobody will take the results, so they are let go of here. The
        // texture is deleted on the next turn of the loop.
        if (known == m_tickets.end() || known->second.abandoned) {
            if (image) m_context->DropSharedTexture(image);
            if (texture) m_unusedTextures.push_back(texture);
            if (known != m_tickets.end()) m_tickets.erase(known);
            continue;
        }
        // Arrived even with a null image, which is how TakeStorage learns of the failure.
        known->second.stage = Ticket::Stage::Arrived;
        known->second.image = image;
        known->second.texture = texture;
    }
    // The loader's textures and the images nobody took go with its context.
    for (const auto& [ticket, known] : m_tickets) {
        if (known.image) m_context->DropSharedTexture(known.image);
        if (known.texture) m_unusedTextures.push_back(known.texture);
    }
    m_tickets.clear();
    if (!m_unusedTextures.empty()) glDeleteTextures(static_cast<GLsizei>(m_unusedTextures.size()), m_unusedTextures.data());
    m_unusedTextures.clear();
    lock.unlock();
    m_context->Release();
}
