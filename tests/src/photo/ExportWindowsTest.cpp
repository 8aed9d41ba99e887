/*
 * Drives the share window and the filter window inside the running library scene and checks what
 * they show, what they write back into a saved work, and what reaches the gallery, the share sheet
 * and the disk. A test stores a work with StoredWork, opens a window, hands it the work by id or
 * as an object, then steps frames until the load or the export has answered. Popup texts are the
 * usual sign of an answer, so they are compared with the localised strings. The window manager's
 * scene hook is static and shared by the tests, which is why TearDown clears it.
 */
#include "tests/src/game2d/SessionFixture.h"

#include "engine/device/DesktopGallery.h"
#include "engine/device/RecordingGallery.h"
#include "engine/device/RecordingShareIntent.h"
#include "engine/input/Input.h"
#include "engine/io/PendingReplaces.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "src/core/navigation/AppRoot.h"
#include "src/data/SavedWorkData.h"
#include "src/photo/FilterElement.h"
#include "src/photo/FilterManager.h"
#include "src/photo/windows/FilterWindow.h"
#include "src/ui/ShareWindow.h"
#include "src/ui/WindowManager.h"
#include "src/ui/kit/Popup.h"
#include "src/ui/kit/PositScrollRect.h"
#include "src/ui/localisation/LocalizationManager.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {
// The share and filter windows in the library scene of the whole game, on a
// 4 x 2 picture, with the recording share sheet and gallery.
class ExportWindows : public SessionFixture {
protected:
    void SetUp() override
    {
        // The order is base fixture, picture, start of the game. Each string is one row and each
        // letter one cell, so two strings of four letters make the 4 x 2 picture.
        SessionFixture::SetUp();
        AddPicture("flag", {"RRGG", "BBYY"});
        StartToLibrary();
    }

    void TearDown() override
    {
        // The one hook set here captures a vector on the test's stack. That vector is gone when
        // TearDown runs, so the hook is cleared before the base class takes the game down.
        WindowManager::ShowGameScene = nullptr;   // a test's hook must not outlive it
        SessionFixture::TearDown();
    }

    // A work of the picture saved into the store; "gone" is a picture that
    // cannot be fetched.
    std::string StoredWork(bool completed, int filterId, std::optional<Rect> view, const std::string& picture = "flag")
    {
        // Only "flag" is added by SetUp; another name gets an info whose address leads to no added
        // picture.
        ImageInfo info = Picture("flag");
        if (picture != "flag") {
            info = ImageInfo("gallery_2D_" + picture, "gallery_2D");
            info.SetUrl("pictures/" + picture + ".png");
        }
        Texture2D progress(4, 2);
        // Eight texels for 4 x 2 cells, one colour throughout. Alpha alone tells the two kinds of
        // work apart: 255 in all cells when completed, 0 in all cells when not.
        EXPECT_TRUE(progress.SetPixels32(std::vector<Color32>(8, {220, 40, 50, completed ? std::uint8_t{255} : std::uint8_t{0}})));
        auto work = std::make_shared<SavedWorkData>();
        work->SetFilterId(filterId);
        // Without a view the rectangle stays as SavedWorkData made it, which may differ from
        // setting the whole picture explicitly.
        if (view) work->SetUvRect(SerializableRect::FromRect(*view));
        const auto outcome = AppRoot::SavedWorks()->Save(info, progress.EncodeToPNG(), work, completed);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a string. The two open helpers below have the same limit.
        EXPECT_TRUE(outcome.saved);
        return outcome.work->GetId();
    }

    ShareWindow* OpenShare()
    {
        ShareWindow* share = WindowManager::Instance()->OpenShareWindow();
        EXPECT_NE(share, nullptr);
        return share;
    }

    FilterWindow* OpenFilters()
    {
        FilterWindow* filters = WindowManager::Instance()->OpenFilterWindow();
        EXPECT_NE(filters, nullptr);
        return filters;
    }

    // Gives an empty string when there is no popup or its text object is gone, so a comparison
    // with a localised text fails instead of crashing.
    static std::string Message(const BaseWindow& window)
    {
        const Popup* popup = window.GetGameObject().GetComponentInChildren<Popup>(true);
        return popup && popup->m_message.IsAlive() ? popup->m_message->GetText() : std::string();
    }

    // Looked up by key at run time, so the tests do not depend on the wording.
    static std::string Localised(const char* key) { return LocalizationManager::Instance().GetString(key); }
};

// The work is stored with a quarter view, yet opening it by id shows the whole picture and no OK
// button. The view is respected when the window is given the work through Init, as a later test
// checks.
TEST_F(ExportWindows, FromMyWorksTheWholeWorkShowsWithoutOkAndTwoSavesNumberTheGalleryFiles)
{
    const std::string id = StoredWork(true, 1, Rect{0.0f, 0.0f, 0.5f, 0.5f});
    TempDir pictures;
    // The numbered names can only be checked on a disk, so the recording gallery gives way to one
    // that writes files below the temporary folder.
    Device::SetGallery(std::make_unique<DesktopGallery>(pictures.Path().string()));
    ShareWindow* share = OpenShare();
    share->InitFromLibrary(id);
    // Exports are refused with a wait message until the window is completed, so the clicks below
    // must come after this.
    ASSERT_TRUE(StepUntil([share] { return share->IsCompleted(); }, 60));
    Step(5);

    EXPECT_FALSE(share->GetOkButton()->IsActiveSelf());
    EXPECT_EQ(share->GetTitle()->GetText(), Localised("share_picture"));
    EXPECT_EQ(share->GetImage()->GetUvRect(), (Rect{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(share->GetImageMaterial()->GetFloat("_HideMainTex"), 1.0f);   // finished: the cells alone
    ASSERT_TRUE(share->GetFilterImage()->IsEnabled());
    // The filter lies over the picture as a second image; if the two showed different parts, the
    // pattern would not sit on the cells.
    EXPECT_EQ(share->GetFilterImage()->GetUvRect(), share->GetImage()->GetUvRect());
    // The pattern repeats once per cell: 4 columns and 2 rows.
    EXPECT_FLOAT_EQ(share->GetFilterMaterial()->GetFloat("RepeatX"), 4.0f);
    EXPECT_FLOAT_EQ(share->GetFilterMaterial()->GetFloat("RepeatY"), 2.0f);

    share->SaveButtonClick();
    ASSERT_TRUE(StepUntil([&] { return Message(*share) == Localised("saved"); }, 60));
    // The popup already says "saved" from the first click, so its text cannot tell when the second
    // save is done. A fixed number of frames is stepped instead.
    share->SaveButtonClick();
    Step(10);
    PendingReplaces::WaitForAll();   // the game's saves finish off the frame; this test reads the disk itself
    // The album is named after the work's id, and the numbering inside it starts at 1.
    const std::filesystem::path album = pictures.Path() / id;
    EXPECT_TRUE(std::filesystem::exists(album / "Capture_1.jpg"));
    EXPECT_TRUE(std::filesystem::exists(album / "Capture_2.jpg"));
    EXPECT_TRUE(std::filesystem::exists(ShareWindow::ExportPath(*share->GetSavedWorkData())));
}

// Two refusals on one window: a share clicked straight after opening, and a save after the window
// was given an id that has no record.
TEST_F(ExportWindows, AnExportDuringTheOpeningSlideWaitsAndAMissingRecordSaysError)
{
    const std::string id = StoredWork(true, 0, std::nullopt);
    ShareWindow* share = OpenShare();
    share->InitFromLibrary(id);
    share->ShareButtonClick();
    EXPECT_EQ(Message(*share), Localised("Please wait..."));
    // Frames pass before the check, so a request sent a little late would be caught as well.
    Step(5);
    EXPECT_TRUE(Devices().shareIntent.Sent().empty());

    ASSERT_TRUE(StepUntil([share] { return share->IsCompleted(); }, 60));
    // The capture starts after the good load, so the message checked at the end comes from the
    // missing record.
    LogCapture log;
    share->InitFromLibrary("no-such-work");
    EXPECT_EQ(Message(*share), Localised("error"));
    EXPECT_FALSE(share->GetImage()->IsEnabled());
    share->SaveButtonClick();
    Step(5);
    EXPECT_TRUE(Devices().gallery.Saves().empty());
    EXPECT_TRUE(log.Contains("could not be read"));
}

// The window completes even though the picture is missing. The failure shows when an export is
// asked for, as the error message.
TEST_F(ExportWindows, APictureThatCannotBeFetchedIsNeitherSavedNorShared)
{
    const std::string id = StoredWork(true, 0, std::nullopt, "gone");
    ShareWindow* share = OpenShare();
    share->InitFromLibrary(id);
    ASSERT_TRUE(StepUntil([share] { return share->IsCompleted(); }, 60));
    share->SaveButtonClick();
    ASSERT_TRUE(StepUntil([&] { return Message(*share) == Localised("error"); }, 60));
    share->ShareButtonClick();
    Step(10);
    EXPECT_TRUE(Devices().gallery.Saves().empty());
    EXPECT_TRUE(Devices().shareIntent.Sent().empty());
    // A failed export leaves no file at the path that a share would hand on.
    EXPECT_FALSE(std::filesystem::exists(ShareWindow::ExportPath(*share->GetSavedWorkData())));
}

// Follows an unfinished work without a filter through the share path: the button states, the
// request handed over, a failing share sheet, and a change in the installed apps.
TEST_F(ExportWindows, SharesHandOnTheWrittenJpegAndMissingAppsAreDimmed)
{
    const std::string id = StoredWork(false, 0, std::nullopt);
    ShareWindow* share = OpenShare();
    share->InitFromLibrary(id);
    ASSERT_TRUE(StepUntil([share] { return share->IsCompleted(); }, 60));
    Step(5);
    EXPECT_FLOAT_EQ(share->GetImageMaterial()->GetFloat("_HideMainTex"), 0.0f);   // unfinished: the picture shows
    EXPECT_FALSE(share->GetFilterImage()->IsEnabled());
    EXPECT_FALSE(share->GetFacebookButton()->IsInteractable());
    EXPECT_FALSE(share->GetInstButton()->IsInteractable());

    share->ShareButtonClick();
    ASSERT_TRUE(StepUntil([&] { return !Devices().shareIntent.Sent().empty(); }, 60));
    const ShareRequest sent = Devices().shareIntent.Sent().back();
    EXPECT_EQ(sent.filePath, ShareWindow::ExportPath(*share->GetSavedWorkData()));
    EXPECT_EQ(sent.mimeType, "image/jpeg");
    EXPECT_EQ(sent.text, Localised("share_image_text"));
    const std::optional<std::vector<std::uint8_t>> written = Files::ReadAllBytes(sent.filePath);
    // Both the optional and the size are checked before the bytes are read. FF D8 is the marker
    // that opens a JPEG.
    ASSERT_TRUE(written && written->size() > 2);
    EXPECT_EQ((*written)[0], 0xFF);
    EXPECT_EQ((*written)[1], 0xD8);

    Devices().shareIntent.SetFails(true);
    share->ShareButtonClick();
    EXPECT_TRUE(StepUntil([&] { return Message(*share) == Localised("error"); }, 60));

    Devices().shareIntent.SetInstalledApps({"com.facebook.katana"});
    // The window is initialised again after the list of apps changed, and the buttons follow at
    // once, without a step. The other app is still missing, so its button stays dimmed.
    share->InitFromLibrary(id);
    EXPECT_TRUE(share->GetFacebookButton()->IsInteractable());
    EXPECT_FALSE(share->GetInstButton()->IsInteractable());
}

// One window takes two works in turn. The first sets the hiding to 1 and a half-size view, the
// second needs 0 and the whole picture, so a value left over from the first would show.
TEST_F(ExportWindows, AReusedShareWindowShowsTheChosenViewAndForgetsTheLastWorksHiding)
{
    ShareWindow* share = OpenShare();
    share->Init(AppRoot::SavedWorks()->LoadById(StoredWork(true, 0, Rect{0.25f, 0.0f, 0.5f, 0.5f})));
    ASSERT_TRUE(StepUntil([share] { return share->IsCompleted(); }, 60));
    Step(5);
    EXPECT_TRUE(share->GetOkButton()->IsActiveSelf());
    EXPECT_EQ(share->GetImage()->GetUvRect(), (Rect{0.25f, 0.0f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(share->GetImageMaterial()->GetFloat("_HideMainTex"), 1.0f);

    share->Init(AppRoot::SavedWorks()->LoadById(StoredWork(false, 0, std::nullopt)));
    Step(5);
    EXPECT_FLOAT_EQ(share->GetImageMaterial()->GetFloat("_HideMainTex"), 0.0f);
    EXPECT_EQ(share->GetImage()->GetUvRect(), (Rect{0.0f, 0.0f, 1.0f, 1.0f}));
}

// Zoom and view width are reciprocal: the whole picture is zoom 1 and width 1, and the largest
// zoom of 4 leaves a width of 0.25. Both scroll directions are pushed far past their end to reach
// the limits.
TEST_F(ExportWindows, TheFilterViewZoomsBetweenTheWholePictureAndTheLargestZoomAndStaysInside)
{
    FilterWindow* filters = OpenFilters();
    // An empty rectangle opens this work, which has no stored view, on the whole picture.
    filters->Init(AppRoot::SavedWorks()->LoadById(StoredWork(true, 0, std::nullopt)), 4.0f, Rect{0, 0, 0, 0});
    Step(5);
    EXPECT_EQ(filters->GetViewRect(), (Rect{0.0f, 0.0f, 1.0f, 1.0f}));
    filters->Scroll(-5.0f);
    EXPECT_EQ(filters->GetViewRect(), (Rect{0.0f, 0.0f, 1.0f, 1.0f}));
    filters->Scroll(100.0f);
    EXPECT_FLOAT_EQ(filters->GetViewRect().width, 0.25f);
    EXPECT_FLOAT_EQ(filters->GetCurrentImageZoom(), 4.0f);
    // Zoom takes a factor on the current zoom. A factor of 0 ends on the whole picture, not at
    // zero or infinity.
    filters->Zoom(0.0f);   // a pinch that closed to one point
    EXPECT_FLOAT_EQ(filters->GetViewRect().width, 1.0f);

    filters->Zoom(2.0f);
    EXPECT_FLOAT_EQ(filters->GetViewRect().width, 0.5f);
    // Dragging the picture right moves the view to its left edge, and dragging it down moves the
    // view to the top. At width 0.5 the view stops at x 0 and y 0.5.
    for (const Vector2 drag : {Vector2{100000.0f, 0.0f}, Vector2{0.0f, -100000.0f}}) filters->Drag(drag);
    EXPECT_FLOAT_EQ(filters->GetViewRect().x, 0.0f);
    EXPECT_FLOAT_EQ(filters->GetViewRect().y + filters->GetViewRect().height, 1.0f);
    EXPECT_EQ(filters->GetFilterImage()->GetUvRect(), filters->GetViewRect());

    // A largest zoom below 1 never shows more than the picture.
    filters->Init(AppRoot::SavedWorks()->LoadById(StoredWork(true, 0, std::nullopt)), 0.5f, Rect{0, 0, 0, 0});
    Step(5);
    filters->Scroll(-3.0f);
    EXPECT_FLOAT_EQ(filters->GetViewRect().width, 1.0f);
}

// The window writes into the shared work object it was given, so the results are read from that
// same object. Close stores the filter and drops the view; OK stores both.
TEST_F(ExportWindows, CloseKeepsTheFilterAloneAndOkKeepsTheViewTooAndOpensTheShareWindow)
{
    FilterWindow* filters = OpenFilters();
    std::shared_ptr<ISavedWorkData> work = AppRoot::SavedWorks()->LoadById(StoredWork(true, 0, std::nullopt));
    // Taken before the window opens, because what matters is that Close leaves this value
    // unchanged, whatever it is.
    const std::optional<SerializableRect> viewBefore = work->GetUvRect();
    filters->Init(work, 4.0f, Rect{0, 0, 0, 0});
    Step(5);
    const int tiles = static_cast<int>(filters->GetFilterElements().size());
    ASSERT_EQ(tiles, AppRoot::Filters()->FilterCount());
    // Tile 0 stands for no filter: the overlay is off and the name is empty.
    EXPECT_FALSE(filters->GetFilterImage()->IsEnabled());
    EXPECT_EQ(filters->GetFilterName()->GetText(), "");

    // The strip settles on the last tile, whose filter name shows.
    filters->GetPositScrollRect()->MoveToIndex(tiles - 1);
    // The strip slides over several frames, and the index is awaited rather than read straight
    // after the call.
    ASSERT_TRUE(StepUntil([&] { return filters->GetCurrentIndex() == tiles - 1; }, 90));
    const std::shared_ptr<Texture2D> last = AppRoot::Filters()->GetFilter(tiles - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(filters->GetFilterImage()->IsEnabled());
    // The texture's name doubles as the localisation key of the filter.
    EXPECT_EQ(filters->GetFilterName()->GetText(), Localised(last->name.c_str()));
    // Changes the view on purpose, so that Close has something to drop.
    filters->Scroll(5.0f);
    filters->CloseButtonClick();
    EXPECT_EQ(work->GetFilterId(), tiles - 1);
    EXPECT_EQ(work->GetUvRect(), viewBefore);
    Step(30);

    filters = OpenFilters();
    filters->Init(work, 4.0f, Rect{0, 0, 0, 0});
    Step(5);
    EXPECT_EQ(filters->GetCurrentIndex(), tiles - 1);   // the stored filter is selected again
    filters->Scroll(100.0f);
    filters->OkButtonClick();
    ASSERT_TRUE(work->GetUvRect().has_value());
    EXPECT_FLOAT_EQ(work->GetUvRect1().width, 0.25f);
    ShareWindow* share = FindObjectOfType<ShareWindow>();
    ASSERT_NE(share, nullptr);
    // Compares pointers: the share window holds the very same work, not a copy of it.
    EXPECT_EQ(share->GetSavedWorkData(), work);
}

// Moves the strip towards tile 2 and taps tile 1 on the way. The tap must be refused, so the strip
// still settles on 2.
TEST_F(ExportWindows, ATileTapWhileTheStripMovesChangesNothing)
{
    FilterWindow* filters = OpenFilters();
    filters->Init(AppRoot::SavedWorks()->LoadById(StoredWork(true, 0, std::nullopt)), 4.0f, Rect{0, 0, 0, 0});
    Step(5);
    const std::vector<FilterElement*> tiles = filters->GetFilterElements();
    ASSERT_GE(tiles.size(), 3u);
    filters->GetPositScrollRect()->MoveToIndex(2);
    Step();
    // Without movement the tap would be an ordinary choice and the test would prove nothing.
    ASSERT_TRUE(filters->GetPositScrollRect()->Moving());
    LogCapture log;
    tiles[1]->Click();
    // The message shows that the tap did reach the tile and was turned down there.
    EXPECT_TRUE(log.Contains("m_positScrollRect.Moving: True"));
    ASSERT_TRUE(StepUntil([&] { return !filters->GetPositScrollRect()->Moving(); }, 90));
    EXPECT_EQ(filters->GetCurrentIndex(), 2);
}
}  // namespace

namespace {
// Sends real pointer and touch input through the scene, where the zoom test above calls the
// window's methods directly.
TEST_F(ExportWindows, TheWheelAndAPinchOnThePictureZoomTheViewAndFingersOnOnePointWaitToPart)
{
    FilterWindow* filters = OpenFilters();
    filters->Init(AppRoot::SavedWorks()->LoadById(StoredWork(true, 0, std::nullopt)), 4.0f, Rect{0, 0, 0, 0});
    Step(30);
    const Transform* area = filters->GetTransform().Find("Picture/Input");
    ASSERT_NE(area, nullptr);
    const Vector2 centre = Centre(dynamic_cast<const RectTransform&>(*area));

    // The pointer is put over the picture's input area before the wheel turns, so the scroll lands
    // on it.
    Input::QueueMouseMove(centre);
    Input::QueueScroll(2.0f);
    Step();
    // Two units of scroll give 1.21, which fits a factor of 1.1 per unit, compounded: 1.1 x 1.1.
    EXPECT_NEAR(filters->GetCurrentImageZoom(), 1.21f, 1e-3f);
    Input::QueueScroll(-10.0f);
    Step();
    EXPECT_FLOAT_EQ(filters->GetViewRect().width, 1.0f);

    // Both fingers down on one point: no ratio until they part.
    Platform().Touch(0, TouchPhase::Began, centre);
    Platform().Touch(1, TouchPhase::Began, centre);
    Step();
    // The fingers are 40, 80 and 120 pixels apart. The first distance has no earlier one to be
    // divided by, then 80/40 and 120/80 give 2 x 1.5 = 3.
    for (int step = 1; step <= 3; ++step) {
        const Vector2 apart{20.0f * static_cast<float>(step), 0.0f};
        Platform().Touch(0, TouchPhase::Moved, centre - apart);
        Platform().Touch(1, TouchPhase::Moved, centre + apart);
        Step();
        EXPECT_TRUE(std::isfinite(filters->GetCurrentImageZoom())) << step;
    }
    // From 40 to 120 pixels apart: three times the zoom.
    EXPECT_NEAR(filters->GetCurrentImageZoom(), 3.0f, 1e-3f);
    Platform().Touch(0, TouchPhase::Ended, centre);
    Platform().Touch(1, TouchPhase::Ended, centre);
    Step();
}
}  // namespace

namespace {
// The hook's calls are recorded in order, so a repeated hide or show would lengthen the list and
// fail the comparison, as would a missing one.
TEST_F(ExportWindows, TheShareWindowHidesTheGameWhileOpenAndItsWayHomeInTheLibraryOnlyClosesIt)
{
    std::vector<bool> shown;
    // Set before the window opens, since opening it makes the first call.
    WindowManager::ShowGameScene = [&shown](bool visible) { shown.push_back(visible); };
    ShareWindow* share = OpenShare();
    share->InitFromLibrary(StoredWork(true, 0, std::nullopt));
    ASSERT_TRUE(StepUntil([share] { return share->IsCompleted(); }, 60));
    EXPECT_EQ(shown, (std::vector<bool>{false}));

    // Counted while the share window is open, so exactly one window fewer means that nothing else
    // was closed.
    const int before = WindowManager::Instance()->OpenedWindowsCount();
    share->ReturnToMenu();
    Step(30);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    EXPECT_EQ(WindowManager::Instance()->OpenedWindowsCount(), before - 1);
    EXPECT_TRUE(InLibrary());
}
}  // namespace
