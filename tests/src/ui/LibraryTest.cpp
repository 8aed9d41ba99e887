/*
 * Plays through the library page in a running menu: tapping, scrolling, leaving for a game and
 * coming back. The grid shows a long catalogue through a small pool of rows that are moved and
 * refilled as it scrolls, so many tests end in one shared check that compares the pool with the
 * expected picture numbers. Pictures are told apart by their ids and by the colour of a pixel.
 * Other tests cover saved works, icons fetched from package, cache or server, and taps that must
 * not open anything.
 */
#include "tests/src/ui/MenuFixture.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>

#include "engine/core/Log.h"
#include "tests/support/LoopbackServer.h"
#include "engine/input/Input.h"
#include "engine/io/FileWork.h"
#include "engine/io/Files.h"
#include "src/data/CashImage.h"
#include "src/data/Serializer.h"
#include "src/data/AppPathsConfig.h"

namespace {
// The helpers share one layout: two pictures to a row, the first row 20 units down, and rows 530
// apart and 510 high. Picture i is therefore in row i / 2, slot i % 2. A change to the grid's
// layout has to be repeated in these numbers.
class LibraryScreen : public MenuFixture {
protected:
    // As a game scene goes back: the library scene is built anew and the menu opens on the page.
    void BackToLibrary(MainMenuPage page = MainMenuPage::Library)
    {
        // A test that only saved a work is still in the library. Leaving it first makes the wait
        // below see a new library scene and not the old one.
        if (SceneManager::ActiveSceneName() == "LibraryScene") SceneManager::LoadScene("2DScene");
        MainManager::Instance()->StartLibrary(page);
        ASSERT_TRUE(ReachesScene("LibraryScene"));
        // The scene becomes active before its menu is ready, so the wait goes on until the menu
        // exists and has finished its setup. Tiles and pages taken earlier than this could belong
        // to an unfinished menu.
        ASSERT_TRUE(Platform().StepUntil([] { return MainMenu::Instance() && MainMenu::Instance()->IsInited(); }, 30));
        Step(12);
    }

    // Grows as the list moves down, so it is also the list coordinate at the top edge of the view.
    // The row checks below compare row positions with it directly.
    float ContentY() { return Library().GetGroupOfPreviewsParent()->GetAnchoredPosition().y; }
    float ViewportHeight() { return Library().GetRectTransform()->GetRect().height; }

    // Finger up by `pixels` screen pixels (at most the grid's height) over the grid, then the glide settles.
    void ScrollDown(float pixels)
    {
        // The drag is centred on the grid: for 500 pixels it starts 250 below the centre and ends
        // 250 above, which keeps both ends inside. A negative distance swaps the ends and scrolls
        // back up.
        const Vector2 centre = ScreenCentre(*Library().GetRectTransform());
        Drag(centre - Vector2{0.0f, pixels / 2.0f}, {0.0f, pixels}, 8);
        Step(60);
    }

    // Every shown pool row stands at its row's place with that row's pictures,
    // no row is shown twice, and every row in view is shown, with its icons.
    void ExpectGridMatchesCatalogue(const std::vector<int>& pictures, bool iconsToo = true)
    {
        // Rounds up so that an odd last picture gets its own row: 5 pictures make 3 rows.
        const int rows = static_cast<int>((pictures.size() + 1) / 2);
        std::set<int> shown;
        for (const auto& group : Library().Groups()) {
            const GroupOfPreviews* row = group.Get();
            // Pool rows not in use are inactive and may hold anything, so they are not checked.
            if (!row->GetGameObject().IsActiveSelf()) continue;
            const int r = row->Index();
            SCOPED_TRACE("row " + std::to_string(r));
            EXPECT_TRUE(shown.insert(r).second) << "shown twice";
            ASSERT_GE(r, 0);
            ASSERT_LT(r, rows);
            const auto* rect = dynamic_cast<const RectTransform*>(&row->GetTransform());
            // Positions run downwards as negative numbers: row 2 must stand at -(20 + 2 * 530) =
            // -1080.
            EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, -(20.0f + static_cast<float>(r) * 530.0f));
            for (std::size_t slot = 0; slot < 2; ++slot) {
                const std::size_t i = static_cast<std::size_t>(2 * r) + slot;
                const ImagePreview* tile = row->Tile(slot);
                // With an odd number of pictures the last row has no second one, and that tile
                // must be hidden rather than keep the picture of the row it showed before.
                if (i >= pictures.size()) {
                    EXPECT_FALSE(tile->GetGameObject().IsActiveSelf());
                    continue;
                }
                ASSERT_TRUE(tile->GetImageInfo());
                EXPECT_EQ(tile->GetImageInfo()->IdText(), PictureId(pictures[i]));
            }
        }
        // The loop above finds wrong rows but not absent ones. This second pass goes from the
        // catalogue to the pool and finds gaps in the view.
        const float top = ContentY();
        const float bottom = top + ViewportHeight();
        for (int r = 0; r < rows; ++r) {
            const float rowTop = 20.0f + static_cast<float>(r) * 530.0f;
            // Leaves out rows wholly above or below the view. With the top at 600, row 0 ends at
            // 530 and is skipped, while row 1 starts at 550 and must be there.
            if (rowTop + 510.0f <= top || rowTop >= bottom) continue;
            SCOPED_TRACE("row in view " + std::to_string(r));
            GroupOfPreviews* row = LibraryRow(r);
            ASSERT_NE(row, nullptr);
            // Without icons the check still demands that the row is present.
            if (!iconsToo) continue;
            for (std::size_t slot = 0; slot < 2 && static_cast<std::size_t>(2 * r) + slot < pictures.size(); ++slot) {
                const ImagePreview* tile = row->Tile(slot);
                ASSERT_TRUE(tile->Loaded());
                EXPECT_EQ(tile->GetTexture()->GetPixel32(0, 0), PictureColor(pictures[static_cast<std::size_t>(2 * r) + slot]));
            }
        }
    }

    // Every tile of the rows in view has its icon.
    bool IconsInViewLoaded()
    {
        const float top = ContentY();
        const float bottom = top + ViewportHeight();
        // Answers yes or no without failing the test, so it can be polled while icons are on their
        // way. A row not yet placed counts as not loaded, and hidden tiles are ignored.
        for (int r = 0; r < Library().PairsCount(); ++r) {
            const float rowTop = 20.0f + static_cast<float>(r) * 530.0f;
            if (rowTop + 510.0f <= top || rowTop >= bottom) continue;
            GroupOfPreviews* row = LibraryRow(r);
            if (!row) return false;
            for (std::size_t slot = 0; slot < 2; ++slot)
                if (const ImagePreview* tile = row->Tile(slot); tile && tile->GetGameObject().IsActiveSelf() && !tile->Loaded()) return false;
        }
        return true;
    }

    // The numbers count up from first: Range(10, 30) gives 10 to 39.
    static std::vector<int> Range(int first, int count)
    {
        std::vector<int> indices(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) indices[static_cast<std::size_t>(i)] = first + i;
        return indices;
    }
};
}  // namespace

TEST_F(LibraryScreen, TappingAPictureOpensItAndMyWorksListsItsWorkOnTheWayBack)
{
    WriteCatalogue(6);
    Start();
    Tap(*LibraryTile(3));
    ASSERT_TRUE(ReachesScene("2DScene"));
    EXPECT_EQ(MainMenu::LastPage, MainMenuPage::Library);
    EXPECT_EQ(MainMenu::ImageId, std::optional<std::string>("pic3"));
    EXPECT_FALSE(MainMenu::WorkId.has_value());

    // The game saved the work; going back shows the library at that picture's row.
    const std::string saveId = SaveWork(3, false, {255, 0, 0, 255});
    BackToLibrary(MainMenu::LastPage);
    // Picture 3 is in row 3 / 2 = 1.
    EXPECT_EQ(Library().CurrentGroupIndex(), 1);
    const Material& icon = *LibraryTile(3)->GetIconMaterial();
    ASSERT_TRUE(icon.GetTexture("_ResTex").texture);
    EXPECT_EQ(icon.GetTexture("_ResTex").texture->GetPixel32(1, 1), (Color32{255, 0, 0, 255}));
    // Picture 2 shares the row but has no work, so the saved image must not show up on its
    // neighbour's material.
    EXPECT_FALSE(LibraryTile(2)->GetIconMaterial()->GetTexture("_ResTex").texture);

    Tap(*Menu().GetMyWorksTab());
    Step(15);
    ASSERT_EQ(Works().SaveIds(), std::vector<std::string>{saveId});
    MyWorkPreview* tile = WorksTile(0);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->SaveId(), saveId);
    ASSERT_TRUE(tile->Loaded());
    EXPECT_EQ(tile->GetTexture()->GetPixel32(0, 0), PictureColor(3));
    EXPECT_EQ(tile->GetIconMaterial()->GetTexture("_ResTex").texture->GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_FALSE(Works().GetNoWorksBlock()->IsActiveSelf());
}

TEST_F(LibraryScreen, APictureWithAWorkAsksContinueNewOrCancel)
{
    WriteCatalogue(4);
    Start();
    const std::string saveId = SaveWork(1, true);
    // The work was saved while the library was on screen. Building it anew lets the tile pick up
    // the completed mark.
    BackToLibrary();
    ImagePreview& tile = *LibraryTile(1);
    EXPECT_TRUE(tile.GetCompletedMark()->IsActiveSelf());

    Tap(tile);
    ASSERT_TRUE(SheetShown());
    BigPreview& preview = *Library().GetBigPreview();
    EXPECT_TRUE(preview.IsShown());
    // The preview shows the very texture of the tile, so it has something to draw as soon as the
    // sheet opens.
    EXPECT_EQ(preview.GetImage()->GetTexture().texture, tile.GetTexture());
    EXPECT_TRUE(Library().IsLocked());
    // The sheet's choices go by index: 0 continues, 1 starts anew, 2 cancels. Cancelling has to
    // release the lock, or the second tap on this tile would do nothing.
    ChooseFromSheet(2);   // cancel
    EXPECT_FALSE(preview.IsShown());
    EXPECT_FALSE(Library().IsLocked());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LibraryScene");

    Tap(tile);
    ChooseFromSheet(0);   // continue
    ASSERT_TRUE(ReachesScene("2DScene"));
    EXPECT_EQ(MainMenu::WorkId, std::optional<std::string>(saveId));
    EXPECT_EQ(MainMenu::ImageId, std::optional<std::string>("pic1"));
    EXPECT_EQ(MainMenu::LastPage, MainMenuPage::Library);

    BackToLibrary();
    // The tile is looked up again because the earlier reference belonged to the library scene that
    // has been left.
    Tap(*LibraryTile(1));
    ChooseFromSheet(1);   // new
    ASSERT_TRUE(ReachesScene("2DScene"));
    // A new start keeps the picture but carries no work id, even though the previous round had set
    // one.
    EXPECT_FALSE(MainMenu::WorkId.has_value());
    EXPECT_EQ(MainMenu::ImageId, std::optional<std::string>("pic1"));
}

TEST_F(LibraryScreen, ScrollingRecyclesTheRowsWithoutShowingAPictureTwice)
{
    WriteCatalogue(60);
    Start();
    const std::vector<int> all = Range(0, 60);
    ExpectGridMatchesCatalogue(all);
    // Checks after each drag and not just at the end, since a row refilled wrongly halfway could
    // be put right by later scrolling. The last row starts at 20 + 29 * 530 = 15390.
    for (int drag = 0; drag < 10; ++drag) {
        SCOPED_TRACE("drag " + std::to_string(drag));
        ScrollDown(500.0f);
        ExpectGridMatchesCatalogue(all);
    }
    // At the bottom the last row is in view.
    EXPECT_NE(LibraryRow(29), nullptr);
    // Going up recycles rows from the bottom of the pool to the top, the opposite case to the loop
    // above.
    for (int drag = 0; drag < 10; ++drag) {
        SCOPED_TRACE("back up " + std::to_string(drag));
        ScrollDown(-500.0f);
        ExpectGridMatchesCatalogue(all);
    }
    EXPECT_NE(LibraryRow(0), nullptr);
}

TEST_F(LibraryScreen, OnTheFileThreadIconsStillArriveAndLeavingTheLibraryMidFetchLosesNothing)
{
    WriteCatalogue(60);
    FileWork::SetEnabled(true);   // as the game runs; the fixture turns it off at the end
    Start();
    const std::vector<int> all = Range(0, 60);
    // Files are now read on another thread, whose progress is not tied to the number of frames
    // stepped, so the wait is measured in real time.
    ASSERT_TRUE(StepUntilRealtime([&] { return IconsInViewLoaded(); }, 10.0));
    ExpectGridMatchesCatalogue(all);
    ScrollDown(500.0f);
    ASSERT_TRUE(StepUntilRealtime([&] { return IconsInViewLoaded(); }, 10.0));
    ExpectGridMatchesCatalogue(all);

    // A fling, and the library is left while the new rows' pictures are on their way.
    const Vector2 centre = ScreenCentre(*Library().GetRectTransform());
    Drag(centre - Vector2{0.0f, 300.0f}, {0.0f, 600.0f}, 4);
    Step(2);
    SceneManager::LoadScene("2DScene");
    Step();
    // All file work has to end before the folder is listed, or a file still being written could be
    // taken for a lost or leftover one.
    FileWork::WaitForAll();
    int cached = 0;
    for (const std::string& file : Files::ListFiles(AppPathsConfig::DownloadsPath())) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(file.ends_with(".png")) << "no temporary file is left";
        const std::string id = std::filesystem::path(file).stem().string();
        // Despite its extension, a cached file is a serialized record with the picture's bytes
        // inside. It is loaded as such and its bytes are compared with the packaged picture, which
        // also shows that no write was cut short.
        const std::optional<CashImage> record = Serialization::Serializer::LoadFromFile<CashImage>(file);
        ASSERT_TRUE(record);
        const std::optional<std::vector<std::uint8_t>> packaged = Files::ReadAllBytes(Folders::PackagePath() + "/pictures/" + id + ".png");
        ASSERT_TRUE(packaged);
        EXPECT_EQ(record->Bytes, *packaged);
        ++cached;
    }
    // Without this an empty folder would pass the loop unnoticed.
    EXPECT_GT(cached, 8);

    BackToLibrary();
    ASSERT_TRUE(StepUntilRealtime([&] { return IconsInViewLoaded(); }, 10.0));
    ExpectGridMatchesCatalogue(all);
}

TEST_F(LibraryScreen, AWheelNotchScrollsAboutAThirdOfARowAndWheelingRefillsTheRows)
{
    WriteCatalogue(60);
    Start();
    Input::QueueMouseMove(ScreenCentre(*Library().GetRectTransform()));
    const float start = ContentY();
    Input::QueueScroll(-1.0f);   // one notch towards the user: further down the list
    Step();
    const float notch = ContentY() - start;
    // The bounds are 132.5 and 265 units, around a third of a row at about 177.
    EXPECT_GE(notch, 530.0f / 4.0f);
    EXPECT_LE(notch, 530.0f / 2.0f);

    // Even at the lower bound, 40 notches cover 40 * 132.5 = 5300 units, the ten rows demanded
    // below.
    for (int i = 0; i < 40; ++i) {
        Input::QueueScroll(-1.0f);
        Step();
    }
    Step(30);
    EXPECT_GT(ContentY(), start + 10.0f * 530.0f);
    ExpectGridMatchesCatalogue(Range(0, 60));
    const float far = ContentY();
    Input::QueueScroll(1.0f);   // and back up a notch
    Step();
    EXPECT_NEAR(ContentY(), far - notch, 0.5f);
}

TEST_F(LibraryScreen, ATileTheServerCannotServeStopsWaitingAndFetchesOnceTheServerAnswersAgain)
{
    WriteCatalogue(4);
    std::filesystem::remove(m_package / "pictures" / "pic3.png");   // only the server has it
    LoopbackServer server;
    std::atomic<bool> serverUp = false;
    const std::vector<std::uint8_t> png = SolidPng(4, 4, PictureColor(3));
    // The flag is captured by reference, so that setting it later changes the handler's answers,
    // while the picture is copied into the handler.
    server.Handle("/pictures/pic3.png", [&serverUp, png](const LoopbackRequest&) {
        LoopbackResponse response;
        if (!serverUp) {
            response.status = 503;
            return response;
        }
        response.body.assign(png.begin(), png.end());
        response.contentType = "image/png";
        return response;
    });
    GameOptions options;
    options.serverUrl = server.Url("/");
    Start(options);
    ImagePreview& tile = *LibraryTile(3);
    // Both conditions are needed: a hidden waiter alone could mean that the fetch has not begun,
    // so a request must have reached the server too.
    ASSERT_TRUE(StepUntilRealtime([&] { return server.RequestCount("/pictures/pic3.png") > 0 && !tile.GetImageWaiter()->IsActiveSelf(); }, 5.0));
    EXPECT_FALSE(tile.Loaded());
    EXPECT_TRUE(LibraryTile(2)->Loaded());

    // The network never went away; the server answers again.
    serverUp = true;
    // Nothing is tapped, scrolled or reloaded here, so the tile has to ask again by itself.
    ASSERT_TRUE(StepUntilRealtime([&] { return tile.Loaded(); }, 15.0));
    EXPECT_EQ(tile.GetTexture()->GetPixel32(0, 0), PictureColor(3));
    EXPECT_FALSE(tile.GetImageWaiter()->IsActiveSelf());
}

TEST_F(LibraryScreen, ACatalogueOfAnotherSizeRefreshesEveryRowOfThePool)
{
    WriteCatalogue(40);
    Start();
    for (int drag = 0; drag < 3; ++drag) ScrollDown(500.0f);
    // Makes sure that the list is well below the top, so that the update meets a pool that has
    // already been recycled.
    ASSERT_GT(Library().CurrentGroupIndex(), 6);

    // Thirty pictures, in another order: the old row 6 now holds pictures 22 and 23.
    std::optional<ImagesInfo> next = Serialization::Serializer::LoadFromTextStream<ImagesInfo>(CatalogueXml(30, {}, 10));
    ASSERT_TRUE(next);
    LogCapture log;
    Menu().UpdateLibrary(*next);
    EXPECT_TRUE(log.Contains("reinit imagesInfo"));
    Step(20);
    // The new catalogue starts at picture 10, so its rows hold 10 to 39. All of them exist in the
    // package, since 40 were written.
    const std::vector<int> now = Range(10, 30);
    ExpectGridMatchesCatalogue(now);
    for (int drag = 0; drag < 10; ++drag) {
        SCOPED_TRACE("drag " + std::to_string(drag));
        ScrollDown(500.0f);
        ExpectGridMatchesCatalogue(now);
    }

    // A catalogue of the same length changes nothing, even with other pictures.
    std::optional<ImagesInfo> same = Serialization::Serializer::LoadFromTextStream<ImagesInfo>(CatalogueXml(30, {}, 0));
    Menu().UpdateLibrary(*same);
    Step(5);
    // The list refreshes on a change of length alone: 30 against 30 leaves pic10 in front,
    // although the catalogue passed in starts at picture 0.
    EXPECT_EQ(Library().Images().front().IdText(), "pic10");
}

TEST_F(LibraryScreen, AnIconThatArrivesAfterItsTileMovedOnIsDropped)
{
    WriteCatalogue(30);
    Start();
    ImagePreview& tile = *LibraryTile(0);
    // Picture 29 was never shown, so it comes from the package some frames later;
    // picture 0 is cached by now and answers at once.
    tile.Init(CataloguePicture(29));
    tile.LoadIcon();
    // The tile gets its new picture while the first one is still being loaded, as happens when a
    // row is recycled during a fast scroll.
    tile.Init(CataloguePicture(0));
    tile.LoadIcon();
    // Leaves time for the late picture 29 to arrive. Checking at once would pass even if it later
    // replaced picture 0.
    Step(10);
    ASSERT_TRUE(tile.Loaded());
    EXPECT_EQ(tile.GetImageInfo()->IdText(), "pic0");
    EXPECT_EQ(tile.GetTexture()->GetPixel32(0, 0), PictureColor(0));
}

TEST_F(LibraryScreen, TappingATileRemembersItsCatalogueRowNotItsPoolSlot)
{
    WriteCatalogue(40);
    Start();
    ScrollDown(500.0f);
    ScrollDown(500.0f);
    // The row in the middle of the view; the pool has ten rows, so its slot is below 10.
    const int middle = static_cast<int>((ContentY() + ViewportHeight() / 2.0f - 20.0f) / 530.0f);
    // A row number of 10 or more cannot be a slot of the pool, so the two cannot be confused in
    // the check below.
    ASSERT_GE(middle, 10);
    // The row's left picture is 2 * middle. Its work makes the tap open the sheet, which keeps the
    // test in the library where the remembered row can be read.
    SaveWork(2 * middle);
    GroupOfPreviews* row = LibraryRow(middle);
    ASSERT_NE(row, nullptr);
    Tap(*row->Tile(0));
    ASSERT_TRUE(SheetShown());
    EXPECT_EQ(Library().CurrentGroupIndex(), middle);
    ChooseFromSheet(2);
    // Scrolling on from there refills around row 12, not around a pool slot.
    ScrollDown(300.0f);
    ExpectGridMatchesCatalogue(Range(0, 40));
}

TEST_F(LibraryScreen, AWorkWhoseRecordIsGoneCountsAsNoWork)
{
    WriteCatalogue(4);
    Start();
    const std::string saveId = SaveWork(1, true);
    // Deletes only the record file, so the work is still listed but can no longer be loaded.
    ASSERT_TRUE(Files::Delete(SavedWorksList::GetPathToSave(saveId)));
    // The capture starts before the library is rebuilt, because the message is logged while the
    // tiles look up their works.
    LogCapture log;
    BackToLibrary();
    ImagePreview& tile = *LibraryTile(1);
    ASSERT_TRUE(tile.Loaded());
    EXPECT_FALSE(tile.GetIconMaterial()->GetTexture("_ResTex").texture);
    EXPECT_FALSE(tile.GetCompletedMark()->IsActiveSelf());
    EXPECT_TRUE(log.Contains("cannot be read"));
    // The picture opens as new, without the continue sheet.
    Tap(tile);
    EXPECT_FALSE(SheetShown());
    ASSERT_TRUE(ReachesScene("2DScene"));
    EXPECT_FALSE(MainMenu::WorkId.has_value());
}

TEST_F(LibraryScreen, OfflineAPictureThatWasNeverFetchedShowsTheNoInternetDialog)
{
    WriteCatalogue(4);
    // Removed before the start, so the tile's first attempt at its icon already fails and nothing
    // gets into the cache.
    std::filesystem::remove(m_package / "pictures" / "pic2.png");
    Start();
    ImagePreview& missing = *LibraryTile(2);
    EXPECT_FALSE(missing.Loaded());
    EXPECT_FALSE(missing.GetImageWaiter()->IsActiveSelf());   // the failed icon stops waiting
    Reachability::SetOverride(false);
    Tap(missing);
    ASSERT_TRUE(SheetShown());
    EXPECT_TRUE(Sheet().questionPanel->IsActiveSelf());
    // The dialog must not leave the library locked, or the tap on the cached picture further down
    // would be ignored.
    EXPECT_FALSE(Library().IsLocked());
    Step(5);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LibraryScene");
    // A cached picture still opens offline.
    AnswerDialog(true);
    // Picture 0 was cached when its icon was shown, so it needs no network.
    Tap(*LibraryTile(0));
    EXPECT_TRUE(ReachesScene("2DScene"));
}

TEST_F(LibraryScreen, ATapWhileTheListFliesHitsTheBlockPlane)
{
    WriteCatalogue(40);
    Start();
    Library().GetScrollRect()->SetVelocity({0.0f, 3000.0f});
    // One step lets the library notice the speed and raise the plane over the tiles.
    Step();
    ASSERT_TRUE(Library().GetBlockPlane()->IsActiveSelf());
    TapAt(ScreenCentre(*Library().GetRectTransform()));
    EXPECT_FALSE(Library().IsLocked());
    EXPECT_FALSE(SheetShown());
    Step(5);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LibraryScene");
    // Once the list has slowed down the plane must go away again, or no tile could be tapped.
    Step(90);
    EXPECT_FALSE(Library().GetBlockPlane()->IsActiveSelf());
}
