/*
 * Boots the game headless on a temporary package folder and gives menu tests short ways to drive
 * and inspect it. A test writes a catalogue, calls Start(), and then works through the running
 * singletons: the accessors from Menu() to Saves() read them live, so they are usable only once
 * start-up has built them. Input goes in as touches on the headless platform, and time moves only
 * when a helper steps frames, so each tap or drag also uses up frames. Pictures are recognised by
 * index, through an id and a colour both derived from it.
 */
#pragma once
#include <chrono>
#include <cstdint>
#include <thread>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/Scenes.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Folders.h"
#include "engine/io/PngCodec.h"
#include "engine/net/Reachability.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "src/core/navigation/NavigationService.h"
#include "src/core/root/MainManager.h"
#include "src/data/DataManager.h"
#include "src/data/ISavedWorkData.h"
#include "src/data/SavedWorksList.h"
#include "src/data/Serializer.h"
#include "src/services/ActionSheetWrapper.h"
#include "src/services/BackgroundMusic.h"
#include "src/services/OruPluginWrapper.h"
#include "src/ui/BigPreview.h"
#include "src/ui/GroupOfMyWorks.h"
#include "src/ui/GroupOfPreviews.h"
#include "src/ui/ImagePreview.h"
#include "src/ui/LibraryTabButton.h"
#include "src/ui/MyWorkPreview.h"
#include "src/ui/SettingsWindow.h"
#include "src/ui/WorkDrawing.h"
#include "src/ui/kit/panels/ActionSheetUI.h"
#include "src/ui/menu/MainMenu.h"
#include "src/ui/menu/NewLibraryWindow.h"
#include "src/ui/menu/NewMyWorksWindow.h"
#include "tests/src/core/CoreFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

// The real game started headless on a package folder of its own: a catalogue
// of small solid-colour pictures ("pic0", "pic1", ...; picture i is 4 x 4
// texels of colour (i mod 256, i / 256, 77)), no content server, the network
// reported up. Start() runs start-up to the library with its first rows
// filled; the helpers tap through the real event system.
class MenuFixture : public CoreFixture {
protected:
    // In canvas units, not screen pixels: the layout expectations use it, while touches take
    // screen positions.
    static constexpr float CanvasWidth = 1080.0f;

    // The base set-up comes first. The static fields of the menu, the navigation and the music are
    // then put back to their starting values, because statics outlive a fixture and would carry an
    // earlier test's page or picture into this one when both run in one process.
    void SetUp() override
    {
        CoreFixture::SetUp();
        Audio::UseSilent();
        NavigationService::Reset();
        BackgroundMusic::ResetStatics();
        MainMenu::FirstOpen = true;
        MainMenu::LastPage = MainMenuPage::Library;
        MainMenu::ImageId.reset();
        MainMenu::WorkId.reset();
        Reachability::SetOverride(true);
        Folders::SetPackagePath(m_package.Path().string());
        // Both folders are made here, so they exist even for a catalogue without models.
        std::filesystem::create_directories(m_package / "pictures");
        std::filesystem::create_directories(m_package / "models");
    }

    // Undoes the overrides that reach beyond the fixture: the plugin answers are emptied and the
    // nullopt takes the forced network state away. The base tear-down runs last, mirroring
    // SetUp().
    void TearDown() override
    {
        OruPluginWrapper::SetAnswersForTesting({});
        NavigationService::Reset();
        Reachability::SetOverride(std::nullopt);
        CoreFixture::TearDown();
    }

    static std::string PictureId(int index) { return "pic" + std::to_string(index); }
    // Ties a texel to its picture: index 3 gives (3, 0, 77) and index 300 gives (44, 1, 77), since
    // 300 = 1 * 256 + 44. Indices below 65536 get different colours, so one texel is enough to
    // tell which picture a tile shows.
    static Color32 PictureColor(int index)
    {
        return Color32{static_cast<std::uint8_t>(index % 256), static_cast<std::uint8_t>(index / 256), 77, 255};
    }

    // Appends four bytes a texel, so a 4 x 4 picture is 64 bytes before encoding. The order of
    // rows does not matter, as the texels are all equal.
    static std::vector<std::uint8_t> SolidPng(int width, int height, Color32 color)
    {
        RgbaImage image;
        image.width = width;
        image.height = height;
        for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {color.r, color.g, color.b, color.a});
        return EncodePng(image);
    }

    // The string is built from the byte range rather than from a C string, so zero bytes inside a
    // PNG do not cut it short.
    static void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
    {
        WriteTextFile(path, std::string(bytes.begin(), bytes.end()));
    }

    // Lists `count` pictures from firstIndex on. The entries of `models` are picture indices, not
    // positions in the list: CatalogueXml(2, {5}, 4) lists pic4 under pictures/ and pic5 under
    // models/ with Is3D true.
    static std::string CatalogueXml(int count, const std::vector<int>& models = {}, int firstIndex = 0)
    {
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ImagesInfo>\n  <Version>1</Version>\n  <Count>" +
                          std::to_string(count) + "</Count>\n  <Images>\n";
        for (int i = firstIndex; i < firstIndex + count; ++i) {
            const bool model = std::find(models.begin(), models.end(), i) != models.end();
            xml += "    <ImageInfo>\n      <Name>Picture " + std::to_string(i) + "</Name>\n      <Id>" + PictureId(i) +
                   "</Id>\n      <AccessStatus>Free</AccessStatus>\n      <Url>" + (model ? "models/" : "pictures/") +
                   PictureId(i) + ".png</Url>\n      <Is3D>" + (model ? "true" : "false") +
                   "</Is3D>\n      <Source>gallery_2D</Source>\n    </ImageInfo>\n";
        }
        return xml + "  </Images>\n</ImagesInfo>\n";
    }

    // The packaged catalogue and its pictures (models get an icon, no model file).
    void WriteCatalogue(int count, const std::vector<int>& models = {}, int width = 4, int height = 4)
    {
        // The same `models` list decides the Url in the XML and the folder of the file, so the two
        // must stay in step: with {2}, the entry says models/pic2.png and the file is written
        // there.
        WriteTextFile(m_package / "images.xml", CatalogueXml(count, models));
        for (int i = 0; i < count; ++i) {
            const bool model = std::find(models.begin(), models.end(), i) != models.end();
            WriteBytes(m_package / (model ? "models" : "pictures") / (PictureId(i) + ".png"),
                       SolidPng(width, height, PictureColor(i)));
        }
    }

    // Start-up to the library, its catalogue shown and the block plane gone.
    void Start(GameOptions options = {})
    {
        // A failed ASSERT leaves only this function, which is why it returns void.
        ASSERT_TRUE(StartGame(options));
        // Waits at most 120 frames. The order of the checks matters: the instance can still be
        // null in the early frames, and the plane is looked at only once the menu is inited.
        ASSERT_TRUE(Platform().StepUntil(
            [] {
                MainMenu* menu = MainMenu::Instance();
                return menu && menu->IsInited() && menu->GetBlockPlane() && !menu->GetBlockPlane()->IsActiveSelf();
            },
            120));
        Step(10);   // the first rows' icons, one tile a frame
    }

    void Step(int frames = 1, double seconds = HeadlessPlatform::DefaultFrameSeconds)
    {
        // `seconds` is the length of each frame, not the total: Step(130, 0.5) passes 65 seconds
        // of game time.
        Platform().StepFrames(frames, seconds);
    }

    // Steps frames while real time passes, for answers of a loopback server.
    template <typename Condition>
    bool StepUntilRealtime(Condition condition, double seconds)
    {
        // The limit is wall-clock time, because a server thread does not follow the stepped
        // frames. The short sleep leaves it room to run, and the last check after the loop counts
        // a change made by the final step.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (condition()) return true;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return condition();
    }

    // Returns the result instead of asserting, so the caller chooses whether a miss ends the test.
    bool ReachesScene(const std::string& name, int frames = 30)
    {
        return Platform().StepUntil([&] { return SceneManager::ActiveSceneName() == name; }, frames);
    }

    // These accessors dereference without a check, so they need a menu that is already up.
    MainMenu& Menu() { return *MainMenu::Instance(); }
    NewLibraryWindow& Library() { return *Menu().GetLibraryWindow(); }
    NewMyWorksWindow& Works() { return *Menu().GetMyWorksWindow(); }
    SettingsWindow& Settings() { return *Menu().GetSettingsWindow(); }
    SavedWorksList& Saves() { return *MainManager::Instance()->GetSavedWorksList(); }

    // Corners 0 and 2 are opposite, so their mean is the middle: (0, 0) and (100, 40) give (50,
    // 20).
    static Vector2 ScreenCentre(const RectTransform& rect)
    {
        const auto corners = rect.GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
    }

    // Press and release each get a frame of their own, so the event system sees them one after the
    // other. A tap therefore costs two frames, which counts in tests that check what happens
    // shortly after it.
    void TapAt(Vector2 point)
    {
        Platform().Touch(0, TouchPhase::Began, point);
        Step();
        Platform().Touch(0, TouchPhase::Ended, point);
        Step();
    }
    void Tap(const Component& component)
    {
        // The component must sit on an object with a RectTransform; the cast gives null for a
        // plain one.
        TapAt(ScreenCentre(*dynamic_cast<const RectTransform*>(&component.GetTransform())));
    }

    // Drags the finger by `pixels` (screen pixels, y up) in steps a frame apart.
    void Drag(Vector2 from, Vector2 pixels, int steps = 10)
    {
        Platform().Touch(0, TouchPhase::Began, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            // Each position is reckoned from the start point, so rounding does not add up. For 100
            // pixels in 10 steps the moves are at 10, 20 and so on to 100, and the release comes
            // at that same last point.
            Platform().Touch(0, TouchPhase::Moved, from + pixels * (static_cast<float>(i) / static_cast<float>(steps)));
            Step();
        }
        Platform().Touch(0, TouchPhase::Ended, from + pixels);
        Step();
    }

    // The library row that shows catalogue row r, if any.
    GroupOfPreviews* LibraryRow(int r)
    {
        // Rows are matched by the Index() they carry, not by their place in Groups(), and a hidden
        // row can match too.
        for (const auto& group : Library().Groups())
            if (GroupOfPreviews* row = group.Get(); row && row->Index() == r) return row;
        return nullptr;
    }
    // Two pictures share a row: picture 7 is tile 1 of row 3. Gives null when no row carries that
    // index.
    ImagePreview* LibraryTile(int pictureIndex)
    {
        GroupOfPreviews* row = LibraryRow(pictureIndex / 2);
        return row ? row->Tile(static_cast<std::size_t>(pictureIndex % 2)) : nullptr;
    }
    GroupOfMyWorks* WorksRow(int r)
    {
        for (const auto& group : Works().Groups())
            if (GroupOfMyWorks* row = group.Get(); row && row->Index() == r) return row;
        return nullptr;
    }
    // The same split as in the library: work 5 is tile 1 of row 2.
    MyWorkPreview* WorksTile(int workIndex)
    {
        GroupOfMyWorks* row = WorksRow(workIndex / 2);
        return row ? row->Tile(static_cast<std::size_t>(workIndex % 2)) : nullptr;
    }

    // Reads the running DataManager. An unknown id is recorded as a failure, yet an ImageInfo
    // holding just the id is returned so that the caller can go on.
    ImageInfo CataloguePicture(int index)
    {
        const std::optional<ImageInfo> info = DataManager::Instance()->GetImageInfo(PictureId(index));
        EXPECT_TRUE(info.has_value()) << PictureId(index);
        return info.value_or(ImageInfo(PictureId(index)));
    }

    // A saved 2D work of the picture whose preview is a picture of the given colour.
    std::string SaveWork(int pictureIndex, bool completed = false, Color32 progress = {255, 0, 0, 255})
    {
        // The default red can't be mistaken for a catalogue picture, whose blue is 77. Without a
        // work in the outcome the returned id is empty.
        const SaveOutcome<ISavedWorkData> saved =
            Saves().Save(CataloguePicture(pictureIndex), SolidPng(4, 4, progress), nullptr, completed);
        EXPECT_TRUE(saved.saved);
        return saved.work ? saved.work->GetId() : std::string();
    }

    ActionSheetUI& Sheet() { return *dynamic_cast<ActionSheetUI*>(ActionSheetWrapper::actionSheet.Get()); }
    // The handle is checked first because Sheet() dereferences it.
    bool SheetShown() { return ActionSheetWrapper::actionSheet.Get() && Sheet().GetGameObject().IsActiveSelf(); }
    // Taps the sheet button that carries the title at that position of the sheet's list.
    void ChooseFromSheet(int titleIndex)
    {
        // The title's position is the button's own `index`, not its place in `buttons`, and
        // inactive buttons are passed over. The search stops at the tapped button, as the tap
        // itself may change the sheet.
        for (const Handle<Button>& button : Sheet().buttons) {
            Button* b = button.Get();
            if (!b || !b->GetGameObject().IsActiveInHierarchy()) continue;
            if (b->GetGameObject().GetComponent<ActionSheetButton>()->index == titleIndex) {
                Tap(*b);
                return;
            }
        }
        ADD_FAILURE() << "no sheet button for title " << titleIndex;
    }
    void AnswerDialog(bool yes) { Tap(*(yes ? Sheet().buttonYes.Get() : Sheet().buttonNo.Get())); }

    // The tab's left edge in canvas units from the canvas's left edge.
    static float TabX(const BaseWindow& tab) { return tab.GetRectTransform()->GetAnchoredPosition().x; }

    // A member of the fixture, so it is still there while TearDown() runs.
    TempDir m_package;
};
