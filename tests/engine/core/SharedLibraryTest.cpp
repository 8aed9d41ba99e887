/*
 * Checks looking up library functions by name at run time, and running the opening work on a
 * background thread. Find fills a typed function pointer and says whether it succeeded, while
 * IsUsable and Problem speak for the whole object. A caller can therefore look up several
 * functions and ask once at the end.
 */
#include "engine/core/SharedLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {
using Cosine = double (*)(double);
}  // namespace

TEST(SharedLibrary, FindsTheFunctionsOfALibraryTheLoaderFinds)
{
    // This is glibc's file name for the math library, so the test needs a system whose loader
    // finds it.
    SharedLibrary library("libm.so.6");
    Cosine cosine = nullptr;
    ASSERT_TRUE(library.Find(cosine, "cos")) << library.Problem();
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_TRUE(library.IsUsable());
    EXPECT_EQ(library.Problem(), "");
}

TEST(SharedLibrary, AMissingLibraryOrFunctionMakesItUnusableAndSaysWhich)
{
    SharedLibrary missing("libmondrake-no-such-library.so.0");
    Cosine cosine = nullptr;
    EXPECT_FALSE(missing.Find(cosine, "cos"));
    EXPECT_EQ(cosine, nullptr);
    EXPECT_FALSE(missing.IsUsable());
    EXPECT_NE(missing.Problem().find("libmondrake-no-such-library.so.0"), std::string::npos) << missing.Problem();

    SharedLibrary math("libm.so.6");
    EXPECT_FALSE(math.Find(cosine, "no_such_function"));
    ASSERT_TRUE(math.Find(cosine, "cos"));   // a later lookup still works, the first problem stays
    EXPECT_FALSE(math.IsUsable());
    EXPECT_EQ(math.Problem(), "it has no function no_such_function");
}

TEST(SharedLibrary, OpenAheadRunsTheOpeningOnAnotherThread)
{
    const std::thread::id caller = std::this_thread::get_id();
    // Both flags are atomic because the other thread writes them while this one polls.
    std::atomic<bool> ran = false;
    std::atomic<bool> elsewhere = false;
    ASSERT_TRUE(SharedLibrary::OpenAhead([&] {
        elsewhere = std::this_thread::get_id() != caller;
        // Set last, so once the loop sees it, elsewhere already holds its answer.
        ran = true;
    }));
    // A bound, not a measurement: the thread that never runs fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!ran && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(elsewhere);
}
