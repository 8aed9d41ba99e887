#pragma once
#include <chrono>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/io/FileWork.h"
#include "engine/io/Folders.h"
#include "engine/io/PendingReplaces.h"
#include "engine/io/SettingsStore.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "src/core/MySystemInfo.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

// What every game test stands on: a fresh data folder with its own settings
// store, recording device services, a fixed clock at a whole second in UTC and
// a reset engine. Frames are stepped at 30 per second unless a test says.
class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
        Folders::SetPersistentDataPath(m_dataDir.Path().string());
        Folders::SetTemporaryCachePath((m_dataDir / ".cache").string());
        SettingsStore::ResetShared();
        m_devices = std::make_unique<RecordingDevices>(Device::UseRecording());
        MySystemInfo::ResetForNewScreen();
        Clock::SetUtcOffset(std::chrono::minutes(0));
        Clock::SetFixed(StartTime());
        m_platform = std::make_unique<HeadlessPlatform>();
    }

    void TearDown() override
    {
        FileWork::SetEnabled(false);          // every cache file written before the folders go
        PendingReplaces::SetEnabled(false);   // every save finished before the folders go
        m_platform.reset();
        SettingsStore::ResetShared();
        Device::UseDesktop();
        MySystemInfo::ResetForNewScreen();
        Clock::UseSystem();
        Clock::SetUtcOffset(std::nullopt);
        Folders::ResetToDefaults();
        Log::SetEcho(true);
    }

    // 2024-03-05 10:00:00 UTC, a Tuesday.
    static Clock::TimePoint StartTime()
    {
        return Clock::FromCivil(CivilTime{2024, 3, 5, 10, 0, 0, 0, 2});
    }

    HeadlessPlatform& Platform() { return *m_platform; }
    RecordingDevices& Devices() { return *m_devices; }
    SettingsStore& Store() { return SettingsStore::Shared(); }
    const TempDir& DataDir() const { return m_dataDir; }

    // A new launch on the same data folder: the store is read again from its file.
    void RestartProcess()
    {
        m_platform.reset();
        SettingsStore::ResetShared();
        m_platform = std::make_unique<HeadlessPlatform>();
    }

private:
    TempDir m_dataDir;
    std::unique_ptr<RecordingDevices> m_devices;
    std::unique_ptr<HeadlessPlatform> m_platform;
};
