/*
 * Drives the saved-works page of the main menu through real scene changes, taps and drags, and
 * compares what it shows with the list of save ids. The tests write a catalogue, start the app,
 * save works, then have the library scene rebuilt so that the page reads the saves anew. Ids come
 * back oldest first while the page lists newest first, so they are reversed before the grid is
 * compared. The grid check recomputes each row's place and works from the row index alone, which
 * lets it run after any scroll or deletion. The last test builds a one-column list by hand
 * instead, with no scene change.
 */
#include "tests/src/ui/MenuFixture.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "src/data/AppPathsConfig.h"
#include "src/data/SavedWorkData3D.h"
#include "src/data/SavedWorkInfo.h"

namespace {
class MyWorksScreen : public MenuFixture {
protected:
    // As a game scene goes back: the library scene is built anew and the menu opens on the page.
    void BackToMenu(MainMenuPage page)
    {
        // Another scene has to be loaded in between, so that the page under test is a new one and
        // not the one that was open while the works were saved.
        SceneManager::LoadScene("2DScene");
        MainManager::Instance()->StartLibrary(page);
        ASSERT_TRUE(ReachesScene("LibraryScene"));
        // Reaching the scene is not enough: the menu's instance may exist before it is
        // initialised, and tabs and tiles are used right after this call.
        ASSERT_TRUE(Platform().StepUntil([] { return MainMenu::Instance() && MainMenu::Instance()->IsInited(); }, 30));
        Step(15);
    }

    void OpenMyWorks()
    {
        Tap(*Menu().GetMyWorksTab());
        Step(15);
        ASSERT_EQ(Menu().CurrentWindow(), &Works());
    }

    // Zero with the list at its top and growing as it scrolls down, so the value is also the
    // content offset of the viewport's upper edge.
    float ContentY() { return Works().GetGroupOfPreviewsParent()->GetAnchoredPosition().y; }
    float ViewportHeight() { return Works().GetRectTransform()->GetRect().height; }

    void ScrollDown(float pixels)
    {
        // The finger starts half the distance below the centre and ends half above it, which keeps
        // a long drag around the middle of the window. The distance is in screen pixels, not
        // content units: two drags of 500 are expected to move the content by more than 2,000
        // units. The steps afterwards let the list come to rest before positions are read.
        const Vector2 centre = ScreenCentre(*Works().GetRectTransform());
        Drag(centre - Vector2{0.0f, pixels / 2.0f}, {0.0f, pixels}, 8);
        Step(60);
    }

    // Saves one work a second apart, so the newest is the last.
    std::vector<std::string> SaveWorks(int count)
    {
        std::vector<std::string> ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back(SaveWork(i));
            Clock::Advance(std::chrono::seconds(1));
        }
        return ids;
    }

    // Every shown row stands at its place with its works, none is shown twice,
    // and every row in view is shown.
    void ExpectGridMatches(const std::vector<std::string>& works)
    {
        // Two works to a row, rounded up: 25 works need (25 + 1) / 2 = 13 rows, the last with a
        // single tile.
        const int rows = static_cast<int>((works.size() + 1) / 2);
        std::set<int> shownRows;
        std::multiset<std::string> shownWorks;
        for (const auto& group : Works().Groups()) {
            const GroupOfMyWorks* row = group.Get();
            // Inactive rows are spares and may carry any index, so they are left out of the
            // comparison.
            if (!row->GetGameObject().IsActiveSelf()) continue;
            const int r = row->Index();
            SCOPED_TRACE("row " + std::to_string(r));
            EXPECT_TRUE(shownRows.insert(r).second) << "shown twice";
            // Both bounds are checked before r is turned into an unsigned index; a negative row
            // would otherwise become a huge one.
            ASSERT_GE(r, 0);
            ASSERT_LT(r, rows);
            const auto* rect = dynamic_cast<const RectTransform*>(&row->GetTransform());
            // Rows follow each other every 530 units after a margin of 20, and y is negative
            // downwards: row 3 stands at -(20 + 3 x 530) = -1,610.
            EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, -(20.0f + static_cast<float>(r) * 530.0f));
            for (std::size_t slot = 0; slot < 2; ++slot) {
                // Row 12 of 25 works covers places 24 and 25. Place 24 is the last work, and 25
                // lies past the end, so the right-hand tile has to be hidden.
                const std::size_t i = static_cast<std::size_t>(2 * r) + slot;
                const MyWorkPreview* tile = row->Tile(slot);
                if (i >= works.size()) {
                    EXPECT_FALSE(tile->GetGameObject().IsActiveSelf());
                    continue;
                }
                EXPECT_TRUE(tile->GetGameObject().IsActiveSelf());
                EXPECT_EQ(tile->SaveId(), works[i]);
                shownWorks.insert(tile->SaveId());
            }
        }
        // The multiset keeps repeats, so a work that sits on two tiles shows up as a count above
        // one.
        for (const std::string& id : shownWorks) EXPECT_EQ(shownWorks.count(id), 1u) << id;
        const float top = ContentY();
        const float bottom = top + ViewportHeight();
        for (int r = 0; r < rows; ++r) {
            const float rowTop = 20.0f + static_cast<float>(r) * 530.0f;
            // A row is 510 units high, the other 20 being the gap. Touching an edge does not count
            // as in view: scrolled to 530, row 0 ends at 20 + 510 = 530 and is skipped, while row
            // 1, starting at 550, must be shown.
            if (rowTop + 510.0f <= top || rowTop >= bottom) continue;
            EXPECT_NE(WorksRow(r), nullptr) << "row in view " << r;
        }
    }
};
}  // namespace

TEST_F(MyWorksScreen, WorksAreListedNewestFirstAndADeletionRefreshesEveryRow)
{
    WriteCatalogue(30);
    Start();
    // An odd number leaves a lone tile in the last row. The deletion below brings it to 24, so
    // full and half-filled last rows are both compared.
    std::vector<std::string> ids = SaveWorks(25);
    std::reverse(ids.begin(), ids.end());
    BackToMenu(MainMenuPage::MyWorks);
    ASSERT_EQ(Works().SaveIds(), ids);
    ExpectGridMatches(ids);

    // A work a little down the list is deleted; every later one moves up a place.
    ScrollDown(500.0f);
    // Picks the first row whose top edge is below the viewport's top, so the tile is not cut off
    // there. Scrolled to 1,200, (1,200 - 20) / 530 truncates to 2, which gives row 3, starting at
    // 1,610.
    const int firstInView = static_cast<int>((ContentY() - 20.0f) / 530.0f) + 1;
    MyWorkPreview* victim = WorksTile(2 * firstInView);
    ASSERT_NE(victim, nullptr);
    // Copied before the tap, because after the deletion the same tile object may stand for another
    // work.
    const std::string deleted = victim->SaveId();
    Tap(*victim);
    ASSERT_TRUE(SheetShown());
    ChooseFromSheet(2);   // delete
    // The enlarged preview is gone as soon as delete is chosen, while the dialog still waits for
    // its answer.
    EXPECT_FALSE(Works().GetBigPreview()->IsShown());
    AnswerDialog(true);
    Step(5);
    ids.erase(std::find(ids.begin(), ids.end(), deleted));
    EXPECT_EQ(Works().SaveIds(), ids);
    EXPECT_FALSE(Files::Exists(SavedWorksList::GetPathToSave(deleted)));
    ExpectGridMatches(ids);
    // Scrolling on brings rows to new places, and each must have taken up the shortened list, not
    // just the rows that were in view at the deletion.
    for (int drag = 0; drag < 8; ++drag) {
        SCOPED_TRACE("drag " + std::to_string(drag));
        ScrollDown(500.0f);
        ExpectGridMatches(ids);
    }
}

TEST_F(MyWorksScreen, ComingBackToTheTabShowsItsRowsFromTheTop)
{
    WriteCatalogue(30);
    Start();
    std::vector<std::string> ids = SaveWorks(24);
    std::reverse(ids.begin(), ids.end());
    BackToMenu(MainMenuPage::MyWorks);
    ScrollDown(500.0f);
    ScrollDown(500.0f);
    // Makes sure the list really was far down; otherwise the zero offset expected after the return
    // would prove nothing.
    ASSERT_GT(ContentY(), 2000.0f);
    Tap(*Menu().GetLibraryTab());
    Step(15);
    Tap(*Menu().GetMyWorksTab());
    Step(15);
    EXPECT_FLOAT_EQ(ContentY(), 0.0f);
    ExpectGridMatches(ids);
    // Scrolling again shows that the rows follow on from the top and not from the place where the
    // tab was left.
    ScrollDown(500.0f);
    ExpectGridMatches(ids);
}

TEST_F(MyWorksScreen, WithoutWorksTheEmptyStateShowsAndDeletingTheLastRowsOnlyWorkHidesTheRow)
{
    WriteCatalogue(4);
    Start();
    OpenMyWorks();
    EXPECT_TRUE(Works().GetNoWorksBlock()->IsActiveSelf());
    // With no rows the content is as high as the margin above the first one.
    EXPECT_FLOAT_EQ(Works().GetGroupOfPreviewsParent()->GetSizeDelta().y, 20.0f);
    for (const auto& group : Works().Groups()) EXPECT_FALSE(group->GetGameObject().IsActiveSelf());

    std::vector<std::string> ids = SaveWorks(3);
    std::reverse(ids.begin(), ids.end());
    BackToMenu(MainMenuPage::MyWorks);
    EXPECT_FALSE(Works().GetNoWorksBlock()->IsActiveSelf());
    ASSERT_NE(WorksRow(1), nullptr);
    // Place 2 is the left tile of row 1 and, with three works, the only one there. Two works fill
    // (2 + 1) / 2 = 1 row, so row 1 has to go as a whole.
    Tap(*WorksTile(2));
    ChooseFromSheet(2);
    AnswerDialog(true);
    Step(3);
    EXPECT_EQ(WorksRow(1), nullptr);
    ExpectGridMatches({ids[0], ids[1]});
}

TEST_F(MyWorksScreen, ASaveIdListedTwiceIsShownOnce)
{
    WriteCatalogue(4);
    Start();
    const std::string id = SaveWork(0);
    // The index names the same work under a second picture.
    SavesIndex index = Saves().Index();
    // The index maps a picture to its saves. Copying the entry leaves one save id under two
    // pictures, as the two saves counted after the reload show.
    index["pic1"].push_back(index["pic0"].front());
    ASSERT_TRUE(Serialization::Serializer::SaveToFile(AppPathsConfig::SavesPath() + SavedWorksList::s_filePath, index));
    // Reads the changed index back from disk. The save list itself keeps the repeat, so dropping
    // it is up to the page.
    Saves().Init();
    ASSERT_EQ(Saves().GetSaves().size(), 2u);
    BackToMenu(MainMenuPage::MyWorks);
    EXPECT_EQ(Works().SaveIds(), std::vector<std::string>{id});
    EXPECT_FALSE(WorksTile(1)->GetGameObject().IsActiveSelf());
}

TEST_F(MyWorksScreen, APhotoPageKeepsItsProportionsInTheSquareTile)
{
    WriteCatalogue(2);
    Start();
    // The page looks for a photo's picture in the downloads folder under its id, so the file has
    // to be there before the menu opens.
    WriteBytes(std::filesystem::path(AppPathsConfig::DownloadsPath()) / "photo-1.png", SolidPng(300, 200, {10, 200, 30, 255}));
    ImageInfo photo("photo-1", "album");
    ASSERT_TRUE(Saves().Save(photo, SolidPng(300, 200, {0, 0, 0, 0}), nullptr, false).saved);
    BackToMenu(MainMenuPage::MyWorks);
    MyWorkPreview& tile = *WorksTile(0);
    ASSERT_TRUE(tile.Loaded());
    const Vector3 scale = tile.GetImage()->GetTransform().GetLocalScale();
    EXPECT_FLOAT_EQ(scale.x, 1.0f);
    // The longer side fills the square and the other is scaled down: 200 / 300 = 0.6667. The
    // filter image needs the same scale to stay exactly over the picture.
    EXPECT_NEAR(scale.y, 0.6667f, 1e-4f);
    EXPECT_FLOAT_EQ(scale.z, 1.0f);
    EXPECT_EQ(tile.GetFilterImage()->GetTransform().GetLocalScale(), scale);
    // Only the transform is squeezed; the bound texture keeps its 300 texels of width.
    EXPECT_EQ(tile.GetIconMaterial()->GetTexture("_ResTex").texture->width(), 300);
}

TEST_F(MyWorksScreen, AWorkWhoseRecordIsGoneShowsEmptyAndCanOnlyBeDeleted)
{
    WriteCatalogue(4);
    Start();
    const std::string kept = SaveWork(0);
    Clock::Advance(std::chrono::seconds(1));
    const std::string lost = SaveWork(1);
    // Removes the record but leaves its entry in the index, so the id is still listed. Being the
    // newer save, it takes the first tile.
    ASSERT_TRUE(Files::Delete(SavedWorksList::GetPathToSave(lost)));
    BackToMenu(MainMenuPage::MyWorks);
    ASSERT_EQ(Works().SaveIds(), (std::vector<std::string>{lost, kept}));
    MyWorkPreview& empty = *WorksTile(0);
    EXPECT_EQ(empty.GetWork(), nullptr);
    EXPECT_FALSE(empty.Loaded());
    EXPECT_TRUE(empty.GetImageWaiter()->IsActiveSelf());
    EXPECT_FALSE(empty.GetCompletedTick()->IsActiveSelf());
    EXPECT_TRUE(WorksTile(1)->Loaded());

    // Neither choice can start a game without a record. The page has to unlock and hide the
    // preview again, or the tap of the next round would find it blocked.
    for (int choice : {0, 1}) {   // continue, new
        SCOPED_TRACE(choice);
        Tap(empty);
        ASSERT_TRUE(SheetShown());
        ChooseFromSheet(choice);
        Step(3);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "LibraryScene");
        EXPECT_FALSE(Works().IsLocked());
        EXPECT_FALSE(Works().GetBigPreview()->IsShown());
    }
    Tap(empty);
    ChooseFromSheet(2);
    AnswerDialog(true);
    Step(3);
    EXPECT_EQ(Works().SaveIds(), std::vector<std::string>{kept});
    // Deleting has to clear the entry from the save list as well as the page, although the
    // record's file was already gone.
    EXPECT_EQ(Saves().GetSaves(), std::vector<std::string>{kept});
}

TEST_F(MyWorksScreen, TheBackKeyCancelsTheSheetAndSaysNoToTheDeleteDialogWhileTheTabStays)
{
    WriteCatalogue(2);
    Start();
    const std::string work = SaveWork(0);
    BackToMenu(MainMenuPage::MyWorks);
    MyWorkPreview& tile = *WorksTile(0);
    const auto pressBack = [this] {
        Platform().PressKey(KeyCode::Escape);
        Step(2);
    };

    Tap(tile);
    ASSERT_TRUE(SheetShown());
    pressBack();
    EXPECT_FALSE(SheetShown());
    EXPECT_FALSE(Works().GetBigPreview()->IsShown());   // answered as cancel
    EXPECT_FALSE(Works().IsLocked());
    EXPECT_EQ(Menu().CurrentWindow(), &Works());

    Tap(tile);
    ChooseFromSheet(2);   // delete
    // SheetShown answers for the delete dialog too, so the same check serves both.
    ASSERT_TRUE(SheetShown());
    pressBack();
    EXPECT_FALSE(SheetShown());
    Step(3);
    // The record still being on disk is what proves that the back key was taken as a no.
    EXPECT_TRUE(Files::Exists(SavedWorksList::GetPathToSave(work)));
    EXPECT_EQ(Works().SaveIds(), std::vector<std::string>{work});
    EXPECT_EQ(Menu().CurrentWindow(), &Works());

    // Nothing asks any more: the back key is the menu's again.
    pressBack();
    EXPECT_EQ(Menu().CurrentWindow(), &Library());
}

TEST_F(MyWorksScreen, AFailedStartTakesTheEnlargedPreviewAway)
{
    // A model whose .vox is neither cached, packaged nor served.
    WriteCatalogue(2, {1});
    Start();
    ASSERT_TRUE(Saves()
                    .Save3D(CataloguePicture(1), SolidPng(4, 4, {1, 2, 3, 255}), nullptr, false, {}, {true, false})
                    .saved);
    BackToMenu(MainMenuPage::MyWorks);
    MyWorkPreview& tile = *WorksTile(0);
    EXPECT_TRUE(tile.Get3dMark()->IsActiveSelf());
    for (int choice : {0, 1}) {   // continue, new
        SCOPED_TRACE(choice);
        Tap(tile);
        ASSERT_TRUE(Works().GetBigPreview()->IsShown());
        ChooseFromSheet(choice);
        // The start fails some steps later, and the page stays locked until then. The preview and
        // the scene are checked only after the lock is released.
        ASSERT_TRUE(Platform().StepUntil([this] { return !Works().IsLocked(); }, 60));
        EXPECT_FALSE(Works().GetBigPreview()->IsShown());
        EXPECT_EQ(SceneManager::ActiveSceneName(), "LibraryScene");
        // An open dialog would take the next round's tap, so it is answered first.
        if (SheetShown()) AnswerDialog(true);   // the no-internet dialog
    }
}

TEST_F(MyWorksScreen, ReturningFromAGameToMyWorksShowsItAtOnceWithTheLibraryHidden)
{
    WriteCatalogue(2);
    Start();
    SaveWork(0);
    SceneManager::LoadScene("2DScene");
    // BackToMenu is not used here because it steps 15 more times, by which a page that came in
    // late would already be in place. The checks below look at the first moment the menu is ready.
    MainManager::Instance()->StartLibrary(MainMenuPage::MyWorks);
    ASSERT_TRUE(Platform().StepUntil([] { return MainMenu::Instance() && MainMenu::Instance()->IsInited(); }, 30));
    EXPECT_EQ(Menu().CurrentWindow(), &Works());
    EXPECT_TRUE(Works().GetGameObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(Works().GetRectTransform()->GetAnchoredPosition().x, 0.0f);
    EXPECT_FALSE(Library().GetGameObject().IsActiveSelf());
    EXPECT_TRUE(Menu().GetMyWorksTab()->IsHighlighted());
    Step(15);
    // Asked again after some steps, in case the library page were switched on later.
    EXPECT_FALSE(Library().GetGameObject().IsActiveSelf());
    EXPECT_EQ(Works().SaveIds().size(), 1u);
}

#include "engine/core/Templates.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/ui/PictureRowTemplates.h"
#include "src/ui/VerticalMyWorksWindow.h"

TEST_F(MyWorksScreen, TheOlderOneColumnListShowsATilePerWorkAndLoadsOnlyTheNearOnes)
{
    WriteCatalogue(10);
    Start();
    std::vector<std::string> ids = SaveWorks(8);
    std::reverse(ids.begin(), ids.end());
    // The list finds its tile by template name, so the name must be registered before Init runs.
    Templates::Register("work_tile", [](GameObject& root) {
        RectTransform& rect = EnsureRectTransform(root);
        rect.SetSizeDelta({300.0f, 300.0f});
        PictureRowTemplates::BuildWorkTile(rect);
    });
    RectTransform* holder = RectTransform::Create("Vertical", Menu().GetRectTransform());
    RectTransform* content = RectTransform::Create("Content", holder);
    content->GetGameObject().AddComponent<VerticalLayoutGroup>();
    GameObject* empty = GameObject::Create("Empty");
    VerticalMyWorksWindow* list = holder->GetGameObject().AddComponent<VerticalMyWorksWindow>();
    list->m_content = content;
    list->m_previewTemplate = "work_tile";
    list->m_noWorksBlock = empty;
    list->Init();
    Step(10);
    ASSERT_EQ(list->Previews().size(), 8u);
    EXPECT_FALSE(empty->IsActiveSelf());
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->Previews()[i]->SaveId(), ids[i]);
        // Starting from the first work, tiles up to two places away are loaded: 0, 1 and 2.
        EXPECT_EQ(list->Previews()[i]->Loaded(), i <= 2);
    }
    // Loading and unloading have different limits. Around place 6, tiles from 4 on are within two
    // places and get loaded; tile 2, four away, keeps its picture, and tile 1, five away, loses
    // it. The gap keeps small moves from loading the same tile again and again.
    list->SetCurrent(6);
    Step(10);
    EXPECT_FALSE(list->Previews()[0]->Loaded());
    EXPECT_FALSE(list->Previews()[1]->Loaded());   // five away
    EXPECT_TRUE(list->Previews()[2]->Loaded());    // four away: kept
    for (std::size_t i = 4; i < 8; ++i) EXPECT_TRUE(list->Previews()[i]->Loaded()) << i;

    // A deletion rebuilds it; the surplus tile is hidden.
    Tap(*list->Previews()[3].Get());
    ChooseFromSheet(2);
    AnswerDialog(true);
    Step(3);
    EXPECT_EQ(list->SaveIds().size(), 7u);
    // Tiles are kept for reuse: seven works leave the eighth tile in the list, but inactive.
    EXPECT_FALSE(list->Previews()[7]->GetGameObject().IsActiveSelf());
    for (const std::string& id : list->SaveIds()) Saves().Delete(id);
    list->Init();
    EXPECT_TRUE(empty->IsActiveSelf());
    for (const auto& tile : list->Previews()) EXPECT_FALSE(tile->GetGameObject().IsActiveSelf());
}
