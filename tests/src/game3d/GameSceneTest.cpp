#include "engine/render/Texture2D.h"
#include "tests/src/game3d/Game3DFixture.h"

#include <cmath>

namespace {
using GameSceneTest = Game3DFixture;

bool PlateShown(NewWorkbook3D& window)
{
    GameObject* plate = window.GetCompletedPlane();
    return plate && plate->IsActiveInHierarchy();
}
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

TEST_F(GameSceneTest, AFinishedModelReopensToThePlateAndItsOkLeavesWithTheWorkSaved)
{
    AddPair();
    StartToLibrary();
    Open("pair");
    ColourCube(1);
    ColourCube(2);
    ASSERT_TRUE(StepUntil([this] { return PlateShown(Window()); }, 30));
    Window().OkButtonClick();
    ASSERT_TRUE(StepUntil([this] { return InLibrary(); }, 60));

    Continue(LatestSave("pair"));
    EXPECT_TRUE(StepUntil([this] { return PlateShown(Window()); }, 30));
    EXPECT_TRUE(CubeOfNumber(1)->IsColored() && CubeOfNumber(2)->IsColored());
    EXPECT_EQ(Controller().ColorsCounter(), 2);
    // The plate's close button hides it and the game stays.
    Window().CloseCompletedPlateButtonClick();
    EXPECT_FALSE(PlateShown(Window()));
    EXPECT_TRUE(InGame());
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
    // Without the 3D tutorial window the model stays shown and playable.
    EXPECT_TRUE(GameObject::Find("GameScene") != nullptr);
    ColourCube(1);
    EXPECT_TRUE(CubeOfNumber(1)->IsColored());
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
