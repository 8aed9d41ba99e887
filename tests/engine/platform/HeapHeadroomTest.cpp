/*
 * Measures HeapHeadroom on the process's real heap: one test counts the page faults of writing
 * into the prepared memory, the other watches how far the heap's end moves before and after
 * Release. Both skip when Bytes is 0, and both hold on to their blocks until the measuring is
 * over, so that malloc cannot hand out the same memory twice.
 */
#include "engine/platform/HeapHeadroom.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
constexpr std::size_t Headroom = std::size_t{8} << 20;
// Below glibc's default threshold of 128 KiB for mapping a block separately, so these come from
// the heap itself.
constexpr std::size_t Block = 32 * 1024;

long FaultsOfThisThread()
{
    // Counts the calling thread alone, so pages touched by another thread do not show up here.
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Blocks of the heap adding up to bytes, each page of them written.
std::vector<void*> WriteBlocks(std::size_t bytes)
{
    std::vector<void*> blocks;
    blocks.reserve(bytes / Block);
    for (std::size_t got = 0; got < bytes; got += Block) {
        auto* block = static_cast<volatile char*>(std::malloc(Block));
        // One write per 4096-byte page is enough to fault it in, and volatile keeps the compiler
        // from dropping it.
        for (std::size_t at = 0; at < Block; at += 4096) block[at] = 1;
        blocks.push_back(const_cast<char*>(block));
    }
    return blocks;
}
}  // namespace

TEST(HeapHeadroom, AllocationsInsideItFaultNoPagesOnTheThreadThatMakesThem)
{
    HeapHeadroom headroom(Headroom);
    if (headroom.Bytes() == 0) GTEST_SKIP() << "the heap is not glibc's here";
    EXPECT_GE(headroom.Bytes(), Headroom);
    headroom.WaitUntilTouched();
    const long before = FaultsOfThisThread();
    // Writes 4 MiB, or 1024 pages; the check below allows fewer than 102 faults.
    const std::vector<void*> blocks = WriteBlocks(Headroom / 2);
    const long faults = FaultsOfThisThread() - before;
    // Without the headroom each page written is a fault: over a thousand.
    EXPECT_LT(faults, static_cast<long>(Headroom / 2 / 4096 / 10));
    for (void* block : blocks) std::free(block);
}

// Takes blocks of the heap until it grows; answers by how much it grew.
std::size_t GrowthOnceTheTopIsUsed(std::vector<void*>& blocks)
{
    // sbrk(0) only reads the heap's end, which moves once malloc has used up the free space below
    // it.
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    while (reinterpret_cast<std::uintptr_t>(sbrk(0)) == end) blocks.push_back(std::malloc(Block));
    return reinterpret_cast<std::uintptr_t>(sbrk(0)) - end;
}

TEST(HeapHeadroom, WhileItLivesTheHeapGrowsByItsSizeAndOnceReleasedAsBefore)
{
    HeapHeadroom headroom(Headroom);
    if (headroom.Bytes() == 0) GTEST_SKIP() << "the heap is not glibc's here";
    std::vector<void*> blocks;
    EXPECT_GE(GrowthOnceTheTopIsUsed(blocks), Headroom);
    headroom.Release();
    EXPECT_LT(GrowthOnceTheTopIsUsed(blocks), std::size_t{1} << 20);
    for (void* block : blocks) std::free(block);
}
