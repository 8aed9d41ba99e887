/*
 * Drives the main menu through taps, the back key, pausing and clock changes, and checks the tabs,
 * the picture grid and the daily puzzle tile. Each test writes a catalogue and starts the game;
 * the daily tests fix the clock and store the day's records before that, because start-up reads
 * them. Sliding tabs and the short button block are measured in stepped frames, so the number of
 * steps between a press and a check is part of what is tested. The late catalogue answer comes
 * from a loopback server and is awaited in real time instead.
 */
#include "tests/src/ui/MenuFixture.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "src/core/PrefsStore.h"
#include "src/daily/GetNameScript.h"
#include "src/daily/LevelProgressControl.h"
#include "src/photo/windows/MyPhotosWindow.h"
#include "src/ui/WindowManager.h"
#include "tests/support/LoopbackServer.h"

namespace {
class MainMenuScreen : public MenuFixture {
protected:
    // A tab's closed position on the 1080-unit canvas: 50 units beyond the side.
    static constexpr float OffRight = CanvasWidth + 50.0f;
    static constexpr float OffLeft = -CanvasWidth - 50.0f;

    // Declared in the order of the tabs from left to right: going to a higher value brings the
    // target in from the right, going to a lower one from the left. The photos tab is not among
    // them, and its test taps the button directly.
    enum class Tab { Library, MyWorks, Settings };

    BaseWindow& Window(Tab tab)
    {
        switch (tab) {
        case Tab::Library: return Library();
        case Tab::MyWorks: return Works();
        case Tab::Settings: return Settings();
        }
        // No Tab value gets here; the return only gives the function a result on every path.
        return Library();
    }
    LibraryTabButton& Button(Tab tab)
    {
        switch (tab) {
        case Tab::Library: return *Menu().GetLibraryTab();
        case Tab::MyWorks: return *Menu().GetMyWorksTab();
        case Tab::Settings: return *Menu().GetSettingsTab();
        }
        return *Menu().GetLibraryTab();
    }
    // Presses the tab's button and lets every slide end.
    void GoTo(Tab tab)
    {
        // The press is left out when the tab is already open, where it would do nothing. The
        // current window changes at the press, before the slide ends, so the final check can't
        // tell whether the slide is over; the 15 frames see to that.
        if (Menu().CurrentWindow() != &Window(tab)) Tap(Button(tab));
        Step(15);
        ASSERT_EQ(Menu().CurrentWindow(), &Window(tab));
    }
    void PressBack()
    {
        // The back key arrives as Escape, and one frame is stepped so that it is handled.
        Platform().PressKey(KeyCode::Escape);
        Step();
    }
};

// The records and the fetched flag of a puzzle day, as the daily window leaves them.
void StoreDailyState(const std::string& today, const std::string& yesterday, const std::string& ereyesterday, int bestSeconds)
{
    // Each record gets an ending of its own (-99, -2, -3), so a test can follow it as it moves to
    // an older day's key.
    PrefsStore::SetString(GetNameScript::TodayDataKey, today + "-99");
    PrefsStore::SetString(GetNameScript::YesterdayDataKey, yesterday + "-2");
    PrefsStore::SetString(GetNameScript::EreyesterdayDataKey, ereyesterday + "-3");
    PrefsStore::SetInt(GetNameScript::PersonalBestKey, bestSeconds);
    // Marks today's puzzle as fetched. Without this mark the tile stays blank and opens nothing,
    // as the new day after midnight shows.
    GetNameScript::SetDailyDataExists(today);
}
}  // namespace

TEST_F(MainMenuScreen, StartUpShowsTheLibraryWithTheCatalogueAndItsIcons)
{
    // Seven pictures leave the last of four rows half empty, and index 2 is the one model, which
    // alone must carry the 3D mark.
    WriteCatalogue(7, {2});
    // Created before Start() so that the start-up messages are caught.
    LogCapture log;
    Start();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LibraryScene");
    EXPECT_EQ(Menu().CurrentWindow(), &Library());
    EXPECT_TRUE(Library().GetGameObject().IsActiveInHierarchy());
    EXPECT_FALSE(Works().GetGameObject().IsActiveInHierarchy());
    EXPECT_TRUE(Menu().GetLibraryTab()->IsHighlighted());
    EXPECT_FALSE(Menu().GetMyWorksTab()->IsHighlighted());
    EXPECT_TRUE(log.Contains("Main menu initialize"));
    EXPECT_TRUE(log.Contains("New library Images count = 7"));
    // The menu never leaves the window stack.
    EXPECT_EQ(WindowManager::Instance()->OpenedWindowsCount(), 1);
    // Every picture sits in row i / 2, slot i % 2, with its own icon.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        ImagePreview* tile = LibraryTile(i);
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(tile->GetImageInfo());
        EXPECT_EQ(tile->GetImageInfo()->IdText(), PictureId(i));
        ASSERT_TRUE(tile->Loaded());
        EXPECT_EQ(tile->GetTexture()->GetPixel32(0, 0), PictureColor(i));
        EXPECT_EQ(tile->Get3dMark()->IsActiveSelf(), i == 2);
        EXPECT_FALSE(tile->GetImageWaiter()->IsActiveSelf());
        EXPECT_EQ(tile->GetIconMaterial()->shader()->name(), "Custom/GreyTextureShader");
    }
    // The last row shows one tile and hides the other.
    EXPECT_FALSE(LibraryRow(3)->Tile(1)->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(Library().Inited());
}

TEST_F(MainMenuScreen, GridOfA1080UnitCanvasHasTilesOf510AndRowsTwentyApart)
{
    WriteCatalogue(3);
    Start();
    // Everything below is worked out from this width: tiles are (1080 - 60) / 2 = 510 wide, and
    // rows follow each other every 510 + 20 = 530 units.
    ASSERT_FLOAT_EQ(Library().GetRectTransform()->GetRect().width, CanvasWidth);
    const struct { int pictures; int rows; } cases[] = {{0, 0}, {1, 1}, {7, 4}, {20, 10}, {25, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pictures);
        ImagesInfo catalogue;
        catalogue.Count = c.pictures;
        // Only three pictures are written, so longer catalogues repeat them; the layout depends on
        // the number of entries, not on their ids.
        for (int i = 0; i < c.pictures; ++i) catalogue.Add(CataloguePicture(i % 3));
        // Refills the window that is already open, so each case also checks that rows of the case
        // before are not left showing.
        Library().Init(catalogue);
        Step(3);
        EXPECT_FLOAT_EQ(Library().PreviewSize(), (CanvasWidth - 60.0f) / 2.0f);
        EXPECT_FLOAT_EQ(Library().Delta(), 20.0f);
        EXPECT_EQ(Library().PairsCount(), c.rows);
        const Vector2 content = Library().GetGroupOfPreviewsParent()->GetSizeDelta();
        EXPECT_FLOAT_EQ(content.x, CanvasWidth - 40.0f);
        // A margin of 20 and then 530 a row: 13 rows make 20 + 6890 = 6910, and no rows leave just
        // the 20.
        EXPECT_FLOAT_EQ(content.y, 20.0f + static_cast<float>(c.rows) * 530.0f);
        int shownRows = 0;
        for (const auto& group : Library().Groups()) {
            const GroupOfPreviews* row = group.Get();
            // Groups() also holds rows that are switched off, which have no place to check.
            if (!row->GetGameObject().IsActiveSelf()) continue;
            ++shownRows;
            const auto* rect = dynamic_cast<const RectTransform*>(&row->GetTransform());
            // Rows go down from the top, so y is negative: row 2 is at -(20 + 1060) = -1080.
            EXPECT_EQ(rect->GetAnchoredPosition(), (Vector2{0.0f, -(20.0f + static_cast<float>(row->Index()) * 530.0f)}));
            EXPECT_FLOAT_EQ(rect->GetRect().width, 1040.0f);
            EXPECT_FLOAT_EQ(rect->GetRect().height, 510.0f);
            EXPECT_FLOAT_EQ(row->Tile(0)->GetRectTransform()->GetRect().width, 510.0f);
        }
        // Rows are shown only near the visible part, so a list of 13 still shows 6 while it stands
        // at the top.
        EXPECT_EQ(shownRows, std::min(c.rows, 6));   // rows 0 to 5 around the top
    }
}

TEST_F(MainMenuScreen, TabButtonsSlideTheTabsByTheirOrderAndBlockForATenthOfASecond)
{
    WriteCatalogue(4);
    Start();
    // All six moves between the three tabs, chained so that each case starts on the tab where the
    // last one ended.
    const struct {
        Tab from, to;
        float currentEndsAt;   // the side the current tab leaves to
        float targetStartsAt;  // the side the target comes in from
    } cases[] = {
        {Tab::Library, Tab::MyWorks, OffLeft, OffRight},  {Tab::MyWorks, Tab::Library, OffRight, OffLeft},
        {Tab::Library, Tab::Settings, OffLeft, OffRight}, {Tab::Settings, Tab::MyWorks, OffRight, OffLeft},
        {Tab::MyWorks, Tab::Settings, OffLeft, OffRight}, {Tab::Settings, Tab::Library, OffRight, OffLeft},
    };
    for (const auto& c : cases) {
        // Names the move in a failure message: 21 is from Settings (2) to MyWorks (1).
        SCOPED_TRACE(static_cast<int>(c.from) * 10 + static_cast<int>(c.to));
        GoTo(c.from);
        Tap(Button(c.to));
        // The target waits at its closed position for a tenth of a second.
        EXPECT_EQ(Menu().CurrentWindow(), &Window(c.to));
        EXPECT_TRUE(Window(c.to).GetGameObject().IsActiveSelf());
        // The tap has used two frames, still within the wait, so the target has not moved yet.
        EXPECT_FLOAT_EQ(TabX(Window(c.to)), c.targetStartsAt);
        EXPECT_TRUE(Button(c.to).IsHighlighted());
        EXPECT_TRUE(Menu().ButtonsBlocked());
        // A press during that tenth does nothing.
        Tap(Button(c.from));
        EXPECT_EQ(Menu().CurrentWindow(), &Window(c.to));
        // Enough frames for the rest of the block and the whole slide.
        Step(12);
        EXPECT_FALSE(Menu().ButtonsBlocked());
        EXPECT_FLOAT_EQ(TabX(Window(c.to)), 0.0f);
        EXPECT_FALSE(Window(c.from).GetGameObject().IsActiveSelf());
        EXPECT_FLOAT_EQ(TabX(Window(c.from)), c.currentEndsAt);
        // A second press of the current tab's button does nothing.
        Tap(Button(c.to));
        // An accepted press would block the buttons at once, so their being free shows that no new
        // slide began.
        EXPECT_FALSE(Menu().ButtonsBlocked());
        EXPECT_FLOAT_EQ(TabX(Window(c.to)), 0.0f);
    }
}

TEST_F(MainMenuScreen, PhotosButtonOpensThePhotosTabAndLeavesTheMenuUsable)
{
    WriteCatalogue(2);
    Start();
    // Pressed without GoTo(), which knows only the three tabs of the enum.
    Tap(*Menu().GetPhotosTab());
    Step(15);
    EXPECT_EQ(Menu().CurrentWindow(), Menu().GetPhotosWindow());
    EXPECT_TRUE(Menu().GetPhotosTab()->IsHighlighted());
    EXPECT_FALSE(Library().GetGameObject().IsActiveSelf());
    EXPECT_FALSE(Menu().ButtonsBlocked());
    // Leaving again proves that the buttons still answer.
    GoTo(Tab::MyWorks);
}

TEST_F(MainMenuScreen, BackKeyTakesMyWorksToTheLibraryAndSendsTheOtherTabsToTheBackground)
{
    WriteCatalogue(2);
    Start();
    LogCapture log;
    GoTo(Tab::MyWorks);
    PressBack();
    // The current window has changed after a single frame; the slide is checked after the 15
    // frames below.
    EXPECT_EQ(Menu().CurrentWindow(), &Library());
    Step(15);
    EXPECT_TRUE(Library().GetGameObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(TabX(Library()), 0.0f);
    EXPECT_FALSE(Works().GetGameObject().IsActiveSelf());
    EXPECT_TRUE(Menu().GetLibraryTab()->IsHighlighted());
    EXPECT_FALSE(log.Contains("Minimize"));
    EXPECT_EQ(WindowManager::Instance()->OpenedWindowsCount(), 1);
    // My works opens again after that.
    GoTo(Tab::MyWorks);

    for (Tab tab : {Tab::Library, Tab::Settings}) {
        SCOPED_TRACE(static_cast<int>(tab));
        GoTo(tab);
        // Drops the line logged in the round before, so "Minimize" must come from this press.
        log.Clear();
        PressBack();
        Step(5);
        EXPECT_TRUE(log.Contains("Minimize"));
        EXPECT_TRUE(Platform().IsPaused()) << "in the background";
        // Also needed for the next round, as taps reach no button while the game is paused.
        Platform().Resume();   // the player comes back to the menu as it was
        EXPECT_EQ(Menu().CurrentWindow(), &Window(tab));
        EXPECT_FLOAT_EQ(TabX(Window(tab)), 0.0f);
        EXPECT_EQ(WindowManager::Instance()->OpenedWindowsCount(), 1);
    }
}

TEST_F(MainMenuScreen, WhilePausedTapsReachNoButtonAndAfterTheResumeTheyDoInEveryScene)
{
    WriteCatalogue(2);
    Start();
    Platform().Pause();
    Tap(Button(Tab::MyWorks));
    // As many frames as a full change of tab takes, so a tap that was only delayed would show up
    // here.
    Step(15);
    EXPECT_EQ(Menu().CurrentWindow(), &Library());
    Platform().Resume();
    GoTo(Tab::MyWorks);

    // The picture's scene has a dispatcher of its own, which pause switches off in its turn.
    MainManager::Instance()->StartWorkbook(CataloguePicture(0), ImageOpenType::New, MainMenuPage::Library, nullptr);
    ASSERT_TRUE(ReachesScene("2DScene"));
    EventSystem* events = FindObjectOfType<EventSystem>(true);
    // An ASSERT, because the pointer is used through the pause and the resume below.
    ASSERT_NE(events, nullptr);
    Platform().Pause();
    EXPECT_FALSE(events->IsEnabled());
    Platform().Resume();
    EXPECT_TRUE(events->IsEnabled());
    // The same dispatcher must be the current one again, not merely enabled.
    EXPECT_EQ(EventSystem::current.Get(), events);
}

TEST_F(MainMenuScreen, BackKeyRightAfterATabPressLeavesTheButtonsUsable)
{
    WriteCatalogue(2);
    Start();
    // My works is pressed; the library is still sliding out when the back key comes.
    Tap(*Menu().GetMyWorksTab());
    // Follows the tap's two frames directly, so the button block of the first change is still on.
    PressBack();
    // Leaves time for the broken-off slide, the slide back and the block to end. A block left on
    // by the interrupted change would fail the check below.
    Step(20);
    EXPECT_EQ(Menu().CurrentWindow(), &Library());
    EXPECT_FALSE(Menu().ButtonsBlocked());
    EXPECT_TRUE(Library().GetGameObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(TabX(Library()), 0.0f);
    EXPECT_TRUE(Menu().GetLibraryTab()->IsHighlighted());
    GoTo(Tab::MyWorks);
    EXPECT_TRUE(Works().GetGameObject().IsActiveSelf());
}

TEST_F(MainMenuScreen, CountdownAndBestTimeReadThePuzzleClock)
{
    WriteCatalogue(2);
    Start();
    using namespace std::chrono;
    // The times are UTC and the puzzle clock runs 8 hours behind. What is left is 24 hours minus
    // the puzzle time: 15:00 UTC is 07:00 there, so 17:00 remains. Seconds are cut off, which is
    // why the last half minute shows 00:00.
    const struct { int hour, minute, second; const char* shows; } clock[] = {
        {15, 0, 0, "New Puzzle in 17:00"},   // 07:00 on the puzzle clock
        {7, 59, 30, "New Puzzle in 00:00"},  // 23:59:30
        {8, 0, 0, "New Puzzle in 00:00"},    // midnight: a whole day left, whose hours part is 0
        {8, 1, 0, "New Puzzle in 23:59"},
        {6, 30, 0, "New Puzzle in 01:30"},   // 22:30
    };
    for (const auto& c : clock) {
        SCOPED_TRACE(c.shows);
        Clock::SetFixed(Clock::FromCivil(CivilTime{2024, 3, 5, c.hour, c.minute, c.second, 0, 2}));
        LogCapture log;
        // Called directly, so the text is checked for this exact time without waiting for the
        // countdown's own run.
        Menu().DailyRolloverCountdown();
        EXPECT_EQ(Menu().rolloverTimeText->GetText(), c.shows);
        for (const char* line : {"UTC Now today (PST) : ", "UTC Rollover midnight 24 hrs early (PST) : ",
                                 "UTC Rollover midnight (PST) : ", "Time until roll over "})
            EXPECT_TRUE(log.Contains(line)) << line;
    }
    // Shows minutes and seconds only: 3725 s is 1 h 2 min 5 s and reads 02:05, and the fraction of
    // 75.4 is dropped.
    const struct { float seconds; const char* shows; } best[] = {
        {75.4f, "01:15"}, {3725.0f, "02:05"}, {0.0f, "00:00"}, {600.0f, "10:00"}};
    for (const auto& c : best) {
        SCOPED_TRACE(c.shows);
        LevelProgressControl::control->dailyTodayPersonalBest = c.seconds;
        Menu().RefreshTodayArt();
        EXPECT_EQ(Menu().bestTimeText->GetText(), c.shows);
    }
}

TEST_F(MainMenuScreen, TodayTileTappedAfterMidnightPlaysAndFilesTheDayItShows)
{
    WriteCatalogue(10);
    // 07:59:50 UTC: still 064-2024 (4 March) on the puzzle clock.
    Clock::SetFixed(Clock::FromCivil(CivilTime{2024, 3, 5, 7, 59, 50, 0, 2}));
    StoreDailyState("064-2024", "063-2024", "062-2024", 120);
    Start();
    // 10 is the size of the catalogue, which has to match for the same picture to come out.
    const int todayIndex = GetNameScript::GetIdentifyIndex("064-2024", 10);
    ImagePreview& tile = *Menu().todayArt.Get();
    ASSERT_TRUE(tile.GetImageInfo());
    EXPECT_EQ(tile.GetImageInfo()->IdText(), PictureId(todayIndex));
    EXPECT_TRUE(tile.Loaded());
    EXPECT_EQ(Menu().bestTimeText->GetText(), "02:00");
    EXPECT_FALSE(Menu().GetTodayPlaceholder()->IsActiveSelf());

    // Midnight passes; the tile still shows the day before when it is tapped.
    Clock::SetFixed(Clock::FromCivil(CivilTime{2024, 3, 5, 8, 0, 20, 0, 2}));
    Tap(tile);
    LevelProgressControl& progress = *LevelProgressControl::control.Get();
    // The day comes from the tile as it was shown, not from the clock, which already stands on day
    // 065. Seen from there 064 is one day back, hence the offset of -1.
    EXPECT_EQ(progress.puzzleBasename, "064-2024");
    EXPECT_EQ(progress.dailyDayOffset, -1);
    EXPECT_EQ(progress.puzzleSrcType, LevelProgressControl::PuzzleSourceType::PUZZLE_DAILY);
    EXPECT_EQ(PrefsStore::GetString(GetNameScript::DataFileKey), "064-2024");
    // The records moved on to the new day first, so yesterday's is the one played.
    EXPECT_EQ(PrefsStore::GetString(GetNameScript::TodayDataKey), "065-2024-99");
    EXPECT_EQ(PrefsStore::GetString(GetNameScript::YesterdayDataKey), "064-2024-99");
    EXPECT_EQ(PrefsStore::GetString(GetNameScript::EreyesterdayDataKey), "063-2024-2");
    EXPECT_TRUE(ReachesScene("2DScene"));
}

TEST_F(MainMenuScreen, MidnightWhileTheMenuIsOpenRollsTheRecordsAndTheBestTimeOver)
{
    WriteCatalogue(10);
    Clock::SetFixed(Clock::FromCivil(CivilTime{2024, 3, 5, 7, 59, 40, 0, 2}));
    // Start 20 seconds before midnight with a best time of 120 s, which must give way to the new
    // day's 600.
    StoreDailyState("064-2024", "063-2024", "062-2024", 120);
    Start();
    EXPECT_EQ(Menu().bestTimeText->GetText(), "02:00");
    // Makes sure the tile could be opened before midnight, so that the missing listener later is a
    // real change.
    ASSERT_TRUE(Menu().todayArt->OnClick.HasListeners());
    // A minute of frames: the countdown's next run finds the new day.
    Step(130, 0.5);
    EXPECT_EQ(PrefsStore::GetString(GetNameScript::TodayDataKey), "065-2024-99");
    EXPECT_EQ(PrefsStore::GetString(GetNameScript::YesterdayDataKey), "064-2024-99");
    EXPECT_EQ(Menu().bestTimeText->GetText(), "10:00");
    EXPECT_EQ(PrefsStore::GetInt(GetNameScript::PersonalBestKey), 600);
    // The new day's picture has not been fetched: the tile shows nothing and opens nothing.
    EXPECT_FALSE(Menu().todayArt->OnClick.HasListeners());
    EXPECT_TRUE(Menu().GetTodayPlaceholder()->IsActiveSelf());
    // Only the 14 fixed characters are compared, as the time after them depends on when the
    // countdown last ran.
    EXPECT_EQ(Menu().rolloverTimeText->GetText().substr(0, 14), "New Puzzle in ");
}

TEST_F(MainMenuScreen, LaterCatalogueAnswerRefillsTheLibraryWithoutPushingItOverMyWorks)
{
    WriteCatalogue(7);
    LoopbackServer server;
    LoopbackResponse longer;
    // Nine pictures against seven in the package: the rows go from 4 to 5, which is how the test
    // notices the answer.
    longer.body = CatalogueXml(9);
    longer.contentType = "text/xml";
    longer.delay = std::chrono::milliseconds(2500);   // well after start-up, even on a busy machine
    server.Serve("/images.xml", longer);
    GameOptions options;
    options.serverUrl = server.Url("/");
    Start(options);
    // Shows that the packaged catalogue is still the one on screen, so the answer will arrive with
    // my works open.
    ASSERT_EQ(Library().PairsCount(), 4);
    GoTo(Tab::MyWorks);
    // Waits in real time, since the server's delay does not follow stepped frames; 10 seconds
    // leave ample room for the 2.5.
    ASSERT_TRUE(StepUntilRealtime([this] { return Library().PairsCount() == 5; }, 10.0));
    Step(5);
    EXPECT_EQ(Menu().CurrentWindow(), &Works());
    EXPECT_TRUE(Works().GetGameObject().IsActiveSelf());
    EXPECT_FALSE(Library().GetGameObject().IsActiveSelf());
    GoTo(Tab::Library);
    Step(10);
    // Picture 8 is only in the server's catalogue, as tile 0 of row 4. It has no image file, so
    // its id is checked and not its icon.
    ImagePreview* last = LibraryTile(8);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetImageInfo()->IdText(), PictureId(8));
}
