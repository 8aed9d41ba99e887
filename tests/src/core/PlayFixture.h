/*
 * Runs the game under test in fixed time steps. SetUp puts the shared static services into a known
 * state, then fills a temporary package folder with links to the build's folders. A test drives
 * time through Step and StepUntil and input through Tap, which itself calls Step. TearDown resets
 * navigation and lifts the network override before the base fixture takes its own state down.
 */
#pragma once
#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Folders.h"
#include "engine/net/Reachability.h"
#include "engine/ui/RectTransform.h"
#include "src/core/navigation/NavigationService.h"
#include "src/services/BackgroundMusic.h"
#include "tests/src/core/CoreFixture.h"
#include "tests/support/TempDir.h"

// The whole game on the headless screen at 30 frames a second, offline, with
// a package folder of the test's own that links in the build's shaders,
// images, number pictures, texts and sounds; the test writes its catalogue.
class PlayFixture : public CoreFixture {
protected:
    static constexpr double FrameSeconds = 1.0 / 30.0;

    void SetUp() override
    {
        CoreFixture::SetUp();
        Audio::UseSilent();
        NavigationService::Reset();
        BackgroundMusic::ResetStatics();
        Reachability::SetOverride(false);
        Folders::SetPackagePath(m_package.Path().string());
        namespace fs = std::filesystem;
        const fs::path built = MONDRAKE_PACKAGE_BUILD_DIR;
        // A folder the build lacks is skipped, so no link dangles.
        for (const char* folder : {"shaders", "textures", "Textures", "localisation", "sounds"})
            if (fs::exists(built / folder)) fs::create_directory_symlink(built / folder, m_package / folder);
    }

    void TearDown() override
    {
        NavigationService::Reset();
        // nullopt removes the forced answer, which would otherwise outlive this test.
        Reachability::SetOverride(std::nullopt);
        CoreFixture::TearDown();
    }

    void Step(int frames = 1) { Platform().StepFrames(frames, FrameSeconds); }
    template <typename Condition>
    bool StepUntil(Condition condition, int maxFrames = 120)
    {
        return Platform().StepUntil(condition, maxFrames, FrameSeconds);
    }

    static Vector2 Centre(const RectTransform& rect)
    {
        const auto corners = rect.GetWorldCorners();
        // Corners 0 and 2 are opposite, so (10, 20) and (30, 60) give (20, 40).
        return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
    }

    void Tap(Vector2 point)
    {
        Platform().Touch(0, TouchPhase::Began, point);
        // A frame passes between press and release, so the game meets the two phases in separate
        // frames.
        Step();
        Platform().Touch(0, TouchPhase::Ended, point);
        Step();
    }

    TempDir m_package;
};
