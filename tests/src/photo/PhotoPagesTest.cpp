/*
 * Runs the making of photo pages from the camera or gallery through cropping, colour reduction and
 * saving to the photos tab that lists them. PhotoPages plays this through the menu: open the tab,
 * tap the new-photo tile, pick or shoot a picture, confirm. CameraSource drives the camera plugin
 * alone, without the creation window. Devices are recordings whose frames, permissions and answers
 * a test sets before the step that uses them. Saving finishes off the frame, so a test that reads
 * files waits for it first.
 */
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/device/DesktopGallery.h"
#include "engine/device/Device.h"
#include "engine/device/RecordingDeviceCamera.h"
#include "engine/device/RecordingGallery.h"
#include "engine/device/RecordingPermissions.h"
#include "engine/io/PendingReplaces.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "src/daily/DailyGame.h"
#include "src/data/AppPathsConfig.h"
#include "src/photo/CameraPlugin.h"
#include "src/photo/windows/CreationWindow.h"
#include "src/photo/windows/CreationWindowInputReceiver.h"
#include "src/photo/windows/CreationWindowTemplate.h"
#include "src/photo/windows/GalleryListPanel.h"
#include "src/photo/windows/GroupOfMyPhotos.h"
#include "src/photo/windows/MyPhotosWindow.h"
#include "src/photo/windows/PhotoPreview.h"
#include "src/ui/WindowManager.h"
#include "tests/src/ui/MenuFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <regex>
#include <set>

namespace {
constexpr float Minimum = CreationWindowTemplate::QualityMinimum;
constexpr float Maximum = CreationWindowTemplate::QualityMaximum;

// An RGBA picture of w x h, top row first, whose colour comes from f(x, y).
template <typename Colour>
RgbaImage Picture(int width, int height, Colour colour)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Color32 c = colour(x, y);
            // Pixels are appended, so the loops have to run row by row: pixel (x, y) ends up at
            // byte 4 * (y * width + x).
            image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
        }
    return image;
}

// Many colours: a page cut from it needs reducing at any quality.
Color32 Busy(int x, int y)
{
    // The casts wrap at 256, so the colours keep changing across a large picture: x 37 gives 259,
    // stored as 3.
    return {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5), static_cast<std::uint8_t>((x ^ y) * 3), 255};
}
}  // namespace

class PhotoPages : public MenuFixture {
protected:
    // Start-up, the photos already made, then the tab.
    void OpenPhotosTab(int photos = 0)
    {
        Start();
        // Stored after the game has started, which provides the save data, and before the tab is
        // opened, because the grid reads the list when it is built.
        StorePhotos(photos);
        Tap(*Menu().GetPhotosTab());
        Step(15);
        ASSERT_EQ(Menu().CurrentWindow(), &Photos());
        Step(5);
    }
    // The photos tab, then its new-photo tile's window.
    CreationWindow& OpenCreation()
    {
        OpenPhotosTab();
        // Entry 0 is the new-photo tile, recognised by its empty photo id. The guard below is
        // needed because EXPECT does not stop the helper when the tile is missing.
        PhotoPreview* plus = PhotosTile(0);
        EXPECT_TRUE(plus && plus->PhotoId().empty());
        if (plus) Tap(*plus);
        Step(20);
        CreationWindow* window = Photos().GetCreationWindow();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    MyPhotosWindow& Photos() { return *Menu().GetPhotosWindow(); }
    GroupOfMyPhotos* PhotosRow(int r)
    {
        // A row is matched by its own Index and not by its place in the list, and handles whose
        // row is gone are passed over. No match gives null, which tests use to show that a row
        // does not exist.
        for (const auto& group : Photos().Groups())
            if (GroupOfMyPhotos* row = group.Get(); row && row->Index() == r) return row;
        return nullptr;
    }
    // Two tiles a row: entry 3 is tile 1 of row 1. As entry 0 is the new-photo tile, the first
    // photo is entry 1.
    PhotoPreview* PhotosTile(int entry)
    {
        GroupOfMyPhotos* row = PhotosRow(entry / 2);
        return row ? row->Tile(static_cast<std::size_t>(entry % 2)) : nullptr;
    }

    std::string WritePicture(const std::string& name, const RgbaImage& image)
    {
        const std::filesystem::path path = m_pictures / name;
        WriteBytes(path, EncodePng(image));
        return path.string();
    }
    // A gallery pick through the picture list, answered with the file.
    void PickFromGallery(CreationWindow& window, const std::string& path)
    {
        // The list holds just this file, so row 0 is the one to click.
        Devices().gallery.SetPickablePictures({path});
        window.GalleryButtonClicked();
        // A failed ASSERT here leaves only this helper, not the test, so callers check themselves
        // that the window went on to confirming.
        ASSERT_TRUE(window.GetGalleryList()->IsShown());
        window.GetGalleryList()->RowClick(0);
        Step(5);
    }
    // Photo pages already made, with their page files.
    void StorePhotos(int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::string id = "photo" + std::to_string(i);
            // The page file is written before the photo is recorded, so a tile built from the
            // record finds a picture to load.
            WriteBytes(std::filesystem::path(AppPathsConfig::DownloadsPath() + id + ".png"), SolidPng(8, 8, {200, 10, 10, 255}));
            Saves().AddPhoto(PhotoInfo(id, PhotoSource::Camera));
        }
    }

    TempDir m_pictures;
};

// The figures fit 40 cells times the quality, and 15 to 50 colours spread evenly over the slider,
// both cut to whole numbers. Quality 0.77 gives 30.8 and so 30 cells; quality 1 is halfway, 32.5,
// and so 32 colours.
TEST(PhotoPageQuality, CellsAndColoursFollowTheSlider)
{
    const struct { float quality; int cells; int colours; } cases[] = {
        {Minimum, 20, 15}, {Maximum, 60, 50}, {1.0f, 40, 32}, {0.77f, 30, 24}, {1.2f, 48, 39}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        EXPECT_EQ(CreationWindow::CellsFor(c.quality), c.cells);
        EXPECT_EQ(CreationWindow::ColorsFor(c.quality, Minimum, Maximum), c.colours);
    }
}

// Follows one picked picture through the whole chain: crop, reduction, confirmation, page file,
// photo list and grid.
TEST_F(PhotoPages, AGalleryPictureIsCroppedToItsCentreSquareAndSavedAsAPhotoPage)
{
    WriteCatalogue(2);
    CreationWindow& window = OpenCreation();
    EXPECT_FALSE(window.IsConfirming());
    // 400 x 300: a red band left and a blue band right of the centre 300 x 300 square.
    const std::string path = WritePicture("wide.png", Picture(400, 300, [](int x, int y) {
        if (x < 50) return Color32{255, 0, 0, 255};
        if (x >= 350) return Color32{0, 0, 255, 255};
        return Busy(x, y);
    }));
    PickFromGallery(window, path);
    ASSERT_TRUE(window.IsConfirming());
    EXPECT_EQ(window.CurrentSource(), PhotoSource::Album);
    EXPECT_EQ(window.FullTexture()->width(), 400);
    const Rect crop = window.CropRect();
    // The crop is in parts of the picture: (400 - 300) / 2 = 50 pixels are cut on the left, 50 /
    // 400 = 0.125, and 300 / 400 = 0.75 remains. The height is used in full.
    EXPECT_FLOAT_EQ(crop.x, 0.125f);
    EXPECT_FLOAT_EQ(crop.width, 0.75f);
    EXPECT_FLOAT_EQ(crop.height, 1.0f);

    window.GetQualitySlider()->SetValue(Maximum);
    // Read straight after the slider moved, without a step, so the preview has to be redrawn
    // within SetValue. It has one texel per cell, 60 at the maximum.
    const std::shared_ptr<Texture2D> shown = window.GetImage()->GetTexture().texture;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width(), 60);
    EXPECT_EQ(shown->height(), 60);
    for (const Color32 texel : shown->Texels()) {
        EXPECT_FALSE(texel.r == 255 && texel.g == 0 && texel.b == 0);   // nothing of the bands left and right
        EXPECT_FALSE(texel.r == 0 && texel.g == 0 && texel.b == 255);
    }

    // Confirmed from the tab's new-photo tile: the tab takes the page.
    window.OkButtonClick();
    // Must hold before the first photo is read from the list.
    ASSERT_EQ(Saves().GetPhotos().size(), 1u);
    const PhotoInfo created = Saves().GetPhotos()[0];
    // The id has the form of a UUID in lower case: groups of 8, 4, 4, 4 and 12 hex digits. It also
    // names the page file.
    EXPECT_TRUE(std::regex_match(created.Id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << created.Id;
    EXPECT_EQ(created.Source, PhotoSource::Album);
    PendingReplaces::WaitForAll();   // the game's saves finish off the frame; this test reads the disk itself
    const std::filesystem::path page = AppPathsConfig::DownloadsPath() + created.Id + ".png";
    EXPECT_NE(page.string().find("/Downloaded/"), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(page));
    Texture2D written(1, 1);
    ASSERT_TRUE(written.LoadImage(*Files::ReadAllBytes(page.string())));
    EXPECT_EQ(written.width(), 60);
    std::set<std::uint32_t> colours;
    // Packs the three channels into one number so that the set counts distinct colours; alpha is
    // left out.
    for (const Color32 texel : written.Texels()) colours.insert(texel.r << 16 | texel.g << 8 | texel.b);
    // 50 is the limit for the slider's maximum. More than 15, the count for its minimum, shows
    // that the chosen quality reached the file and not just the preview.
    EXPECT_LE(colours.size(), 50u);
    EXPECT_GT(colours.size(), 15u);

    // The photo list on disk holds it with its source; the tab shows it after the new-photo tile.
    EXPECT_TRUE(std::filesystem::exists(DataDir() / AppPathsConfig::PhotoFileList()) ||
                std::filesystem::exists(std::filesystem::path(AppPathsConfig::PhotosPath()) / AppPathsConfig::PhotoFileList()));
    Step(10);
    ASSERT_EQ(Photos().PhotoInfos().size(), 2u);
    EXPECT_EQ(Photos().PhotoInfos()[1], created);
}

// Feeds the receiver's events by hand, so the window's limits are tested without pointer
// positions. Camera mode has to ignore the same events that confirm mode obeys.
TEST_F(PhotoPages, ZoomStaysBetweenOneAndFiveAndTheCropMovesOnlyInConfirmMode)
{
    WriteCatalogue(2);
    CreationWindow& window = OpenCreation();
    CreationWindowInputReceiver& receiver = *window.GetInputReceiver();
    receiver.OnDragged.Invoke({100.0f, 0.0f});
    receiver.OnScrolled.Invoke(10.0f);
    EXPECT_FLOAT_EQ(window.CurrentZoom(), 1.0f);   // camera mode: nothing moves
    EXPECT_EQ(window.CropRect(), (Rect{0.0f, 0.0f, 1.0f, 1.0f}));

    PickFromGallery(window, WritePicture("square.png", Picture(200, 200, Busy)));
    ASSERT_TRUE(window.IsConfirming());
    receiver.OnScrolled.Invoke(-20.0f);
    EXPECT_FLOAT_EQ(window.CurrentZoom(), 1.0f);
    receiver.OnZoomed.Invoke(100.0f);
    EXPECT_FLOAT_EQ(window.CurrentZoom(), 5.0f);
    // Zoom 5 leaves 1 / 5 = 0.2 of the picture, and (1 - 0.2) / 2 = 0.4 keeps it centred.
    EXPECT_NEAR(window.CropRect().width, 0.2f, 1e-5f);
    EXPECT_NEAR(window.CropRect().x, 0.4f, 1e-5f);   // around the centre
    // Dragging right and down moves the crop to the left and top edges, and the huge distances
    // make sure that it is the edge that stops it.
    receiver.OnDragged.Invoke({100000.0f, -100000.0f});   // held inside the picture
    EXPECT_NEAR(window.CropRect().x, 0.0f, 1e-5f);
    EXPECT_NEAR(window.CropRect().yMax(), 1.0f, 1e-5f);

    // Back goes to the camera and the window stays; back again closes it.
    const int opened = WindowManager::Instance()->OpenedWindowsCount();
    window.CloseButtonClick();
    Step(20);
    EXPECT_FALSE(window.IsConfirming());
    // An unchanged count tells going back to the camera apart from closing the window; the second
    // close must lower it by one.
    EXPECT_EQ(WindowManager::Instance()->OpenedWindowsCount(), opened);
    window.CloseButtonClick();
    Step(20);
    EXPECT_EQ(WindowManager::Instance()->OpenedWindowsCount(), opened - 1);
}

// The page is saved before the photo is announced, so a failed write must leave no record, make no
// callback and keep the window in confirm mode.
TEST_F(PhotoPages, APageThatCannotBeWrittenMakesNoPhoto)
{
    WriteCatalogue(2);
    CreationWindow& window = OpenCreation();
    bool created = false;
    // Replaces the callback that the tab gave the window, so that the test can see whether a photo
    // is announced.
    window.Init([&created](const PhotoInfo&) { created = true; });
    PickFromGallery(window, WritePicture("square.png", Picture(100, 100, Busy)));
    const std::string downloads = AppPathsConfig::DownloadsPath();
    WriteTextFile(DataDir() / "not-a-folder", "x");
    // A regular file stands where a folder is needed, so writing below it fails whatever the
    // user's rights. The slash is added because page paths are made by appending the id to this
    // string.
    AppPathsConfig::SetDownloadsPath((DataDir() / "not-a-folder").string() + "/");
    LogCapture log;
    window.OkButtonClick();
    // The path is a static setting, so it is put back at once; otherwise later code and tests
    // would write to it as well.
    AppPathsConfig::SetDownloadsPath(downloads);
    EXPECT_FALSE(created);
    EXPECT_TRUE(Saves().GetPhotos().empty());
    EXPECT_TRUE(log.Contains("could not be written; no photo is made"));
    EXPECT_TRUE(window.IsConfirming());   // the player can try again
}

TEST_F(PhotoPages, TheDetailSlidersKnobIsRoundWhereverItStands)
{
    WriteCatalogue(2);
    CreationWindow& window = OpenCreation();
    Slider* slider = window.GetQualitySlider();
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(slider->GetHandleRect(), nullptr);
    // Both ends and the middle are tried, since a knob that is stretched with the slider's
    // position could look right at one of them.
    for (const float value : {Minimum, (Minimum + Maximum) / 2.0f, Maximum}) {
        SCOPED_TRACE(value);
        slider->SetValue(value);
        Step(1);
        const std::array<Vector3, 4> corners = slider->GetHandleRect()->GetWorldCorners();
        // Corner 0 is the bottom left and corner 2 the top right, so their differences are the
        // knob's width and height.
        const float width = corners[2].x - corners[0].x;
        const float height = corners[2].y - corners[0].y;
        EXPECT_GT(width, 0.0f);
        EXPECT_NEAR(height, width, 0.5f) << "the circle is drawn into the knob's rectangle";
    }
}

// Shrinks the screen under an open window and checks that card, slider and buttons still stack
// without overlapping.
TEST_F(PhotoPages, OnAScreenShorterThanAPhonesTheCardGivesWayToTheSliderAndTheButtons)
{
    WriteCatalogue(2);
    CreationWindow& window = OpenCreation();
    const Transform& root = window.GetGameObject().GetTransform();
    // Gives the world rectangle of a part of the window. A wrong path is reported and gives an
    // empty rectangle, so the test goes on instead of crashing.
    const auto box = [&](const char* path) {
        const Transform* found = root.Find(path);
        EXPECT_NE(found, nullptr) << path;
        const std::array<Vector3, 4> c = found ? ComponentCast<const RectTransform>(found)->GetWorldCorners()
                                               : std::array<Vector3, 4>{};
        return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    };
    // Measured before the screen changes, as the size that the card must fall below.
    const float phoneCard = box("PictureSpace/PictureCard").width;
    // A 3:4 screen: the canvas is as wide and a quarter less tall.
    Screen::SetSize(720, 960);
    Step(3);
    const Rect card = box("PictureSpace/PictureCard");
    const Rect slider = box("PictureSpace/PictureCard/Quality");
    const Rect buttons = box("FirstButtons");
    EXPECT_NEAR(card.width, card.height, 0.5f) << "the card stays square";
    EXPECT_LT(card.width, phoneCard);
    // World y grows upwards, so the lower edge of the upper part has to be at or above the upper
    // edge of the part below it.
    EXPECT_GE(card.yMin(), slider.yMax()) << "the slider's row is under the card";
    EXPECT_GE(slider.yMin(), buttons.yMax()) << "the buttons are under the slider's row";
}

TEST_F(PhotoPages, ThePictureListSaysSoWhenTheFolderHoldsNone)
{
    WriteCatalogue(2);
    // The desktop's list of the pictures folder, which starts empty.
    TempDir folder;
    // Set before the window is opened, so that its picture list reads the temporary folder.
    Device::SetGallery(std::make_unique<DesktopGallery>(folder.Path().string()));
    CreationWindow& window = OpenCreation();
    GalleryListPanel& list = *window.GetGalleryList();
    // Looks the note up afresh on each call. A missing note counts as not shown, so the first
    // check also proves that it exists.
    const auto noteShown = [&] {
        const Transform* note = list.GetGameObject().GetTransform().Find("Card/List/Empty");
        return note && note->GetGameObject().IsActiveSelf();
    };
    window.GalleryButtonClicked();
    ASSERT_TRUE(list.IsShown());
    EXPECT_TRUE(noteShown());
    list.CancelButtonClick();

    // The file is added while the list is closed, and finding it at the next opening shows that
    // the folder is read anew then.
    WriteBytes(folder / "sky.png", EncodePng(Picture(8, 8, Busy)));
    window.GalleryButtonClicked();
    ASSERT_TRUE(list.IsShown());
    ASSERT_EQ(list.Paths().size(), 1u);
    EXPECT_FALSE(noteShown()) << "the note would lie over the list's rows";
    EXPECT_TRUE(list.Row(0)->GetGameObject().IsActiveSelf());
}

TEST_F(PhotoPages, WithoutACameraThePhotoButtonDoesNothing)
{
    WriteCatalogue(2);
    // The capture starts before the window opens, because the message comes while the camera is
    // being set up.
    LogCapture log;
    CreationWindow& window = OpenCreation();
    EXPECT_TRUE(log.Contains("[CameraPlugin] devices == null || devices.Length == 0"));
    window.PhotoButtonClicked();
    EXPECT_FALSE(window.IsConfirming());
    EXPECT_EQ(window.FullTexture(), nullptr);
}

// Takes one snapshot with a back camera and one with a front camera in the same window. The back
// camera has to come first, since that pass opens the window which the second one reuses.
TEST_F(PhotoPages, ACameraSnapshotIsLimitedTo1024AndTellsSelfieFromCamera)
{
    WriteCatalogue(2);
    Devices().permissions.SetGranted(Permission::Camera, true);
    for (const bool front : {false, true}) {
        SCOPED_TRACE(front);
        Devices().camera.SetDevices({{"webcam", front}});
        // The second pass fetches the open window, because OpenCreation would start the game a
        // second time.
        CreationWindow& window = front ? *Photos().GetCreationWindow() : OpenCreation();
        if (front) {
            window.CloseButtonClick();   // back to the camera, started again
            Step(5);
        }
        ASSERT_FALSE(window.IsConfirming());
        // The frame is already square and above the limit, so 1280 going to 1024 is the work of
        // the limit alone and not of the crop.
        Devices().camera.PushFrame({Picture(1280, 1280, Busy), 0});
        Step(2);
        window.PhotoButtonClicked();
        ASSERT_TRUE(window.IsConfirming());
        EXPECT_EQ(window.FullTexture()->width(), 1024);
        EXPECT_EQ(window.FullTexture()->height(), 1024);
        EXPECT_EQ(window.CurrentSource(), front ? PhotoSource::Selfie : PhotoSource::Camera);
        // Taking the snapshot stops the camera, which is why the second pass must first go back to
        // camera mode.
        EXPECT_FALSE(Devices().camera.IsRunning());
    }
}

class CameraSource : public MenuFixture {
protected:
    CameraPlugin& Plugin()
    {
        // Made on first use and not in SetUp, because the object needs the scene that a test's
        // Start call loads. Later calls return the same plugin.
        if (!m_plugin.Get()) m_plugin = GameObject::Create("Camera")->AddComponent<CameraPlugin>();
        return *m_plugin.Get();
    }
    Handle<CameraPlugin> m_plugin;
};

// Checks the two steps between a device frame and a photo: the centre square handed out each
// frame, and the turn that is applied when a snapshot is taken.
TEST_F(CameraSource, EachFrameIsItsCentreSquareAndSnapshotsTurnUpright)
{
    WriteCatalogue(1);
    Start();   // the library scene, which the camera lives in
    Devices().permissions.SetGranted(Permission::Camera, true);
    Devices().camera.SetDevices({{"webcam", true}});
    CameraPlugin& plugin = Plugin();
    std::shared_ptr<Texture2D> frame;
    // Subscribed before the plugin is initialised, so that the first frame is not missed.
    plugin.OnUpdateTexture.Subscribe([&frame](std::shared_ptr<Texture2D> texture, float) { frame = std::move(texture); });
    plugin.Initilized();
    // 1280 x 720 with column 280 marked: the square starts there.
    Devices().camera.PushFrame({Picture(1280, 720, [](int x, int) {
                                    return x == 280 ? Color32{0, 255, 0, 255} : Color32{9, 9, 9, 255};
                                }),
                                0});
    Step();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width(), 720);
    EXPECT_EQ(frame->height(), 720);
    // (1280 - 720) / 2 = 280, so the marked column must be column 0 of the square and its
    // neighbour must be plain. A crop off by one pixel would fail one of the two checks.
    EXPECT_EQ(frame->GetPixel32(0, 100).g, 255);
    EXPECT_EQ(frame->GetPixel32(1, 100).g, 9);

    // The video stands turned by 270 degrees (orient -270): a quarter turn
    // counter-clockwise brings the top-right corner to the top left.
    Devices().camera.PushFrame({Picture(4, 4, [](int x, int y) {
                                    return x == 3 && y == 0 ? Color32{255, 0, 0, 255} : Color32{0, 0, 0, 255};
                                }),
                                270});
    Step();
    EXPECT_EQ(plugin.Orient(), -270);
    const std::shared_ptr<Texture2D> shot = plugin.TakeSnapshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetPixel32(0, 3).r, 255);   // texel rows count from the bottom: (0, 3) is the top left
    EXPECT_EQ(plugin.TakeSnapshot(), nullptr);   // the snapshot stopped the camera
}

// The index moves on by one and wraps round: 0, 1, 0.
TEST_F(CameraSource, ChangeCameraGoesRoundTheDevices)
{
    WriteCatalogue(1);
    Start();   // the library scene, which the camera lives in
    Devices().permissions.SetGranted(Permission::Camera, true);
    Devices().camera.SetDevices({{"back", false}, {"front", true}});
    CameraPlugin& plugin = Plugin();
    plugin.Initilized();
    plugin.ChangeCamera();
    plugin.ChangeCamera();
    EXPECT_EQ(Devices().camera.StartCalls(), (std::vector<std::string>{"back", "front", "back"}));
    // The list shrinks between two changes, so the next index has to be held within the new
    // length: with one device it can only be 0.
    Devices().camera.SetDevices({{"only", false}});
    plugin.ChangeCamera();
    EXPECT_EQ(Devices().camera.StartCalls().back(), "only");
    EXPECT_EQ(plugin.IndexCam(), 0);
}

TEST_F(CameraSource, ADeniedPermissionAnswersFalseAndGivesNoFrames)
{
    WriteCatalogue(1);
    Start();   // the library scene, which the camera lives in
    Devices().permissions.SetGranted(Permission::Camera, false);
    // The permission is missing and the request for it is refused too, so no path leads to a
    // started camera.
    Devices().permissions.SetRequestAnswer(Permission::Camera, false);
    Devices().camera.SetDevices({{"webcam", false}});
    CameraPlugin& plugin = Plugin();
    // An optional keeps "no answer yet" apart from "answered false": the comparison below fails if
    // the callback never came.
    std::optional<bool> answer;
    plugin.InitComplete.Subscribe([&answer](bool ready) { answer = ready; });
    LogCapture log;
    plugin.Initilized();
    Step(3);
    EXPECT_EQ(answer, false);
    EXPECT_TRUE(log.Contains("[CameraPlugin] RequestPremission Error"));
    EXPECT_TRUE(Devices().camera.StartCalls().empty());
    EXPECT_EQ(plugin.TakeSnapshot(), nullptr);
}

TEST_F(PhotoPages, TheGridHoldsTheNewPhotoTileThenThePhotosTwoARow)
{
    WriteCatalogue(2);
    // The new-photo tile counts as an entry, so n photos fill n + 1 places: none gives 1 place in
    // 1 row, two give 3 in 2 rows with the last half empty, three give 4 in 2 full rows.
    const struct { int photos; int rows; bool lastRowFull; } cases[] = {{0, 1, false}, {2, 2, false}, {3, 2, true}};
    OpenPhotosTab();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photos);
        // Adds just the photos that are still missing, as the cases build on one another and their
        // counts must not fall.
        StorePhotos(c.photos - static_cast<int>(Saves().GetPhotos().size()));
        // The grid reads the list when it is rebuilt, as after a deletion
        // (here of a photo that is not there).
        Photos().DeleteButtonClick("none");
        Step(5);
        AnswerDialog(true);
        Step(10);
        EXPECT_EQ(Photos().PairsCount(), c.rows);
        ASSERT_NE(PhotosTile(0), nullptr);
        EXPECT_TRUE(PhotosTile(0)->GetPlus()->IsActiveSelf());
        const GroupOfMyPhotos* last = PhotosRow(c.rows - 1);
        ASSERT_NE(last, nullptr);
        // A half-filled row keeps its second tile but switches it off, so the object's active
        // state is checked and not its presence.
        EXPECT_EQ(last->Tile(1)->GetGameObject().IsActiveSelf(), c.lastRowFull);
        EXPECT_EQ(PhotosRow(c.rows), nullptr);
        // The new-photo tile never has a picture: the first row is never "loaded".
        EXPECT_FALSE(Photos().Inited());
        if (c.photos > 0) {
            EXPECT_TRUE(PhotosTile(1)->Loaded());
            EXPECT_FALSE(PhotosTile(1)->GetPlus()->IsActiveSelf());
        }
    }
}

// Goes through one photo's sheet twice, first to delete it and then to open the photo that moved
// into its place. The tab is locked while the sheet waits and must be unlocked after the deletion,
// or the second tap would do nothing.
TEST_F(PhotoPages, APhotoOpensFromItsSheetAndIsDeletedFromIt)
{
    WriteCatalogue(2);
    OpenPhotosTab(2);
    // Sets the state that a daily puzzle leaves behind, so the check after the tap shows that it
    // was cleared and not merely unset.
    DailyGame::ResetState(true);   // a daily puzzle opened before
    Tap(*PhotosTile(1));
    Step(5);
    EXPECT_FALSE(DailyGame::IsDailyArt());   // a photo opens as itself
    ASSERT_TRUE(SheetShown());
    EXPECT_TRUE(Photos().IsLocked());
    Tap(*PhotosTile(2));   // a second tap while the sheet waits shows no second one
    EXPECT_TRUE(Photos().IsLocked());
    ChooseFromSheet(1);   // the empty photo's sheet: new, delete, cancel
    Step(5);
    AnswerDialog(true);
    Step(10);
    ASSERT_EQ(Saves().GetPhotos().size(), 1u);
    // Entry 1 was photo0, so photo1 is left and moves up to entry 1. The grid goes from 3 entries
    // in two rows to 2 entries in one.
    EXPECT_EQ(Saves().GetPhotos()[0].Id, "photo1");
    EXPECT_EQ(Photos().PairsCount(), 1);
    EXPECT_EQ(PhotosTile(1)->PhotoId(), "photo1");
    EXPECT_EQ(PhotosRow(1), nullptr);   // the second row went with the photo
    EXPECT_FALSE(Photos().IsLocked());

    Tap(*PhotosTile(1));
    Step(5);
    ASSERT_TRUE(SheetShown());
    // The first choice on the sheet opens the photo, which leaves the menu for the 2D scene.
    ChooseFromSheet(0);
    ASSERT_TRUE(ReachesScene("2DScene", 60));
    // The menu page is kept in a static, so it outlasts the menu scene and still names the photos
    // tab after the change.
    EXPECT_EQ(MainMenu::LastPage, MainMenuPage::Photos);
}
