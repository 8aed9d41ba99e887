/*
 * Runs the game's start-up on a headless platform, frame by frame, and checks what the root object
 * does during a session: the start-up steps, the saves, pause and resume, scene changes and low
 * memory. The fixture writes a small package before a test starts the game on it. Tests then move
 * time on through platform frames and the clock, and read results from the active scene, stored
 * keys, files on disk and captured log lines. The last tests start the same game with some
 * first-scene files missing or damaged.
 */
#include "app/GameApp.h"
#include "app/Scenes.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/device/Device.h"
#include "engine/device/ScreenInfo.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/PngCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "src/core/AppData.h"
#include "src/core/ConsoleLog.h"
#include "src/core/DebugController.h"
#include "src/core/navigation/AppRoot.h"
#include "src/core/navigation/NavigationArgs.h"
#include "src/core/navigation/NavigationService.h"
#include "src/core/root/MainManager.h"
#include "src/core/root/MenuScene.h"
#include "src/data/DataManager.h"
#include "src/data/SavedWorkData.h"
#include "src/data/SavedWorksList.h"
#include "src/data/ServerConnector.h"
#include "src/photo/FilterManager.h"
#include "src/services/AudioManager.h"
#include "src/services/OruPluginWrapper.h"
#include "tests/src/core/CoreFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// The two records differ in Is3D, and the workbook tests rest on that: fox opens as a 2D picture,
// box as a 3D model. The ids are the keys the tests pass to GetImageInfo.
constexpr const char* Catalogue = R"(<?xml version="1.0" encoding="utf-8"?>
<ImagesInfo>
  <Version>1</Version>
  <Count>2</Count>
  <Images>
    <ImageInfo>
      <Name>Fox</Name>
      <Id>fox</Id>
      <AccessStatus>Free</AccessStatus>
      <Url>pictures/fox.png</Url>
      <Is3D>false</Is3D>
      <Source>gallery_2D</Source>
    </ImageInfo>
    <ImageInfo>
      <Name>Box</Name>
      <Id>box</Id>
      <AccessStatus>Free</AccessStatus>
      <Url>models/box.png</Url>
      <Is3D>true</Is3D>
      <Source>gallery_3D</Source>
    </ImageInfo>
  </Images>
</ImagesInfo>
)";

// The smallest model a reader takes: the magic, a version and an empty MAIN chunk.
const std::string EmptyModel = std::string("VOX ") + std::string("\x96\0\0\0", 4) + "MAIN" + std::string(8, '\0');

// Each test gets a fresh fixture object, so m_package and m_frameSeconds begin anew. Static state
// does not, which is why SetUp and TearDown reset it by hand.
class StartUp : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        NavigationService::Reset();
        // The package has to be in place before a test calls StartGame, since the game takes its
        // catalogue from there.
        Folders::SetPackagePath(m_package.Path().string());
        WriteTextFile(m_package / "images.xml", Catalogue);
        fs::create_directories(m_package / "models");
        // The model lies at the record's Url with .vox added: models/box.png becomes
        // models/box.png.vox. Nothing is written for pictures/fox.png; the tests that open it do
        // not look at its pixels.
        WriteTextFile(m_package / "models" / "box.png.vox", EmptyModel);
    }
    void TearDown() override
    {
        // The answers are static, so they are emptied to bring the default ones back. An Undefined
        // group left behind would hold the next test in the first scene.
        OruPluginWrapper::SetAnswersForTesting({});
        NavigationService::Reset();
        CoreFixture::TearDown();
    }

    // An ASSERT in a helper leaves only the helper, so the calling test runs on after a failed
    // start. The frame length applies to later calls of Step and Reaches, and a new Start without
    // an argument puts the default back.
    void Start(double frameSeconds = HeadlessPlatform::DefaultFrameSeconds)
    {
        ASSERT_TRUE(StartGame(GameOptions{}));
        m_frameSeconds = frameSeconds;
    }
    // Start-up to the library with its catalogue held.
    void StartToLibrary()
    {
        Start();
        ASSERT_TRUE(Platform().StepUntil([] { return SceneManager::ActiveSceneName() == Scenes::Library; }, 10));
        // The scene can be active before the catalogue has loaded, so a second wait is needed.
        // Tests that dereference GetImageInfo straight after this call depend on it.
        ASSERT_TRUE(Platform().StepUntil([] { return DataManager::Instance()->AllImages().has_value(); }, 30));
    }
    void Step(int frames = 1) { Platform().StepFrames(frames, m_frameSeconds); }
    // Returns false when the limit runs out before the scene is active. It steps with the frame
    // length chosen in Start, so game time passes as it does in Step.
    bool Reaches(const std::string& scene)
    {
        return Platform().StepUntil([&] { return SceneManager::ActiveSceneName() == scene; }, 10, m_frameSeconds);
    }
    std::string SavesIndex() const { return (DataDir() / "Worked" / "swl.swl").string(); }
    // Dereferences the instance unchecked, so call it only after a start and while the root is
    // alive.
    MainManager& Root() { return *MainManager::Instance(); }

    TempDir m_package;
    double m_frameSeconds = HeadlessPlatform::DefaultFrameSeconds;
};
}  // namespace

// Start-up is spread over frames, one step in each, so the test checks after every step both what
// has appeared and what must not be there yet. Moving work from one step to another breaks it even
// if the library still loads in the end.
TEST_F(StartUp, RunsOneStepPerFrameAndLoadsTheLibraryInTheFourthFrame)
{
    fs::create_directories(DataDir() / ".cache" / "keep");
    WriteTextFile(DataDir() / ".cache" / "stale.tmp", "old");
    LogCapture log;
    Start();
    // Step 0 ran inside the first scene's load.
    for (const char* folder : {"Worked", "MyArt", "Images", "Downloaded"})
        EXPECT_TRUE(fs::is_directory(DataDir() / folder)) << folder;
    // Start-up clears the loose file out of the cache folder but leaves the subfolder standing.
    EXPECT_FALSE(fs::exists(DataDir() / ".cache" / "stale.tmp"));
    EXPECT_TRUE(fs::is_directory(DataDir() / ".cache" / "keep"));
    // Seeing the key absent first proves that frame 1 is what writes the 1 below.
    EXPECT_FALSE(Store().HasKey("session_id"));

    Step();   // frame 1: the stored state
    EXPECT_EQ(Store().GetInt("session_id"), 1);
    EXPECT_EQ(Root().GetSavedWorksList(), nullptr);

    Step();   // frame 2: catalogue owner, saves, facade; the group is there at once
    EXPECT_NE(Root().GetSavedWorksList(), nullptr);
    EXPECT_TRUE(DataManager::Instance()->Inited);
    EXPECT_TRUE(log.Contains("ABTestGroup: RewardedYes_ContentMedium_New"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), Scenes::First);

    Step();   // frame 3: the library load asked for in frame 2 is done
    EXPECT_EQ(SceneManager::ActiveSceneName(), Scenes::Library);
    // The default group is a fallback for a facade that stays silent. Here the answer came in
    // frame 2, so the fallback must not have run.
    EXPECT_FALSE(log.Contains("NoResponse"));

    ASSERT_TRUE(Platform().StepUntil([] { return DataManager::Instance()->AllImages().has_value(); }, 30));
    EXPECT_EQ(DataManager::Instance()->AllImages()->Images().size(), 2u);
    EXPECT_EQ(MainManager::Instance(), &Root());   // the root survived the scene change
}

// AppRoot gives windows access to the root without owning it. Both accessors return null when
// there is nothing to give, so callers have to expect null before start-up step 2 and after the
// root is destroyed.
TEST_F(StartUp, TheWindowsFindTheRootAndItsSavesOnlyWhileItLives)
{
    Start();
    EXPECT_EQ(AppRoot::Instance(), static_cast<AppRoot*>(&Root()));
    EXPECT_EQ(AppRoot::SavedWorks(), nullptr);   // made in start-up step 2
    Step(2);
    EXPECT_EQ(AppRoot::SavedWorks(), Root().GetSavedWorksList());
    ASSERT_NE(AppRoot::SavedWorks(), nullptr);

    Object::Destroy(&Root().GetGameObject());
    // The check waits a frame so that the destruction has taken effect.
    Step();
    EXPECT_EQ(AppRoot::Instance(), nullptr);
    EXPECT_EQ(AppRoot::SavedWorks(), nullptr);
}

// The wait is 3 s and starts in frame 2. At 0.5 s a frame, frames 2 to 7 use up 6 x 0.5 = 3.0 s
// and leave exactly 0, which does not count as over; frame 8 goes below and asks once. Frames 9 to
// 11 bring the count to 4. The length 0.5 is exact in binary, so no rounding blurs the boundary.
TEST_F(StartUp, AFacadeThatNeverAnswersIsAskedForTheDefaultGroupAfterThreeSeconds)
{
    OruPluginWrapper::SetAnswersForTesting({ABTestGroup::Undefined, std::nullopt});
    LogCapture log;
    Start(0.5);
    Step(7);   // frames 1-7: the wait runs down from frame 2, 0.5 s a frame, to exactly 0
    EXPECT_EQ(log.Count("NoResponse. SetDefaultGroup"), 0);
    Step();    // frame 8: below 0
    EXPECT_EQ(log.Count("NoResponse. SetDefaultGroup"), 1);
    Step(3);   // asked again every frame while the group is still Undefined
    EXPECT_EQ(log.Count("NoResponse. SetDefaultGroup"), 4);
    EXPECT_EQ(SceneManager::ActiveSceneName(), Scenes::First);
    EXPECT_FALSE(log.Contains("ABTestGroup: "));

    OruPluginWrapper::SetAnswersForTesting({});   // the group arrives late
    Step();
    EXPECT_TRUE(log.Contains("ABTestGroup: RewardedYes_ContentMedium_New"));
    EXPECT_EQ(log.Count("NoResponse. SetDefaultGroup"), 4);
    Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), Scenes::Library);
}

TEST_F(StartUp, ASecondRunKeepsWhatTheFirstWroteAndCountsALaunch)
{
    StartToLibrary();
    const std::string uid = AppData::GetUid();
    const std::string firstLaunch = Store().GetString("first_launch");
    AppData::SetSoundsEnabled(false);
    WriteTextFile(DataDir() / "Worked" / "keep.dat", "work");
    // The index must exist after the first run already, or the last check would only show that the
    // second run creates one.
    ASSERT_TRUE(Files::Exists(SavesIndex()));

    RestartProcess();
    // Two hours pass so that a first launch time written anew would differ from the stored one.
    Clock::Advance(std::chrono::hours(2));
    StartToLibrary();
    EXPECT_EQ(Store().GetInt("session_id"), 2);
    EXPECT_EQ(AppData::GetUid(), uid);
    EXPECT_EQ(Store().GetString("first_launch"), firstLaunch);
    EXPECT_FALSE(AppData::GetSoundsEnabled());
    EXPECT_EQ(ReadTextFile(DataDir() / "Worked" / "keep.dat"), "work");
    EXPECT_TRUE(Files::Exists(SavesIndex()));
}

TEST_F(StartUp, PauseWritesTheSavesIndexExceptIn2DScene)
{
    const struct { const char* scene; bool writesIndex; } cases[] = {{"LibraryScene", true}, {"2DScene", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Each case starts in a new process, so the scene left open by the case before has no part
        // in the result.
        RestartProcess();
        StartToLibrary();
        if (std::string(c.scene) == Scenes::Workbook2D) {
            Root().StartWorkbook(*DataManager::Instance()->GetImageInfo("fox"), ImageOpenType::New, MainMenuPage::MyWorks,
                                 nullptr);
            ASSERT_TRUE(Reaches(Scenes::Workbook2D));
        }
        // With the index deleted first, finding it after the pause can only mean that it was
        // written since.
        ASSERT_TRUE(Files::Delete(SavesIndex()));
        // Moves the time on, so an end-of-session time stored earlier cannot pass for the one
        // written at this pause.
        Clock::Advance(std::chrono::seconds(5));
        LogCapture log;
        Platform().Pause();
        EXPECT_EQ(Files::Exists(SavesIndex()), c.writesIndex);
        EXPECT_EQ(AppData::GetEndSessionTime(), DateTime::LocalNow());
        EXPECT_TRUE(log.Contains("pause_AppData.SecondsInGame: "));
        Platform().Resume();
    }
}

TEST_F(StartUp, ResumeAfterMoreThanTenSecondsRunsTheDayBookkeepingAndRefreshesTheCatalogue)
{
    // The two cases sit on either side of the limit: exactly 10 s away does nothing, 11 s
    // refreshes.
    const struct { int awaySeconds; bool refreshes; } cases[] = {{10, false}, {11, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.awaySeconds);
        RestartProcess();
        // A facade with a defined strategy lets the bookkeeping write the day it tracked.
        OruPluginWrapper::SetAnswersForTesting({std::nullopt, BannerStrategy::AllScreens});
        StartToLibrary();
        Platform().Pause();
        // Removed after the pause, so the key is there again only if the resume wrote it.
        Store().DeleteKey("session_tracked");
        Clock::Advance(std::chrono::seconds(c.awaySeconds));
        LogCapture log;
        Platform().Resume();
        EXPECT_EQ(Store().HasKey("session_tracked"), c.refreshes);
        EXPECT_EQ(log.Count("Start loading GetImages"), c.refreshes ? 1 : 0);   // forced past the held copy
        EXPECT_TRUE(log.Contains("unpause_AppData.SecondsInGame: "));
        // Gives the refresh time to run; it must not take the player out of the library.
        Step(10);
        EXPECT_EQ(SceneManager::ActiveSceneName(), Scenes::Library);
    }
}

// Whole seconds are cut, not rounded: 1009 frames of 0.1 s make 100.9 s, stored as 100. Resume
// reads the stored value back, so the root goes on from 100.0 and the 0.9 s is dropped.
TEST_F(StartUp, PlayTimeIsStoredInWholeSecondsAtPause)
{
    Start(0.1);
    Step(1009);   // 100.9 s of play since the root woke
    LogCapture log;
    Platform().Pause();
    EXPECT_EQ(Store().GetInt("seconds_count"), 100);
    EXPECT_TRUE(log.Contains("pause_AppData.SecondsInGame: 100"));
    Platform().Resume();
    EXPECT_TRUE(log.Contains("unpause_AppData.SecondsInGame: 100"));
    EXPECT_DOUBLE_EQ(Root().SecondsInGame(), 100.0);
    // A stored total above the session's is never lowered.
    AppData::SetSecondsInGame(5000);
    Platform().Pause();
    EXPECT_EQ(Store().GetInt("seconds_count"), 5000);
}

// The total starts at 2147483645, and 20 frames of 0.5 s would take it to 2147483655, past what an
// int holds. It has to stop at INT_MAX instead of wrapping to a negative number. The second round
// shows that it also holds when the play time read back is already at the limit.
TEST_F(StartUp, StoredPlayTimeStopsAtItsLimit)
{
    AppData::SetSecondsInGame(INT_MAX - 2);
    Start(0.5);
    Step(20);   // ten seconds more than the store can count
    Platform().Pause();
    EXPECT_EQ(Store().GetInt("seconds_count"), INT_MAX);
    Platform().Resume();
    Step(20);
    Platform().Pause();
    EXPECT_EQ(Store().GetInt("seconds_count"), INT_MAX);
}

TEST_F(StartUp, FirstWeekPlayTimeMarkIsSetOnlyWithinSevenDaysOfTheFirstLaunch)
{
    const struct { int daysSinceFirstLaunch; bool tracked; } cases[] = {{6, true}, {8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.daysSinceFirstLaunch);
        RestartProcess();
        StartToLibrary();
        Store().DeleteKey("week_sec_tracked");   // each case plays its first week afresh
        // Set after start-up, so it replaces the first launch stored there. Six days are 144
        // hours, inside the 168 of a week; eight are 192, outside it.
        AppData::SetFirstLaunch(DateTime::UtcNow() - std::chrono::hours(24 * c.daysSinceFirstLaunch));
        AppData::SetSecondsInGame(9767);
        // This is how 9767 gets into the running root: pause keeps a stored total that is larger
        // than the session's, and resume reads it back.
        Platform().Pause();
        Platform().Resume();   // play time read back: 9767
        Step(29);
        EXPECT_FALSE(AppData::GetWeekSecondsTracked());
        Step(2);   // past 9768 s
        EXPECT_EQ(AppData::GetWeekSecondsTracked(), c.tracked);
        Step(30);
        EXPECT_EQ(AppData::GetWeekSecondsTracked(), c.tracked);   // late in the eighth day it stays unset for good
    }
}

TEST_F(StartUp, LowMemoryFreesUnusedAssets)
{
    StartToLibrary();
    // Loading scenes may free assets too, so the test compares with the count before the message.
    const int before = SceneManager::UnloadUnusedAssetsCount();
    LogCapture log;
    Platform().LowMemory("level 15");
    EXPECT_TRUE(log.Contains("OnLowMemoryMessageReceived: level 15"));
    EXPECT_EQ(SceneManager::UnloadUnusedAssetsCount(), before + 1);
}

TEST_F(StartUp, ReturningToTheLibraryFromTheLibraryLoadsNoScene)
{
    StartToLibrary();
    // The scene name would be the same after a reload, so the handle is what tells them apart: a
    // reload would destroy this MenuScene and leave the handle dead.
    Handle<MenuScene> menu = FindObjectOfType<MenuScene>();
    ASSERT_TRUE(menu.IsAlive());
    Root().StartLibrary(MainMenuPage::Photos);
    Step(5);
    EXPECT_TRUE(menu.IsAlive());
    EXPECT_EQ(SceneManager::ActiveSceneName(), Scenes::Library);
}

TEST_F(StartUp, OpeningA2DPictureLoadsThe2DSceneAndFreesUnusedAssets)
{
    StartToLibrary();
    const int before = SceneManager::UnloadUnusedAssetsCount();
    Root().StartWorkbook(*DataManager::Instance()->GetImageInfo("fox"), ImageOpenType::New, MainMenuPage::Library,
                         nullptr);
    ASSERT_TRUE(Reaches(Scenes::Workbook2D));
    // One more frame after the scene becomes active, so that the unload has been counted. Exactly
    // one is expected for the whole trip.
    Step();
    EXPECT_EQ(SceneManager::UnloadUnusedAssetsCount(), before + 1);
    Root().StartLibrary(MainMenuPage::Library);
    EXPECT_TRUE(Reaches(Scenes::Library));
}

TEST_F(StartUp, A3DModelNavigatesWithItsArgumentsAndA2DRecordIsNoSavedWork)
{
    StartToLibrary();
    const ImageInfo box = *DataManager::Instance()->GetImageInfo("box");
    auto record2D = std::make_shared<SavedWorkData>();
    record2D->SetImageInfo(box);
    int badCalls = 0;
    Root().StartWorkbook(record2D, ImageOpenType::Continued, [&] { ++badCalls; });
    // The arguments appear only once the model has been read, which takes some frames, so the test
    // waits for them and not for the scene.
    ASSERT_TRUE(Platform().StepUntil([] { return NavigationService::PendingArgs() != nullptr; }, 30));
    // The raw pointer is borrowed from the pending arguments. Its fields are checked before the
    // platform steps on towards the 3D scene, because the arguments may be released then.
    auto* args = dynamic_cast<GameNavigationArgs*>(NavigationService::PendingArgs().get());
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->ImageInfo.IdText(), "box");
    EXPECT_NE(args->Data, nullptr);
    EXPECT_EQ(args->SavedWorkData, nullptr);
    EXPECT_EQ(args->ImageOpenType, ImageOpenType::Continued);
    EXPECT_EQ(badCalls, 0);
    EXPECT_TRUE(Reaches(Scenes::Game3D));
}

// No model file exists for ghost, so the load fails after the request was accepted. The caller
// learns of it through the handler, and neither the scene nor the pending arguments may change.
TEST_F(StartUp, AModelThatCannotBeFetchedCallsTheBadHandlerAndStaysInTheLibrary)
{
    StartToLibrary();
    ImageInfo missing("ghost");
    missing.SetIs3D(true);
    missing.SetUrl("models/ghost.png");
    int badCalls = 0;
    Root().StartWorkbook(missing, ImageOpenType::New, MainMenuPage::Library, [&] { ++badCalls; });
    ASSERT_TRUE(Platform().StepUntil([&] { return badCalls > 0; }, 60));
    // Further frames would bring out a second call of the handler; it has to stay at one.
    Step(5);
    EXPECT_EQ(badCalls, 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), Scenes::Library);
    EXPECT_EQ(NavigationService::PendingArgs(), nullptr);
}

TEST_F(StartUp, TheGameLaysItselfOutOnTheScreenThePlatformGaveIt)
{
    // A 1200 x 800 window shows the game in its 600 x 800 portrait area.
    Screen::SetSize(600, 800);
    GameOptions options;
    options.widthPixels = 1200;
    options.heightPixels = 800;
    // Calls StartGame directly because Start passes default options. The size set beforehand must
    // survive, although the options name a wider window.
    ASSERT_TRUE(StartGame(options));
    EXPECT_EQ(Screen::Width(), 600);
    EXPECT_EQ(Screen::Height(), 800);
    EXPECT_EQ(Device::Screen().WidthPixels(), 600);
    EXPECT_EQ(Device::Screen().HeightPixels(), 800);
}

TEST_F(StartUp, TheConsoleCollectsFromTheStartAndALongPressOnTheDailyCardShowsTheFrameRate)
{
    StartToLibrary();
    ConsoleLog* console = ConsoleLog::Inst.Get();
    ASSERT_NE(console, nullptr) << "made in the first scene, it outlives the load of the library";
    EXPECT_FALSE(console->IsShown());
    EXPECT_FALSE(console->Logs().empty());

    DebugController* controller = DebugController::Instance.Get();
    ASSERT_NE(controller, nullptr);
    GameObject* card = GameObject::Find("DailyCard");
    ASSERT_NE(card, nullptr);
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre of the card.
    const auto corners = card->GetComponent<RectTransform>()->GetWorldCorners();
    const Vector2 centre{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
    // The same press switches the texts on and then off. 40 frames of 1/32 s hold the finger down
    // for 1.25 s, long enough to count as a long press.
    for (const bool on : {true, false}) {
        Platform().Touch(0, TouchPhase::Began, centre);
        Platform().StepFrames(40, 1.0 / 32.0);
        Platform().Touch(0, TouchPhase::Ended, centre);
        Step();
        EXPECT_EQ(controller->EnableDebugTexts(), on);
    }
}

namespace {
// The first scene's files read where it is built, or ahead on threads while the platform starts.
class FirstSceneFiles : public StartUp, public ::testing::WithParamInterface<bool> {};

// The lines about the filter tiles and the sound files, in the order they were written.
std::vector<std::string> FileLines(const LogCapture& log)
{
    std::vector<std::string> lines;
    // A missing file is logged with its path, so the folder names find it. The damaged menu track
    // is logged by its clip name in quotes and needs its own match.
    for (const auto& [level, line] : log.Lines())
        if (line.find("/filters/") != std::string::npos || line.find("/sounds/") != std::string::npos ||
            line.find("\"music_menu\"") != std::string::npos)
            lines.push_back(line);
    return lines;
}
}  // namespace

// Runs once with the files read as the scene is built and once with them read ahead. Both ways
// must give the same log lines in the same order, so reading on threads must not show in the log.
TEST_P(FirstSceneFiles, WhatReadsIsUsedAndWhatDoesNotIsLoggedWhileTheFirstSceneIsBuiltAndLeftOut)
{
    fs::create_directories(m_package / "sounds");
    auto click = AudioClip::Create("click", std::vector<float>(441, 0.25f), 1, 44100);
    const auto bytes = click->EncodedBytes();
    // Built from iterators because encoded bytes may contain zeros, at which a C string would end.
    WriteTextFile(m_package / "sounds" / "click.wav", std::string(bytes.begin(), bytes.end()));
    // Begins with the Ogg capture pattern but holds no valid page, so it is found and then
    // refused, unlike the files that are absent.
    WriteTextFile(m_package / "sounds" / "music_menu.ogg", "OggS but no page");
    fs::create_directories(m_package / "textures" / "filters");
    // Four pixels of four channels need 16 bytes. All are 200, which gives the pixel value checked
    // further down.
    const std::vector<std::uint8_t> tile = EncodePng(RgbaImage{2, 2, std::vector<std::uint8_t>(16, 200)});
    WriteTextFile(m_package / "textures" / "filters" / "filter_canvas.png", std::string(tile.begin(), tile.end()));
    SilentAudioBackend& silent = Audio::UseSilent();
    LogCapture log;
    if (GetParam()) Scenes::ReadFirstSceneFilesAhead();
    EXPECT_TRUE(FileLines(log).empty()) << "nothing read ahead is written before the first scene takes it";
    Start();

    const std::vector<std::string> lines = FileLines(log);
    // Six filters, five sounds, the damaged menu track and two game tracks make 14 lines, so the
    // menu track has index 11.
    const char* order[] = {"filter_mosaic", "filter_cross_stitch", "filter_beads", "filter_bricks", "filter_knit",
                           "filter_stained_glass", "bomb.wav", "wand.wav", "complete_color.wav", "victory.wav",
                           "paint.wav", "\"music_menu\"", "music_game1.ogg", "music_game2.ogg"};
    ASSERT_EQ(lines.size(), std::size(order));   // five filter tiles and seven sounds missing, one sound damaged
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find(order[i]), std::string::npos) << lines[i];
    EXPECT_EQ(lines[11], "audio: \"music_menu\" is damaged: no page starts at byte 0; the clip is not loaded");

    const std::vector<std::shared_ptr<Texture2D>>& filters = Root().GetFilterManager()->m_filters;
    // A tile that cannot be read keeps its slot as null. The list stays at 8 entries and the index
    // of a filter does not shift.
    ASSERT_EQ(filters.size(), 8u);
    ASSERT_NE(filters[1], nullptr);
    EXPECT_EQ(filters[1]->name, "filter_canvas");
    EXPECT_EQ(filters[1]->wrapMode(), TextureWrapMode::Repeat);
    EXPECT_EQ(filters[1]->GetPixel32(1, 1), (Color32{200, 200, 200, 200}));
    EXPECT_EQ(filters[2], nullptr);

    // Drops what start-up played, so the single one-shot found below comes from PlayClick.
    silent.ClearRecords();
    AudioManager::Instance()->PlayClick();
    const auto shots = silent.RecordsOf(AudioAction::OneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "click");
    // The start-up fade ends on the menu track, which was left out.
    Platform().StepFrames(40, 1.0 / 30.0);
    EXPECT_TRUE(log.Contains("sound: no music clip for track 0; the music stays as it is"));
}

// Bool() supplies false and true, the two ways of reading.
INSTANTIATE_TEST_SUITE_P(ReadThereOrAhead, FirstSceneFiles, ::testing::Bool());
