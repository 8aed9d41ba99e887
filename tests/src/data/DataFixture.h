#pragma once
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/PngCodec.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "src/data/AppPathsConfig.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

// A data folder, a package folder and a temporary cache of the test's own,
// set up as start-up does (AppPathsConfig::Init), a fixed clock and a reset
// engine. Nothing talks to a network: reachability is off unless a test turns
// it on, and no server address is set unless a test sets one.
class DataFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetEcho(getenv("DATA_ECHO") != nullptr);
        Folders::SetPersistentDataPath((m_root / "data").string());
        Folders::SetPackagePath((m_root / "package").string());
        Folders::SetTemporaryCachePath((m_root / "cache").string());
        std::filesystem::create_directories(m_root / "package");
        Reachability::SetOverride(false);
        AppPathsConfig::SetConfiguredHost("");
        Clock::SetUtcOffset(std::chrono::minutes(0));
        Clock::SetFixed(Clock::FromCivil(CivilTime{2024, 3, 5, 10, 0, 0, 0, 2}));
        m_platform = std::make_unique<HeadlessPlatform>();
        AppPathsConfig::Init();
    }

    void TearDown() override
    {
        Http::CancelAll();
        m_platform.reset();
        Reachability::SetOverride(std::nullopt);
        AppPathsConfig::SetConfiguredHost("");
        Clock::UseSystem();
        Clock::SetUtcOffset(std::nullopt);
        Folders::ResetToDefaults();
        Log::SetEcho(true);
    }

    // Points the game at a server base address, as the --server option does.
    void UseServer(const std::string& baseAddress)
    {
        AppPathsConfig::SetConfiguredHost(baseAddress);
        AppPathsConfig::Init();
        Reachability::SetOverride(true);
    }

    // A new run of the game on the same folders: every object and routine of the old one is gone.
    void RestartEngine()
    {
        Http::CancelAll();
        m_platform.reset();
        m_platform = std::make_unique<HeadlessPlatform>();
        AppPathsConfig::Init();
    }

    HeadlessPlatform& Platform() { return *m_platform; }
    std::filesystem::path Root() const { return m_root.Path(); }
    std::filesystem::path Package() const { return m_root / "package"; }
    std::filesystem::path Downloads() const { return AppPathsConfig::DownloadsPath(); }
    std::filesystem::path Saves() const { return AppPathsConfig::SavesPath(); }

    // Frames until the condition holds. Loopback answers come from other
    // threads, so real time must pass between frames; the bound keeps a broken
    // loader from hanging the test.
    bool StepUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = std::chrono::seconds(10))
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            m_platform->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Frames for a while, for checking that nothing more happens.
    void StepFor(std::chrono::milliseconds duration)
    {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) {
            m_platform->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    TempDir m_root;
    std::unique_ptr<HeadlessPlatform> m_platform;
};

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(Files::ReplaceAtomically(path.string(), bytes));
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    return Files::ReadAllBytes(path.string()).value_or(std::vector<std::uint8_t>{});
}

// A small picture: width x height cells, each (x, y) coloured from its position
// (top row first, as image files hold it).
inline std::vector<std::uint8_t> MakePng(int width, int height, std::uint8_t alpha = 255)
{
    RgbaImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = &image.rgba[static_cast<std::size_t>(4 * (x + width * y))];
            pixel[0] = static_cast<std::uint8_t>(40 * x);
            pixel[1] = static_cast<std::uint8_t>(60 * y);
            pixel[2] = 90;
            pixel[3] = alpha;
        }
    return EncodePng(image);
}

inline std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A voxel model as far as the cache checks it: header and an empty MAIN chunk with children.
inline std::vector<std::uint8_t> MakeVox(std::size_t childBytes = 24)
{
    std::vector<std::uint8_t> bytes = Bytes("VOX ");
    const auto u32 = [&bytes](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    u32(150);
    const std::vector<std::uint8_t> main = Bytes("MAIN");
    bytes.insert(bytes.end(), main.begin(), main.end());
    u32(0);
    u32(static_cast<std::uint32_t>(childBytes));
    bytes.resize(bytes.size() + childBytes, 0);
    return bytes;
}
