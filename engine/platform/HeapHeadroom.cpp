#include "engine/platform/HeapHeadroom.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool HeapIsGlibcs = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool HeapIsGlibcs = false;
#else
constexpr bool HeapIsGlibcs = true;
#endif
#else
constexpr bool HeapIsGlibcs = true;
#endif

// glibc's padding of each growth of the heap (mallopt(3)).
constexpr int UsualTopPad = 128 * 1024;
// Small enough to come from the heap itself, never from a mapping of its own.
constexpr std::size_t GrowthBlock = 60 * 1024;
// Pages are touched a slice at a time: the address space's lock is let go between slices, so the main
// thread's own mappings (a texture's storage, the driver's) never wait long for it.
constexpr std::size_t TouchSlice = 256 * 1024;

void TouchPages(std::uintptr_t from, std::uintptr_t to)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    from = (from + page - 1) / page * page;
    for (std::uintptr_t at = from; at < to; at += TouchSlice) {
        const std::size_t length = std::min<std::uintptr_t>(TouchSlice, to - at);
#ifdef MADV_POPULATE_WRITE
        // A range given back meanwhile (the heap trimmed) fails alone; the slices after it still go.
        madvise(reinterpret_cast<void*>(at), length, MADV_POPULATE_WRITE);
#else
        (void)length;   // older kernels: nothing is touched ahead (writing would clobber blocks in use)
#endif
    }
}
}  // namespace

HeapHeadroom::HeapHeadroom(std::size_t bytes)
{
    if (!HeapIsGlibcs || bytes == 0) return;
    mallopt(M_TOP_PAD, static_cast<int>(std::min<std::size_t>(bytes, 1u << 30)));
    // One growth of at least bytes: blocks from the heap, freed again at once, leave it all as the heap's top.
    std::vector<void*> blocks;
    blocks.reserve(bytes / GrowthBlock + 1);
    std::uintptr_t lowest = UINTPTR_MAX;
    for (std::size_t got = 0; got < bytes; got += GrowthBlock) {
        void* block = std::malloc(GrowthBlock);
        if (!block) break;
        lowest = std::min(lowest, reinterpret_cast<std::uintptr_t>(block));
        blocks.push_back(block);
    }
    for (void* block : blocks) std::free(block);
    const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // A heap that could not grow in one piece (glibc then maps its memory elsewhere) is not touched:
    // the range up to the break would not be the heap's.
    if (lowest == UINTPTR_MAX || top <= lowest || top - lowest > 2 * bytes + (std::size_t{1} << 20)) return;
    m_bytes = top - lowest;
    m_toucher = std::thread([lowest, top] { TouchPages(lowest, top); });
}

HeapHeadroom::~HeapHeadroom()
{
    WaitUntilTouched();
    Release();
}

void HeapHeadroom::WaitUntilTouched()
{
    if (m_toucher.joinable()) m_toucher.join();
}

void HeapHeadroom::Release()
{
    if (m_released || !HeapIsGlibcs) return;
    m_released = true;
    mallopt(M_TOP_PAD, UsualTopPad);
}
