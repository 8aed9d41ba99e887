/*
 * Plays workbook sessions of a six-cell picture through the running game, from opening it to the
 * files it leaves behind. A session is seen from two sides: the alphas of the result texture show
 * what is painted now, while the record's preview and the history log show what would outlive the
 * process. The stored forms move at different times, since a right paint is appended to the log at
 * once and the preview waits for a save. The tests therefore compare them at chosen moments, such
 * as after a paint, an autosave, a pause, a leave or a restart.
 */
#include "tests/src/game2d/SessionFixture.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "src/data/History.h"
#include "src/game2d/ColoringVideo.h"
#include "src/photo/windows/FilterWindow.h"
#include "src/ui/ShareWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// The picture "flag", rows top first: red is number 1 (first in texel order,
// bottom row first) with 2 cells, green number 2 with 3 cells, one white cell.
//   y 1:  G G W
//   y 0:  R R G
class WorkbookSession : public SessionFixture {
protected:
    // The picture has to be in the catalogue before the game starts, because opening it looks it
    // up in the image list that the start loads. The fixture's own SetUp comes first, as it makes
    // the folder the picture is written to.
    void SetUp() override
    {
        SessionFixture::SetUp();
        AddPicture("flag", {"GGW", "RRG"});
        StartToLibrary();
    }

    // Gives the latest save, so once a reopened work has been painted this is the id of the newer
    // one. With no save it records a failure and returns an empty id instead of stopping the test.
    std::string SaveId()
    {
        std::optional<std::string> id = Saves().LastSaveOfImageId("gallery_2D_flag");
        EXPECT_TRUE(id.has_value());
        return id.value_or("");
    }

    // Holds a fatal assertion, so it has to return void. A failure ends this helper, but the
    // calling test runs on.
    void LeaveByBackKey()
    {
        Platform().PressKey(KeyCode::Escape);
        ASSERT_TRUE(StepUntil([this] { return InLibrary(); }, 30));
    }

    // Paints red (0, 0) and green (2, 0) and (0, 1), then leaves.
    std::shared_ptr<ISavedWorkData> PaintThreeCellsAndLeave()
    {
        // Red is selected on opening, so just green needs its swatch. The log then reads 0:0, 2:0,
        // 0:1. With texel index x + 3 * y the painted cells are 0, 2 and 3, which gives the alphas
        // 255, 0, 255, 255, 0, 255 that the tests expect.
        Open("flag");
        TapCell(0, 0);
        TapSwatch(2);
        TapCell(2, 0);
        TapCell(0, 1);
        LeaveByBackKey();
        // Read back after the leave has stored it. The result can be null, so callers assert it
        // before use.
        return Saves().LoadById(SaveId());
    }

    // Compares with the whole text, so a line that merely contains the word is not counted.
    static int SaveLines(const LogCapture& log)
    {
        int count = 0;
        for (const auto& line : log.Lines())
            if (line.second == "save") ++count;
        return count;
    }
};

// Alphas of the unpainted picture: the white cell (2, 1) has index 2 + 3 * 1 = 5 and is opaque
// from the start, as there is nothing to paint in it.
const std::vector<std::uint8_t> Blank{0, 0, 0, 0, 0, 255};
}  // namespace

// Opening alone leaves no trace: no record, no history file and no entry in the index.
TEST_F(WorkbookSession, LeavingANewPictureUnpaintedWritesNoSave)
{
    Open("flag");
    EXPECT_EQ(ResultAlphas(), Blank);
    LeaveByBackKey();
    EXPECT_TRUE(WorkFiles().empty());
    EXPECT_FALSE(Saves().LastSaveOfImageId("gallery_2D_flag").has_value());
}

TEST_F(WorkbookSession, FirstRightPaintCreatesTheSavedWorkAndItsHistoryFile)
{
    Open("flag");
    TapCell(0, 0);   // red is selected when the picture opens
    const std::string id = SaveId();
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(std::filesystem::exists(RecordOf(id)));
    EXPECT_EQ(ReadTextFile(HistoryOf(id)), "0:0;\n");
    // The save was made before the cell was written.
    EXPECT_EQ(StoredAlphas(id), Blank);

    TapCell(1, 0);
    EXPECT_EQ(ReadTextFile(HistoryOf(id)), "0:0;\n1:0;\n");
    EXPECT_EQ(StoredAlphas(id), Blank);   // later paints only append to the history
    // One record and its history file; the index is left out of the list.
    EXPECT_EQ(WorkFiles().size(), 2u);
}

TEST_F(WorkbookSession, AutosaveRunsEveryThirtySeconds)
{
    // Started without Open, which returns after the numbers are baked and the bars have slid in.
    // The clock has to be read in the frame where play is first seen.
    MainManager::Instance()->StartWorkbook(Picture("flag"), ImageOpenType::New, MainMenuPage::Library, nullptr);
    ASSERT_TRUE(StepUntil([] {
        NewWorkbookManager* session = NewWorkbookManager::Instance();
        return session && session->IsPlaying();
    }));
    const double autosaveFrom = Time::SinceStart();
    WaitUntilPlaying();
    TapCell(0, 0);
    const std::string id = SaveId();
    // At 30 frames a second three frames are 0.1 s, so the check at 29.9 s falls before the
    // autosave and the one after Step(3) at 30.0 s or just past it.
    ASSERT_TRUE(StepUntil([&] { return Time::SinceStart() - autosaveFrom >= 29.9; }, 2000));
    EXPECT_EQ(StoredAlphas(id), Blank);
    Step(3);
    EXPECT_EQ(StoredAlphas(id), (std::vector<std::uint8_t>{255, 0, 0, 0, 0, 255}));
    TapCell(1, 0);
    // Measured from the same start, so the second autosave is due at 60 s. Until then the preview
    // shows the first cell alone.
    ASSERT_TRUE(StepUntil([&] { return Time::SinceStart() - autosaveFrom >= 59.9; }, 2000));
    EXPECT_EQ(StoredAlphas(id), (std::vector<std::uint8_t>{255, 0, 0, 0, 0, 255}));
    Step(3);
    EXPECT_EQ(StoredAlphas(id), (std::vector<std::uint8_t>{255, 255, 0, 0, 0, 255}));
}

TEST_F(WorkbookSession, GoingToTheBackgroundSavesTheWork)
{
    Open("flag");
    TapCell(0, 0);
    TapCell(1, 0);
    const std::string id = SaveId();
    Platform().Pause();
    // No frame is stepped between the pause and this check: the save has to be readable when Pause
    // returns, as a game in the background may get no further frame.
    EXPECT_EQ(StoredAlphas(id), (std::vector<std::uint8_t>{255, 255, 0, 0, 0, 255}));
    Platform().Resume();
}

TEST_F(WorkbookSession, BackKeyAndBackButtonEachSaveOnceAndGoBackToTheMenu)
{
    const struct {
        const char* way;
        bool byKey;
    } cases[] = {{"back key", true}, {"back button", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        Open("flag");
        TapCell(0, 0);
        const std::string id = SaveId();
        // Capturing starts after the first paint, so the save which that paint makes stays out of
        // the count.
        LogCapture log;
        if (c.byKey)
            Platform().PressKey(KeyCode::Escape);
        else
            Window().BackButtonClick();
        ASSERT_TRUE(StepUntil([this] { return InLibrary(); }, 30));
        EXPECT_EQ(SaveLines(log), 1);
        EXPECT_EQ(StoredAlphas(id)[0], 255);
        ASSERT_TRUE(Saves().LoadById(id));
        // The next round paints a work of its own.
        Saves().Delete(id);
    }
}

TEST_F(WorkbookSession, ASecondBackWhileLeavingLoadsNoSecondLibrary)
{
    Open("flag");
    TapCell(0, 0);
    LogCapture log;
    // The second click comes in the same frame as the first, and the key follows, so the later
    // requests meet a leave that is already under way.
    Window().BackButtonClick();
    Window().BackButtonClick();
    Platform().PressKey(KeyCode::Escape);
    ASSERT_TRUE(StepUntil([this] { return InLibrary(); }, 30));
    // The handle follows this one object. A library loaded again would hold another object of the
    // same name, which a new search by name could not tell apart.
    const Handle<GameObject> menuScene(GameObject::Find("MenuScene"));
    ASSERT_TRUE(menuScene.IsAlive());
    // One second of frames gives a second load the time to show itself.
    Step(30);
    EXPECT_TRUE(menuScene.IsAlive());   // a second load would have replaced the library scene
    EXPECT_EQ(SaveLines(log), 1);
}

TEST_F(WorkbookSession, ContinuingShowsExactlyThePaintedCellsWithTheirCountsTwoFramesAfterInit)
{
    std::shared_ptr<ISavedWorkData> work = PaintThreeCellsAndLeave();
    ASSERT_TRUE(work);
    MainManager::Instance()->StartWorkbook(work, ImageOpenType::Continued, nullptr);
    // Stops at the first frame in which the engine has a size. Continue would return too late to
    // see the blank state that comes before the painted cells are put back.
    ASSERT_TRUE(StepUntil([] {
        NewWorkbookManager* session = NewWorkbookManager::Instance();
        return session && session->GetNumberColoring()->GetWidth() > 0;
    }));
    // The frame of Init: the picture is blank and counted blank.
    const Color red = Engine().GetColors()[0], green = Engine().GetColors()[1];
    EXPECT_EQ(Engine().GetColorCount(red), 2);
    Step(2);
    EXPECT_EQ(ResultAlphas(), (std::vector<std::uint8_t>{255, 0, 255, 255, 0, 255}));
    // Red had 2 cells and one is painted, green had 3 and two are painted, so 1 + 1 = 2 are left.
    // The white cell is not counted.
    EXPECT_EQ(Engine().GetColorCount(red), 1);
    EXPECT_EQ(Engine().GetColorCount(green), 1);
    EXPECT_EQ(Engine().GetTotalNumbers(), 2);
    EXPECT_EQ(Panel().GetRestLabel()->GetText(), "1");   // red, the selected colour

    // The same history goes on in the same file.
    WaitUntilPlaying();
    TapCell(1, 0);
    EXPECT_EQ(ReadTextFile(HistoryOf(work->GetId())), "0:0;\n2:0;\n0:1;\n1:0;\n");
}

TEST_F(WorkbookSession, APauseBeforeTheSavedWorkIsBackKeepsTheStoredWork)
{
    std::shared_ptr<ISavedWorkData> work = PaintThreeCellsAndLeave();
    ASSERT_TRUE(work);
    // The raw bytes are kept, so a change in any part of the record shows, not just one in its
    // preview.
    const std::optional<std::vector<std::uint8_t>> stored = Files::ReadAllBytes(RecordOf(work->GetId()).string());
    MainManager::Instance()->StartWorkbook(work, ImageOpenType::Continued, nullptr);
    ASSERT_TRUE(StepUntil([] {
        NewWorkbookManager* session = NewWorkbookManager::Instance();
        return session && session->GetNumberColoring()->GetWidth() > 0;
    }));
    // The engine has opened the blank picture; the work is put back next frame.
    Platform().Pause();
    Platform().Resume();
    // A pause saves a work in play, but a save at this moment would put the blank picture over the
    // three painted cells.
    EXPECT_EQ(Files::ReadAllBytes(RecordOf(work->GetId()).string()), stored);
    WaitUntilPlaying();
    EXPECT_EQ(ResultAlphas(), (std::vector<std::uint8_t>{255, 0, 255, 255, 0, 255}));
}

// Unlike Continued, Reopened starts blank, and its first paint makes a new save beside the old
// one. The earlier work has to keep its log untouched.
TEST_F(WorkbookSession, ReopeningAPictureStartsAWorkOfItsOwn)
{
    std::shared_ptr<ISavedWorkData> first = PaintThreeCellsAndLeave();
    ASSERT_TRUE(first);
    Open("flag", ImageOpenType::Reopened);
    EXPECT_EQ(ResultAlphas(), Blank);
    TapCell(1, 0);
    const std::string second = SaveId();
    EXPECT_NE(second, first->GetId());
    // Both works are listed under the one image id.
    EXPECT_EQ(Saves().Index().at("gallery_2D_flag").size(), 2u);
    EXPECT_EQ(ReadTextFile(HistoryOf(second)), "1:0;\n");
    EXPECT_EQ(ReadTextFile(HistoryOf(first->GetId())), "0:0;\n2:0;\n0:1;\n");
}

TEST_F(WorkbookSession, PaintingEveryCellCompletesThePictureAndOkStoresItCompleted)
{
    Open("flag");
    TapCell(0, 0);
    TapCell(1, 0);
    TapSwatch(2);
    TapCell(2, 0);
    TapCell(0, 1);
    // Four of the five coloured cells are painted, so the plane has to stay hidden.
    EXPECT_FALSE(Window().GetCompletedPlane()->IsActiveSelf());
    TapCell(1, 1);   // the last cell
    EXPECT_TRUE(Engine().GetCompleted());
    // The tap below aims at the button's place on the screen, so the plane has to be up and the
    // plate done before it.
    ASSERT_TRUE(StepUntil([this] { return Window().GetCompletedPlane()->IsActiveSelf() && !Window().IsPlateShowing(); }));

    const std::string id = SaveId();
    // The last cell completes the picture in the engine, but the stored work is marked completed
    // by OK alone.
    EXPECT_FALSE(Saves().LoadById(id)->IsCompleted());
    Transform* ok = Window().GetCompletedPlane()->GetTransform().Find("Card/OkButton");
    ASSERT_NE(ok, nullptr);
    Tap(Centre(dynamic_cast<RectTransform&>(*ok)));
    // OK stores the finished work and opens the filter window on it.
    std::shared_ptr<ISavedWorkData> stored = Saves().LoadById(id);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->IsCompleted());
    EXPECT_EQ(StoredAlphas(id), (std::vector<std::uint8_t>{255, 255, 255, 255, 255, 255}));
    FilterWindow* filters = FindObjectOfType<FilterWindow>();
    ASSERT_NE(filters, nullptr);
    EXPECT_TRUE(filters->GetGameObject().IsActiveInHierarchy());
    ASSERT_NE(filters->GetSavedWorkData(), nullptr);
    EXPECT_EQ(filters->GetSavedWorkData()->GetId(), id);
    EXPECT_FALSE(InLibrary());

    // The filter window's OK opens the share window on the same work; its
    // way home saves the work and goes back to the library.
    filters->OkButtonClick();
    ShareWindow* share = FindObjectOfType<ShareWindow>();
    ASSERT_NE(share, nullptr);
    ASSERT_TRUE(StepUntil([share] { return share->IsCompleted(); }, 60));
    // Both windows must hold the same work object, not two copies loaded under one id.
    EXPECT_EQ(share->GetSavedWorkData(), filters->GetSavedWorkData());
    EXPECT_TRUE(share->GetOkButton()->IsActiveSelf());
    share->ReturnToMenu();
    ASSERT_TRUE(StepUntil([this] { return InLibrary(); }, 30));
    // Loaded afresh, to see that the save on the way home kept the completed mark.
    stored = Saves().LoadById(id);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->IsCompleted());
}

TEST_F(WorkbookSession, ContinuingACompletedWorkShowsThePlateAtOnceWithNothingLeft)
{
    Open("flag");
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}}) TapCell(x, y);
    TapSwatch(2);
    for (const auto& [x, y] : {std::pair{2, 0}, {0, 1}, {1, 1}}) TapCell(x, y);
    // The handler is called directly, so there is no need to wait for the plane to show. The
    // filter window is then closed before the workbook is left by its own back button.
    Window().OkButtonClick();
    FilterWindow* filters = FindObjectOfType<FilterWindow>();
    ASSERT_NE(filters, nullptr);
    filters->CloseButtonClick();
    Window().BackButtonClick();
    ASSERT_TRUE(StepUntil([this] { return InLibrary(); }, 30));

    Continue(Saves().LoadById(SaveId()));
    // Checked with no paint after the continue: the completed state has to come from the stored
    // work.
    EXPECT_TRUE(Window().GetCompletedPlane()->IsActiveSelf());
    EXPECT_EQ(Engine().GetTotalNumbers(), 0);
    for (const Color color : Engine().GetColors()) EXPECT_EQ(Engine().GetColorCount(color), 0);
}

TEST_F(WorkbookSession, APictureThatCannotBeFetchedGoesBackToTheMenu)
{
    // Offline, not cached, and not in the package.
    ImageInfo gone("gallery_2D_gone", "gallery_2D");
    gone.SetUrl("pictures/gone.png");
    LogCapture log;
    MainManager::Instance()->StartWorkbook(gone, ImageOpenType::New, MainMenuPage::Library, nullptr);
    // The library is still the active scene when the open is asked for, so waiting for it straight
    // away would succeed with no trip made. Seeing the workbook scene first makes the return a
    // real one.
    ASSERT_TRUE(StepUntil([] { return SceneManager::ActiveSceneName() == Scenes::Workbook2D; }, 30));
    ASSERT_TRUE(StepUntil([this] { return InLibrary(); }, 60));
    EXPECT_TRUE(log.Contains("could not be fetched"));
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(WorkbookSession, LongFramesAfterTheLoadHoldTheSessionStartBack)
{
    MainManager::Instance()->StartWorkbook(Picture("flag"), ImageOpenType::New, MainMenuPage::Library, nullptr);
    ASSERT_TRUE(Platform().StepUntil([] {
        NewWorkbookManager* session = NewWorkbookManager::Instance();
        return session && session->GetNumberColoring()->GetWidth() > 0;
    }, 60, 0.2));
    // Ten frames of 0.2 s are 2 s of game time, and play has still not begun. A single frame of
    // normal length then starts it, so the session waits for a short frame and not for time to
    // pass.
    Platform().StepFrames(10, 0.2);
    EXPECT_FALSE(Session().IsPlaying());
    Platform().Step(FrameSeconds);
    EXPECT_TRUE(Session().IsPlaying());
}

TEST_F(WorkbookSession, TheReplayButtonSavesThenPlaysTheWorkBack)
{
    Open("flag");
    Transform* replay = Window().GetTransform().Find("Content/TopBar/ReplayButton");
    ASSERT_NE(replay, nullptr);
    // Nothing painted, nothing saved: nothing to play.
    Tap(Centre(dynamic_cast<RectTransform&>(*replay)));
    EXPECT_FALSE(Session().GetColoringVideo()->IsPlaying());
    EXPECT_TRUE(WorkFiles().empty());

    TapCell(0, 0);
    TapCell(1, 0);
    Tap(Centre(dynamic_cast<RectTransform&>(*replay)));
    // The first paint stored a blank preview, so both red cells can be here just because the
    // button saved before playing.
    EXPECT_EQ(StoredAlphas(SaveId()), (std::vector<std::uint8_t>{255, 255, 0, 0, 0, 255}));
    EXPECT_TRUE(Session().GetColoringVideo()->GetGameObject().IsActiveSelf());
}

TEST_F(WorkbookSession, AWorkKilledBeforeItsSaveContinuesWithEveryLoggedCell)
{
    Open("flag");
    TapCell(0, 0);   // the first paint saves the work as it was before it: blank
    TapSwatch(2);
    TapCell(2, 0);
    TapCell(0, 1);
    const std::string saveId = SaveId();
    EXPECT_EQ(StoredAlphas(saveId), Blank);
    EXPECT_EQ(ReadTextFile(HistoryOf(saveId)), "0:0;\n2:0;\n0:1;\n");

    // Killed: no pause, no save; the next start finds the log ahead of the record.
    RestartProcess();
    // The restart ends the running game, so it has to be brought to the library again before the
    // work can be continued.
    StartToLibrary();
    Continue(Saves().LoadById(saveId));
    // The stored preview is blank, so these three cells can come from the log alone.
    EXPECT_EQ(ResultAlphas(), (std::vector<std::uint8_t>{255, 0, 255, 255, 0, 255}));
    const Color red = Engine().GetColors()[0], green = Engine().GetColors()[1];
    EXPECT_EQ(Engine().GetColorCount(red), 1);
    EXPECT_EQ(Engine().GetColorCount(green), 1);
    // The replay paints exactly those cells, and the next save stores them.
    std::vector<ShortVector2> replayed;
    for (const HistoryStep& step : Engine().GetHistory()->Steps)
        for (const ShortVector2 cell : step.Vectors) replayed.push_back(cell);
    EXPECT_EQ(replayed, (std::vector<ShortVector2>{{0, 0}, {2, 0}, {0, 1}}));
    // The saved work and the engine have to share one history object, or a later paint would reach
    // one of them and not the other.
    EXPECT_EQ(Session().GetSavedWorkData()->GetHistory2(), Engine().GetHistory());
    Session().SaveWork(false);
    EXPECT_EQ(StoredAlphas(saveId), (std::vector<std::uint8_t>{255, 0, 255, 255, 0, 255}));
    // The save brings the preview level with the log and adds nothing to the log: cells restored
    // from it are not written a second time.
    EXPECT_EQ(ReadTextFile(HistoryOf(saveId)), "0:0;\n2:0;\n0:1;\n");
}

TEST_F(WorkbookSession, AWorkWithoutHistoryReplaysItsRebuiltStepsShuffledWhileTheLogKeepsPixelOrder)
{
    // 48 cells of four colours: a shuffle that keeps pixel order does not happen.
    const std::vector<std::string> rows = {"RGBYRGBY", "GBYRGBYR", "BYRGBYRG", "YRGBYRGB", "RGBYRGBY", "GBYRGBYR"};
    // SetUp has already started the game with a catalogue of "flag" alone. The restart below lets
    // it read the one that holds "tiles" too.
    AddPicture("tiles", rows);
    std::vector<Color32> painted;
    // Rows are listed from the top while texels run from the bottom, so the rows are walked
    // backwards.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        for (const char letter : *row) painted.push_back(Texel(letter));
    Texture2D preview(8, 6);
    ASSERT_TRUE(preview.SetPixels32(painted));
    // A record as builds before histories wrote it: a finished preview and no log.
    RestartProcess();
    StartToLibrary();
    std::shared_ptr<ISavedWorkData> work = Saves().Save(Picture("tiles"), preview.EncodeToPNG(), nullptr, false).work;
    // The history is closed before its file is removed. What remains is a record whose steps have
    // to be rebuilt from the preview.
    work->GetHistory2()->Close();
    std::filesystem::remove(HistoryOf(work->GetId()));

    Continue(Saves().LoadById(work->GetId()));
    std::vector<ShortVector2> pixelOrder;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) pixelOrder.push_back(ShortVector2(x, y));
    std::vector<ShortVector2> inPlay;
    for (const HistoryStep& step : Session().GetSavedWorkData()->GetHistory2()->Steps) inPlay.push_back(step.Vectors.at(0));
    EXPECT_NE(inPlay, pixelOrder);
    // Given both ends of each range, the comparison also covers their lengths, so there must be 48
    // steps with no cell missing or doubled.
    EXPECT_TRUE(std::is_permutation(inPlay.begin(), inPlay.end(), pixelOrder.begin(), pixelOrder.end()));
    EXPECT_EQ(Engine().GetHistory(), Session().GetSavedWorkData()->GetHistory2());
    std::string logged;
    // The log runs along the rows from the bottom: 0:0, 1:0 and so on to 7:5. The shuffled order
    // stays in memory and does not reach the file.
    for (const ShortVector2 cell : pixelOrder) logged += cell.ToString() + ";\n";
    EXPECT_EQ(ReadTextFile(HistoryOf(work->GetId())), logged);
}
