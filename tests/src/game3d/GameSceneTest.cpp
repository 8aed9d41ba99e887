#include "engine/render/Texture2D.h"
#include "src/core/PrefsStore.h"
#include "src/daily/DailyGame.h"
#include "src/daily/GetNameScript.h"
#include "src/ui/ShareWindow.h"
#include "src/ui/TutorialWindow.h"
#include "src/ui/WindowManager.h"
#include "tests/src/game3d/Game3DFixture.h"

#include <cmath>

namespace {

bool PlateShown(NewWorkbook3D& window)
{
    GameObject* plate = window.GetCompletedPlane();
    return plate && plate->IsActiveInHierarchy();
}

// The model's object: the windows over it hide it while they show.
bool ModelShown()
{
    GameScene* scene = GameScene::Instance();
    return scene && scene->GetGameObject().IsActiveInHierarchy();
}

template <typename Window>
Window* OpenWindowOf()
{
    Window* window = FindObjectOfType<Window>(true);
    return window && window->GetGameObject().IsActiveInHierarchy() ? window : nullptr;
}
ShareWindow* OpenShareWindow() { return OpenWindowOf<ShareWindow>(); }
// Its opening has run to the end.
bool ShareWindowOpened()
{
    const ShareWindow* share = OpenShareWindow();
    return share && share->IsCompleted();
}
TutorialWindow* OpenTutorial() { return OpenWindowOf<TutorialWindow>(); }

class GameSceneTest : public Game3DFixture {
protected:
    // The two-cube model coloured whole, and the plate's OK pressed until the share window is open.
    void FinishPairAndPressOk()
    {
        AddPair();
        StartToLibrary();
        Open("pair");
        ColourCube(1);
        ColourCube(2);
        ASSERT_TRUE(StepUntil([this] { return PlateShown(Window()); }, 30));
        Window().OkButtonClick();
        ASSERT_TRUE(StepUntil([] { return ShareWindowOpened(); }, 60));
    }
};
}  // namespace

TEST_F(GameSceneTest, AModelFromTheLibraryOpensIntoItsCubesAndPalette)
{
    // A 4 x 4 x 4 block: the 8 inner cells are hidden, 56 cubes show;
    // the lower half is number 1, the upper half number 2.
    AddModel("block", VoxBytes::Model(4, 4, 4, [](int, int y, int) { return y < 2 ? 1 : 2; },
                                      {{250, 210, 40, 255}, {40, 170, 80, 255}}));
    StartToLibrary();
    Open("block");
    EXPECT_TRUE(InGame());
    EXPECT_EQ(Controller().CubeItemCount(), 56u);
    EXPECT_EQ(Cubes().CubeCount(), 56u);
    ASSERT_NE(Swatch(1), nullptr);
    ASSERT_NE(Swatch(2), nullptr);
    EXPECT_EQ(Swatch(3), nullptr);

    // CamSize = |(4, 4, 4)| = 6.93: the main camera at CamSize / 1.5, the save camera at half of it.
    const float camSize = std::sqrt(48.0f);
    EXPECT_NEAR(MainCamera().orthographicSize(), camSize / 1.5f, 1e-3f);
    EXPECT_NEAR(SaveCamera().orthographicSize(), camSize * 0.5f, 1e-3f);
    const Vector3 euler = MainCamera().GetTransform().GetEulerAngles();
    EXPECT_NEAR(euler.x, 22.0f, 1e-2f);
    EXPECT_NEAR(euler.y, 360.0f - 35.0f, 1e-2f);
    // The viewport is fitted between the bars: it starts below the top bar.
    EXPECT_LT(MainCamera().rect().y + MainCamera().rect().height, 1.0f);
    const std::shared_ptr<CashImage3D>& model = Controller().CustomData();
    ASSERT_TRUE(model && model->ColorsCount());
    EXPECT_EQ(model->CubesCount(), 56);
}

TEST_F(GameSceneTest, TappingCubesByNumberColoursThemAndTheLastOneShowsThePlate)
{
    AddPair();
    StartToLibrary();
    Open("pair");
    VoxCubeItem* one = CubeOfNumber(1);
    VoxCubeItem* two = CubeOfNumber(2);
    ASSERT_TRUE(one && two);
    ASSERT_EQ(Cubes().CubeAt(MainCamera(), CubePoint(*one)), one);

    // A cube of another number only flashes.
    TapSwatch(2);
    Tap(CubePoint(*one));
    EXPECT_FALSE(one->IsColored());
    Step(6);
    ColourCube(1);
    EXPECT_TRUE(one->IsColored());
    EXPECT_FALSE(two->IsColored());
    EXPECT_FALSE(PlateShown(Window()));

    ColourCube(2);
    EXPECT_TRUE(two->IsColored());
    EXPECT_TRUE(StepUntil([this] { return PlateShown(Window()) && !Window().IsPlateShowing(); }, 30));
    // The completion was saved once the last cube was coloured.
    const std::shared_ptr<SavedWorkData3D> saved = LatestSave("pair");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->IsCompleted());
    EXPECT_EQ(saved->Progress, (std::vector<bool>{true, true}));
}

TEST_F(GameSceneTest, LeavingSavesASnapshotAndTheFlagsAndContinuingPutsThemBack)
{
    AddPair();
    StartToLibrary();
    Open("pair");
    ColourCube(2);
    Window().BackButtonClick();
    // A second press while leaving does nothing more.
    Window().BackButtonClick();
    ASSERT_TRUE(StepUntil([this] { return InLibrary(); }, 60));

    const std::shared_ptr<SavedWorkData3D> saved = LatestSave("pair");
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->IsCompleted());
    // Flags in cube order: the cube at x = 0 (number 1) first.
    EXPECT_EQ(saved->Progress, (std::vector<bool>{false, true}));
    EXPECT_EQ(Saves().GetSaves().size(), 1u);
    // The preview is a 400 x 400 JPEG.
    const std::vector<std::uint8_t>& preview = saved->GetPreview();
    ASSERT_GE(preview.size(), 3u);
    EXPECT_EQ(preview[0], 0xFF);
    EXPECT_EQ(preview[1], 0xD8);
    Texture2D decoded(1, 1);
    ASSERT_TRUE(decoded.LoadImage(preview));
    EXPECT_EQ(decoded.width(), 400);
    EXPECT_EQ(decoded.height(), 400);

    Continue(saved);
    EXPECT_TRUE(CubeOfNumber(2)->IsColored());
    EXPECT_FALSE(CubeOfNumber(1)->IsColored());
    ColourCube(1);
    EXPECT_TRUE(StepUntil([this] { return PlateShown(Window()); }, 30));
    EXPECT_TRUE(LatestSave("pair")->IsCompleted());
}

TEST_F(GameSceneTest, ThePlateOkSharesTheSavedWorkOverTheHiddenModel)
{
    FinishPairAndPressOk();
    ASSERT_FALSE(HasFatalFailure());

    // The share window holds the finished work as it was just saved.
    ShareWindow& share = *OpenShareWindow();
    const std::shared_ptr<SavedWorkData3D> saved = LatestSave("pair");
    ASSERT_TRUE(saved && share.GetSavedWorkData());
    EXPECT_EQ(share.GetSavedWorkData()->GetId(), saved->GetId());
    EXPECT_TRUE(share.GetSavedWorkData()->Is3D());
    EXPECT_TRUE(share.GetSavedWorkData()->IsCompleted());
    // The model is hidden under it; the plate stays for when it closes.
    EXPECT_FALSE(ModelShown());
    EXPECT_TRUE(PlateShown(Window()));
    EXPECT_TRUE(InGame());

    share.CloseButtonClick();
    EXPECT_TRUE(StepUntil([] { return OpenShareWindow() == nullptr; }, 60));
    EXPECT_TRUE(ModelShown());
    EXPECT_TRUE(PlateShown(Window()));
}

TEST_F(GameSceneTest, AFinishedModelReopensToThePlateAndItsShareLeadsBackToTheLibrary)
{
    FinishPairAndPressOk();
    ASSERT_FALSE(HasFatalFailure());
    const std::string id = LatestSave("pair")->GetId();
    const auto savedAt = std::filesystem::last_write_time(SavedWorksList::GetPathToSave(id));
    OpenShareWindow()->ReturnToMenu();
    ASSERT_TRUE(StepUntil([this] { return InLibrary(); }, 60));
    // The work was saved by the OK; going back from the share window saves nothing more.
    EXPECT_EQ(Saves().GetSaves().size(), 1u);
    EXPECT_EQ(std::filesystem::last_write_time(SavedWorksList::GetPathToSave(id)), savedAt);
    EXPECT_FALSE(WindowManager::ShowGameScene);

    Continue(LatestSave("pair"));
    EXPECT_TRUE(StepUntil([this] { return PlateShown(Window()); }, 30));
    EXPECT_TRUE(CubeOfNumber(1)->IsColored() && CubeOfNumber(2)->IsColored());
    EXPECT_EQ(Controller().ColorsCounter(), 2);
    // The plate's close button hides it and the game stays.
    Window().CloseCompletedPlateButtonClick();
    EXPECT_FALSE(PlateShown(Window()));
    EXPECT_TRUE(InGame());
}

TEST_F(GameSceneTest, TheShareButtonSavesAndSharesTheWorkInProgress)
{
    AddPair();
    StartToLibrary();
    Open("pair");
    ColourCube(2);
    Window().ShareButtonClick();
    ASSERT_TRUE(StepUntil([] { return ShareWindowOpened(); }, 60));
    const std::shared_ptr<SavedWorkData3D> saved = LatestSave("pair");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Progress, (std::vector<bool>{false, true}));
    ASSERT_TRUE(OpenShareWindow()->GetSavedWorkData());
    EXPECT_EQ(OpenShareWindow()->GetSavedWorkData()->GetId(), saved->GetId());
    EXPECT_FALSE(OpenShareWindow()->GetSavedWorkData()->IsCompleted());
    EXPECT_FALSE(ModelShown());
}

TEST_F(GameSceneTest, TheWorkIsSavedEveryThirtySecondsOfPlay)
{
    AddPair();
    StartToLibrary();
    Open("pair");
    ColourCube(1);
    EXPECT_FALSE(LatestSave("pair"));
    Platform().StepFrames(31, 1.0);
    const std::shared_ptr<SavedWorkData3D> saved = LatestSave("pair");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Progress, (std::vector<bool>{true, false}));
    EXPECT_TRUE(InGame());
}

TEST_F(GameSceneTest, AModelThatDoesNotLoadLeavesTheWindowWithItsWayBackAndForgetsTheCachedCopy)
{
    // Passes the first look (header and MAIN) but its grid is larger than any model may be.
    AddModel("broken", VoxBytes::File({VoxBytes::Size(300, 2, 2), VoxBytes::Xyzi({{0, 0, 0, 1}})}));
    StartToLibrary();
    Open("broken");
    EXPECT_TRUE(InGame());
    EXPECT_FALSE(GameScene::Instance()->HasModel());
    EXPECT_EQ(Controller().CubeItemCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(AppPathsConfig::DownloadsPath() + "gallery_3D_broken.png.vox"));

    Window().BackButtonClick();
    EXPECT_TRUE(StepUntil([this] { return InLibrary(); }, 60));
    // Nothing was coloured, nothing to keep.
    EXPECT_FALSE(LatestSave("broken"));
}

TEST_F(GameSceneTest, TheFirstOpeningAsksForTheTutorialOnlyWhenItWasNotSeen)
{
    AddPair();
    StartToLibrary(false);
    Open("pair");
    ASSERT_TRUE(StepUntil([] { return OpenTutorial() != nullptr; }, 10));
    TutorialWindow& tutorial = *OpenTutorial();
    EXPECT_EQ(tutorial.Placement(), "picture");
    EXPECT_EQ(tutorial.Type(), "3D");
    EXPECT_TRUE(AppData::GetTutorialCompleted());
    // The model would show through the pages: hidden until the tutorial closes.
    EXPECT_FALSE(ModelShown());

    tutorial.CloseButtonClick();
    ASSERT_TRUE(StepUntil([this] { return ModelShown(); }, 60));
    EXPECT_TRUE(StepUntil([] { return OpenTutorial() == nullptr; }, 60));
    ColourCube(1);
    EXPECT_TRUE(CubeOfNumber(1)->IsColored());

    // Seen once, it does not come again.
    Window().BackButtonClick();
    ASSERT_TRUE(StepUntil([this] { return InLibrary(); }, 60));
    Continue(LatestSave("pair"));
    Step(10);
    EXPECT_EQ(OpenTutorial(), nullptr);
    EXPECT_TRUE(ModelShown());
}

TEST_F(GameSceneTest, ADailyModelRunsTheOverlayAndItsCompletionFilesTheDayOnce)
{
    AddPair();
    StartToLibrary();
    const std::string today = GetNameScript::GetDailyIdentity(0);
    PrefsStore::SetString(GetNameScript::DataFileKey, today);
    DailyGame::ResetState(true);
    Open("pair");
    ASSERT_NE(DailyGame::Instance(), nullptr);
    DailyGame& daily = *DailyGame::Instance();
    EXPECT_EQ(daily.puzzleState, DailyGame::PuzzleState::PUZZLE_PLAYING);
    EXPECT_EQ(daily.numberOfCells, 2);
    EXPECT_TRUE(daily.GetGameObject().IsActiveInHierarchy());

    // The clock runs with the frames and a wrong tap counts an error.
    const float before = daily.timer;
    Step(60);
    EXPECT_NEAR(daily.timer - before, 60 * FrameSeconds, 0.05);
    TapSwatch(2);
    Tap(CubePoint(*CubeOfNumber(1)));
    Step(6);
    EXPECT_EQ(daily.errorsCount, 1);

    ColourCube(1);
    ColourCube(2);
    ASSERT_TRUE(StepUntil([this] { return PlateShown(Window()); }, 30));
    EXPECT_NE(daily.puzzleState, DailyGame::PuzzleState::PUZZLE_PLAYING);
    const std::string filed = PrefsStore::GetString(GetNameScript::TodayDataKey);
    EXPECT_EQ(filed, today + "-" + std::to_string(daily.CalculateStarsWon()));

    // Continuing the finished daily model shows its plate but does not score it again.
    Window().BackButtonClick();
    ASSERT_TRUE(StepUntil([this] { return InLibrary(); }, 60));
    PrefsStore::SetString(GetNameScript::TodayDataKey, "");
    DailyGame::ResetState(true);
    Continue(LatestSave("pair"));
    EXPECT_TRUE(StepUntil([this] { return PlateShown(Window()); }, 30));
    Step(30);
    EXPECT_EQ(PrefsStore::GetString(GetNameScript::TodayDataKey), "");
    ASSERT_NE(DailyGame::Instance(), nullptr);
    EXPECT_NE(DailyGame::Instance()->puzzleState, DailyGame::PuzzleState::PUZZLE_COMPLETE_SEQUENCE);
    EXPECT_NE(DailyGame::Instance()->puzzleState, DailyGame::PuzzleState::PUZZLE_COMPLETE);
}

TEST_F(GameSceneTest, ACubeColouredDuringItsWrongFlashStaysColoured)
{
    AddPair();
    StartToLibrary();
    Open("pair");
    VoxCubeItem* one = CubeOfNumber(1);
    TapSwatch(2);
    Tap(CubePoint(*one));
    ASSERT_TRUE(one->IsFlashing());
    // Within the flash's 0.1 s: the right number, the same cube.
    Controller().SetCurrentIndexCollorPallete(1);
    one->TochCubeItem();
    Step(6);
    EXPECT_FALSE(one->IsFlashing());
    EXPECT_TRUE(one->IsColored());
    EXPECT_EQ(one->FaceLook().color, one->Color);
}

TEST_F(GameSceneTest, GoingToTheBackgroundSavesTheWork)
{
    AddPair();
    StartToLibrary();
    Open("pair");
    ColourCube(1);
    Platform().Pause();
    Step();
    const std::shared_ptr<SavedWorkData3D> saved = LatestSave("pair");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Progress, (std::vector<bool>{true, false}));
    Platform().Resume();
    Step();
    EXPECT_TRUE(InGame());
}
