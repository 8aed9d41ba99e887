/*
 * Runs the game on an offscreen GL context and compares the process's resident memory after 100
 * frames with that after 1200. Shared services are set up for the test before the platform exists
 * and reset once it has been destroyed, so the order of these steps matters.
 */
#include "app/GameApp.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/io/Folders.h"
#include "engine/io/SettingsStore.h"
#include "engine/net/Reachability.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "src/core/MySystemInfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {
// The process's resident memory in kB, as the kernel counts it.
long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
        // Drops the rest of the line, so that the next read starts at a key again.
        status.ignore(1 << 12, '\n');
    }
    // Reached when the file can't be opened or has no such entry; the test then fails its check
    // for a reading above 0.
    return 0;
}
}  // namespace

// The whole game drawn through the GL driver frame after frame, as a headless
// run draws it: the driver must not pile up unfinished frames.
TEST(HeadlessRun, ResidentMemoryStaysFlatOverTwelveHundredFrames)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's quarantine holds freed memory on purpose";
#endif
    TempDir data;
    Log::SetEcho(false);
    Folders::SetPersistentDataPath(data.Path().string());
    Folders::SetTemporaryCachePath((data / ".cache").string());
    Folders::SetPackagePath(MONDRAKE_PACKAGE_BUILD_DIR);
    SettingsStore::ResetShared();
    Device::UseRecording();
    MySystemInfo::ResetForNewScreen();
    Reachability::SetOverride(false);
    Audio::UseSilent();
    long after100 = 0, after1200 = 0;
    {
        SdlPlatformOptions options;
        options.headless = true;
        options.paced = false;   // the same frames, sooner
        options.portrait = true;
        SdlPlatform platform(options);
        if (!platform.IsReady()) GTEST_SKIP() << "no offscreen GL context can be made here";
        ASSERT_TRUE(StartGame(GameOptions{}));
        ASSERT_EQ(platform.Run(100), 100);
        // The baseline is taken after 100 frames, so memory claimed while starting does not count
        // as growth.
        after100 = ResidentKilobytes();
        ASSERT_EQ(platform.Run(1100), 1100);
        after1200 = ResidentKilobytes();
        platform.Quit();
    }
    Audio::Shutdown();
    Reachability::SetOverride(std::nullopt);
    SettingsStore::ResetShared();
    Device::UseDesktop();
    Folders::ResetToDefaults();
    Log::SetEcho(true);
    ASSERT_GT(after100, 0);
    // Allows a tenth more: a baseline of 200000 kB permits up to 220000 kB.
    EXPECT_LE(after1200, after100 + after100 / 10) << after100 << " kB after 100 frames, " << after1200 << " after 1200";
}
