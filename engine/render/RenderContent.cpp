#include "engine/render/RenderContent.h"

#include <atomic>
#include <thread>

namespace {
std::atomic<std::uint64_t> s_lastStamp{0};
std::atomic<std::uint64_t> s_shadersStamp{0};
std::atomic<RenderContent::BeforeChange> s_beforeChange{nullptr};
std::atomic<std::thread::id> s_beforeChangeThread{};
}  // namespace

std::uint64_t RenderContent::Changing()
{
    // Only the thread that holds draws back can send them; another thread's
    // change still takes a stamp, so the next frame does not match.
    if (const BeforeChange call = s_beforeChange.load(std::memory_order_acquire);
        call && std::this_thread::get_id() == s_beforeChangeThread.load(std::memory_order_relaxed)) {
        s_beforeChange.store(nullptr, std::memory_order_relaxed);   // sending touches textures itself
        call();
    }
    return s_lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::uint64_t RenderContent::ShadersStamp() { return s_shadersStamp.load(std::memory_order_relaxed); }

void RenderContent::NoteShadersReloaded() { s_shadersStamp.store(Changing(), std::memory_order_relaxed); }

void RenderContent::SetBeforeChange(BeforeChange call)
{
    if (call) s_beforeChangeThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    s_beforeChange.store(call, std::memory_order_release);
}
