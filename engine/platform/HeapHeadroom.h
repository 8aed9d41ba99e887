#pragma once
#include <cstddef>
#include <thread>

// Heap memory made ready ahead of the main thread: the heap is grown by the
// given size at once and a thread of its own touches every page of it, so the
// main thread's next allocations up to that size land on pages that are
// already there instead of faulting each one in (a first library build's
// textures and the driver's first draw fault in several thousand). While it
// lives the heap also keeps that much spare at its top; Release goes back to
// glibc's usual padding, so what is freed afterwards is handed back as before.
// A heap that is not glibc's own (a sanitizer's) is left alone.
class HeapHeadroom {
public:
    explicit HeapHeadroom(std::size_t bytes);
    ~HeapHeadroom();
    HeapHeadroom(const HeapHeadroom&) = delete;
    HeapHeadroom& operator=(const HeapHeadroom&) = delete;

    void Release();
    // Returns once every page has been touched.
    void WaitUntilTouched();
    // The bytes made ready: 0 where the heap is not glibc's or could not grow.
    std::size_t Bytes() const { return m_bytes; }

private:
    std::size_t m_bytes = 0;
    bool m_released = false;
    std::thread m_toucher;
};
