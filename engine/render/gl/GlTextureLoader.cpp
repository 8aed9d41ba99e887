#include "engine/render/gl/GlTextureLoader.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {
// Fresh storage is cleared by uploading bands of zeros rather than through a
// framebuffer: a texture that was never a render target here is drawn no
// slower in the game's context.
constexpr int ClearBandRows = 64;
}  // namespace

std::shared_ptr<GlTextureLoader> GlTextureLoader::Start(std::unique_ptr<GlLoaderContext> context, std::string& whyNot)
{
    if (!context) {
        if (whyNot.empty()) whyNot = "no loader context was made";
        return nullptr;
    }
    std::shared_ptr<GlTextureLoader> loader(new GlTextureLoader(std::move(context)));
    std::unique_lock lock(loader->m_mutex);
    loader->m_changed.wait(lock, [&] { return loader->m_started != Started::Waiting; });
    if (loader->m_started == Started::Yes) return loader;
    whyNot = "the loader context could not be made current on its thread";
    lock.unlock();
    loader.reset();   // joins the thread, which has ended already
    return nullptr;
}

GlTextureLoader::GlTextureLoader(std::unique_ptr<GlLoaderContext> context) : m_context(std::move(context))
{
    m_thread = std::thread([this] { Run(); });
}

GlTextureLoader::~GlTextureLoader()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
    for (const auto& [ticket, image] : m_results)
        if (image) m_context->DropSharedTexture(image);
    m_context.reset();
}

std::uint64_t GlTextureLoader::MakeStorage(int width, int height)
{
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(m_mutex);
        ticket = ++m_sent;
        ++m_open;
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
        const auto result = m_results.find(ticket);
        if (result == m_results.end()) return false;
        image = result->second;
        m_results.erase(result);
        --m_open;
    }
    failed = !image || !m_context->AdoptSharedTexture(image);
    return true;
}

void GlTextureLoader::Abandon(std::uint64_t ticket)
{
    void* image = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (ticket == 0 || ticket > m_sent) return;
        --m_open;
        const auto result = m_results.find(ticket);
        if (result == m_results.end()) {
            m_abandoned.insert(ticket);
            return;
        }
        image = result->second;
        m_results.erase(result);
    }
    if (image) m_context->DropSharedTexture(image);
}

bool GlTextureLoader::HasWork() const
{
    std::lock_guard lock(m_mutex);
    return m_open > 0;
}

void* GlTextureLoader::Make(const Job& job)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, job.width, job.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(job.width) * ClearBandRows * 4, 0);
    for (int y = 0; y < job.height; y += ClearBandRows)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, job.width, std::min(ClearBandRows, job.height - y), GL_RGBA, GL_UNSIGNED_BYTE,
                        zeros.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // The storage is written before the game's context may sample it.
    glFinish();
    void* image = glGetError() == GL_NO_ERROR ? m_context->ShareTexture(texture) : nullptr;
    glDeleteTextures(1, &texture);   // the image keeps the storage
    return image;
}

void GlTextureLoader::Run()
{
    const bool current = m_context->MakeCurrent();
    {
        std::lock_guard lock(m_mutex);
        m_started = current ? Started::Yes : Started::No;
    }
    m_changed.notify_all();
    if (!current) return;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) break;
            job = m_jobs.front();
            m_jobs.pop_front();
            if (m_abandoned.erase(job.ticket) > 0) continue;   // its texture went before it was made
        }
        void* image = Make(job);
        std::lock_guard lock(m_mutex);
        if (m_abandoned.erase(job.ticket) > 0) {
            if (image) m_context->DropSharedTexture(image);
            continue;
        }
        m_results.emplace(job.ticket, image);
    }
    m_context->Release();
}
