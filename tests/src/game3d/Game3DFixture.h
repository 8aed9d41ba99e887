/*
 * Gives the 3D tests a running game and the steps to play it. The order matters: models are added
 * first, StartToLibrary then loads the catalogue, and Open or Continue leads into the game, after
 * which the window, controller and cubes can be reached. The id gallery_3D_ plus the model's name
 * ties together the catalogue entry, the lookup in Model and the search in LatestSave. Many
 * helpers use ASSERT, which ends the helper and not the test, so a caller that must stop has to
 * check HasFatalFailure.
 */
#pragma once
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Scenes.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/net/Reachability.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/core/AppData.h"
#include "src/core/navigation/NavigationService.h"
#include "src/core/root/MainManager.h"
#include "src/data/AppPathsConfig.h"
#include "src/data/DataManager.h"
#include "src/data/SavedWorkData3D.h"
#include "src/data/SavedWorksList.h"
#include "src/game2d/ColorImage.h"
#include "src/game2d/ColorsPage.h"
#include "src/game2d/ColorsPanel.h"
#include "src/game3d/GameController.h"
#include "src/game3d/GameScene.h"
#include "src/game3d/NewWorkbook3D.h"
#include "src/game3d/VoxCubeItem.h"
#include "src/game3d/VoxCubes.h"
#include "src/services/BackgroundMusic.h"
#include "tests/src/core/PlayFixture.h"
#include "tests/src/game3d/VoxBytes.h"

#include <gtest/gtest.h>

// The whole game on the headless screen with a package of the test's own: a
// catalogue of voxel models the test writes (.vox bytes of VoxBytes), opened
// from the library as a player opens them, and played by touches on the
// screen points where cubes and swatches show.
class Game3DFixture : public PlayFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first because m_package is used right after it; the folder must
        // exist before AddModel writes into it.
        PlayFixture::SetUp();
        std::filesystem::create_directories(m_package / "models");
    }

    // Writes the model's file and enters it into the catalogue.
    void AddModel(const std::string& name, const std::vector<std::uint8_t>& vox)
    {
        // The file on disk is the catalogue's Url with .vox added: models/pair.png is listed and
        // models/pair.png.vox is written. The two must stay in step.
        ASSERT_TRUE(Files::ReplaceAtomically((m_package / "models" / (name + ".png.vox")).string(), vox));
        m_models.push_back(name);
        // The catalogue is rebuilt from m_models on every call, so after a second model it says
        // Count 2 and lists both. Names go in without escaping and also serve as file names, so
        // keep them to plain letters and digits.
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ImagesInfo>\n  <Version>1</Version>\n  <Count>" +
                          std::to_string(m_models.size()) + "</Count>\n  <Images>\n";
        for (const std::string& id : m_models)
            xml += "    <ImageInfo>\n      <Name>" + id + "</Name>\n      <Id>gallery_3D_" + id +
                   "</Id>\n      <AccessStatus>Free</AccessStatus>\n      <Url>models/" + id +
                   ".png</Url>\n      <Is3D>true</Is3D>\n      <Source>gallery_3D</Source>\n    </ImageInfo>\n";
        xml += "  </Images>\n</ImagesInfo>\n";
        WriteTextFile(m_package / "images.xml", xml);
    }

    // Two cubes apart on a row: number 1 red at x = 0, number 2 blue at x = 2.
    void AddPair(const std::string& name = "pair")
    {
        // The cells along x are 1, 0, 2. Zero is an empty cell, and the other values count the
        // colours from 1, so 1 is the first colour of the list.
        AddModel(name, VoxBytes::Model(3, 1, 1, [](int x, int, int) { return x == 0 ? 1 : x == 2 ? 2 : 0; },
                                       {{220, 40, 50, 255}, {40, 80, 210, 255}}));
    }

    void StartToLibrary(bool tutorialSeen = true)
    {
        // Set before the start, so the game never runs with the wrong flag; false lets the
        // tutorial come up on the first opening.
        AppData::SetTutorialCompleted(tutorialSeen);
        ASSERT_TRUE(StartGame(GameOptions{}));
        ASSERT_TRUE(StepUntil([this] { return InLibrary(); }, 30));
        // Being in the library is not enough: Model looks its entry up in this catalogue, so the
        // wait goes on until it is there.
        ASSERT_TRUE(StepUntil([] { return DataManager::Instance()->AllImages().has_value(); }, 60));
    }

    ImageInfo Model(const std::string& name) const
    {
        std::optional<ImageInfo> info = DataManager::Instance()->GetImageInfo("gallery_3D_" + name);
        // ASSERT cannot be used in a function that returns a value, so a missing entry is recorded
        // as a failure and a bare ImageInfo with the same id is returned.
        EXPECT_TRUE(info.has_value()) << name;
        return info.value_or(ImageInfo("gallery_3D_" + name));
    }

    void Open(const std::string& name)
    {
        MainManager::Instance()->StartWorkbook(Model(name), ImageOpenType::New, MainMenuPage::Library, nullptr);
        WaitUntilPlaying();
    }

    // Taken by value: the caller's own pointer stays usable after the move.
    void Continue(std::shared_ptr<ISavedWorkData> work)
    {
        MainManager::Instance()->StartWorkbook(std::move(work), ImageOpenType::Continued, nullptr);
        WaitUntilPlaying();
    }

    void WaitUntilPlaying()
    {
        // The search can return a window that is not active, so activity is checked along with the
        // end of the opening. A model that fails to load also gets through here, so this wait does
        // not prove that there are cubes.
        ASSERT_TRUE(StepUntil([] {
            NewWorkbook3D* window = FindObjectOfType<NewWorkbook3D>(true);
            return window && window->GetGameObject().IsActiveInHierarchy() && !window->IsOpening();
        }, 200));
        Step(2);
    }

    // These accessors look the object up on each call and do not check for null, so they are for
    // use once the game scene is open.
    NewWorkbook3D& Window() { return *FindObjectOfType<NewWorkbook3D>(true); }
    ColorsPanel& Panel() { return *Window().GetColorsPanel(); }
    GameController& Controller() { return *GameController::Instance(); }
    VoxCubes& Cubes() { return *FindObjectOfType<VoxCubes>(true); }
    Camera& MainCamera() { return *GameObject::Find("Main Camera")->GetComponent<Camera>(); }
    Camera& SaveCamera() { return *GameObject::Find("SaveCamera")->GetComponent<Camera>(); }

    // Where a cube's middle shows on the screen.
    Vector2 CubePoint(const VoxCubeItem& cube)
    {
        // The point holds for the camera as it is now; ask again after a turn or a zoom.
        const Vector3 screen = MainCamera().WorldToScreenPoint(cube.GetTransform().GetPosition());
        return {screen.x, screen.y};
    }
    VoxCubeItem* CubeOfNumber(int number)
    {
        // Goes in the controller's order, skips empty entries and gives null when no cube has the
        // number.
        for (VoxCubeItem* cube : Controller().VoxCubeItems())
            if (cube && cube->ColorIndex == number) return cube;
        return nullptr;
    }

    ColorImage* Swatch(int number)
    {
        // Looks through the pages of the palette; null means that the model has no such number,
        // which tests use as an answer of its own.
        for (ColorsPage* page : Panel().GetColorsPages())
            for (ColorImage* swatch : page->GetColorImages())
                if (swatch->GetColorIndex() == number) return swatch;
        return nullptr;
    }
    void TapSwatch(int number)
    {
        ColorImage* swatch = Swatch(number);
        ASSERT_NE(swatch, nullptr) << number;
        Tap(Centre(swatch->GetImage()->GetRectTransform()));
    }

    // Selects the number and taps its cube (the first cube of that number).
    void ColourCube(int number)
    {
        // The number comes first, because a tap on a cube of another number makes it flash without
        // colouring it.
        TapSwatch(number);
        VoxCubeItem* cube = CubeOfNumber(number);
        ASSERT_NE(cube, nullptr) << number;
        Tap(CubePoint(*cube));
    }

    SavedWorksList& Saves() { return *MainManager::Instance()->GetSavedWorksList(); }
    std::shared_ptr<SavedWorkData3D> LatestSave(const std::string& name)
    {
        // Null stands for no save of the model and also for a save that is not a 3D work, since
        // the cast then fails.
        const std::optional<std::string> id = Saves().LastSaveOfImageId("gallery_3D_" + name);
        if (!id) return nullptr;
        return std::dynamic_pointer_cast<SavedWorkData3D>(Saves().LoadById(*id));
    }

    bool InLibrary() { return SceneManager::ActiveSceneName() == Scenes::Library; }
    bool InGame() { return SceneManager::ActiveSceneName() == Scenes::Game3D; }

    // The source of the catalogue, in the order of adding. The test framework makes a new fixture
    // for each test, so the list starts empty.
    std::vector<std::string> m_models;
};
