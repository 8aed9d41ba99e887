#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Scenes.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/PendingReplaces.h"
#include "engine/net/Reachability.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/core/AppData.h"
#include "src/core/navigation/NavigationService.h"
#include "src/core/root/MainManager.h"
#include "src/data/DataManager.h"
#include "src/data/ISavedWorkData.h"
#include "src/data/SavedWorksList.h"
#include "src/data/ServerConnector.h"
#include "src/game2d/CameraManager.h"
#include "src/game2d/ColorImage.h"
#include "src/game2d/ColorsPage.h"
#include "src/game2d/ColorsPanel.h"
#include "src/game2d/NewWorkbook.h"
#include "src/game2d/NewWorkbookManager.h"
#include "src/game2d/NumberColoring.h"
#include "src/services/BackgroundMusic.h"
#include "tests/src/core/PlayFixture.h"

#include <gtest/gtest.h>

// The whole game on a 540 x 960 headless screen at 30 frames a second, with a
// package folder of the test's own: a catalogue of small pictures drawn from
// letters (rows top first: W white, . transparent white, R G B Y K colours),
// and the build's shaders and images linked in. Tests open pictures through
// MainManager as the library does and tap the screen where cells and
// swatches are.
class SessionFixture : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        std::filesystem::create_directories(m_package / "pictures");
    }

    static Color32 Texel(char letter)
    {
        switch (letter) {
        case 'W': return {255, 255, 255, 255};
        case '.': return {255, 255, 255, 0};
        case 'R': return {220, 40, 50, 255};
        case 'G': return {40, 170, 80, 255};
        case 'B': return {40, 80, 210, 255};
        case 'Y': return {250, 210, 40, 255};
        default: return {30, 30, 40, 255};
        }
    }

    // Writes the picture and enters it into the catalogue.
    void AddPicture(const std::string& name, const std::vector<std::string>& rowsTopFirst)
    {
        const int height = static_cast<int>(rowsTopFirst.size());
        const int width = static_cast<int>(rowsTopFirst.front().size());
        std::vector<Color32> texels(static_cast<std::size_t>(width * height));
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x)
                texels[static_cast<std::size_t>(x + width * (height - 1 - row))] =
                    Texel(rowsTopFirst[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)]);
        AddPicture(name, width, height, texels);
    }

    // The same from texels, bottom row first.
    void AddPicture(const std::string& name, int width, int height, const std::vector<Color32>& texels)
    {
        Texture2D picture(width, height);
        ASSERT_TRUE(picture.SetPixels32(texels));
        const std::vector<std::uint8_t> png = picture.EncodeToPNG();
        ASSERT_TRUE(Files::ReplaceAtomically((m_package / "pictures" / (name + ".png")).string(), png));
        m_pictures.push_back(name);
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ImagesInfo>\n  <Version>1</Version>\n  <Count>" +
                          std::to_string(m_pictures.size()) + "</Count>\n  <Images>\n";
        for (const std::string& id : m_pictures)
            xml += "    <ImageInfo>\n      <Name>" + id + "</Name>\n      <Id>gallery_2D_" + id +
                   "</Id>\n      <AccessStatus>Free</AccessStatus>\n      <Url>pictures/" + id +
                   ".png</Url>\n      <Is3D>false</Is3D>\n      <Source>gallery_2D</Source>\n    </ImageInfo>\n";
        xml += "  </Images>\n</ImagesInfo>\n";
        WriteTextFile(m_package / "images.xml", xml);
    }

    void StartToLibrary()
    {
        // The tutorial has been seen: its window is not part of these tests.
        AppData::SetTutorialCompleted(true);
        ASSERT_TRUE(StartGame(GameOptions{}));
        ASSERT_TRUE(StepUntil([] { return SceneManager::ActiveSceneName() == Scenes::Library; }, 30));
        ASSERT_TRUE(StepUntil([] { return DataManager::Instance()->AllImages().has_value(); }, 60));
    }

    ImageInfo Picture(const std::string& name) const
    {
        std::optional<ImageInfo> info = DataManager::Instance()->GetImageInfo("gallery_2D_" + name);
        EXPECT_TRUE(info.has_value()) << name;
        return info.value_or(ImageInfo("gallery_2D_" + name));
    }

    // Opens a picture as the library does and steps until it can be played
    // and its numbers are baked (so the picture has its final shape).
    void Open(const std::string& name, ImageOpenType type = ImageOpenType::New)
    {
        MainManager::Instance()->StartWorkbook(Picture(name), type, MainMenuPage::Library, nullptr);
        WaitUntilPlaying();
    }

    void Continue(std::shared_ptr<ISavedWorkData> work)
    {
        MainManager::Instance()->StartWorkbook(std::move(work), ImageOpenType::Continued, nullptr);
        WaitUntilPlaying();
    }

    void WaitUntilPlaying()
    {
        ASSERT_TRUE(StepUntil([] {
            NewWorkbookManager* session = NewWorkbookManager::Instance();
            return session && session->IsPlaying() && !session->GetNumberColoring()->IsBakingNumbers();
        }, 200));
        // The window's bars have slid in.
        ASSERT_TRUE(StepUntil([this] { return !Window().IsOpening(); }, 60));
    }

    NewWorkbookManager& Session() { return *NewWorkbookManager::Instance(); }
    NumberColoring& Engine() { return *Session().GetNumberColoring(); }
    NewWorkbook& Window() { return *FindObjectOfType<NewWorkbook>(true); }
    ColorsPanel& Panel() { return *Window().GetColorsPanel(); }

    // Where the middle of a cell shows on the screen.
    Vector2 CellPoint(int x, int y)
    {
        NumberColoring& engine = Engine();
        const float w = static_cast<float>(engine.GetWidth()), h = static_cast<float>(engine.GetHeight());
        const Vector3 scale = engine.GetGrayRenderer()->GetTransform().GetLossyScale();
        const float wx = ((static_cast<float>(x) + 0.5f) / w * 2.0f - 1.0f) * scale.x;
        const float wy = ((static_cast<float>(y) + 0.5f) / h * 2.0f - 1.0f) * scale.y;
        const Vector3 screen = Session().GetCameraManager()->GetCamera()->WorldToScreenPoint({wx, wy, 0.0f});
        return {screen.x, screen.y};
    }

    void TapCell(int x, int y) { Tap(CellPoint(x, y)); }

    ColorImage* Swatch(int number)
    {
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

    // Result texel alphas of the open picture, bottom row first.
    std::vector<std::uint8_t> ResultAlphas()
    {
        std::vector<std::uint8_t> alphas;
        const std::shared_ptr<Texture2D> result = Engine().GetResMaterial()->mainTexture().texture;
        for (const Color32 texel : result->Texels()) alphas.push_back(texel.a);
        return alphas;
    }

    SavedWorksList& Saves() { return *MainManager::Instance()->GetSavedWorksList(); }
    // The id of the picture's latest saved work, as the saves index has it.
    std::string LatestSaveOf(const std::string& name)
    {
        const std::optional<std::string> id = Saves().LastSaveOfImageId("gallery_2D_" + name);
        EXPECT_TRUE(id.has_value()) << name;
        return id.value_or("");
    }
    std::filesystem::path Worked() const { return DataDir() / "Worked"; }
    // The saves folder is looked at as the disk holds it once the saves made
    // so far are synced (which the game does off the main thread).
    std::filesystem::path RecordOf(const std::string& saveId) const
    {
        PendingReplaces::WaitForAll();
        return Worked() / (saveId + ".dat");
    }
    std::filesystem::path HistoryOf(const std::string& saveId) const { return Worked() / (saveId + ".dat.his"); }

    // Files of the saves folder other than the index.
    std::vector<std::string> WorkFiles() const
    {
        PendingReplaces::WaitForAll();
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Worked()))
            if (entry.path().filename() != "swl.swl") names.push_back(entry.path().filename().string());
        return names;
    }

    // The preview stored in a record, decoded: its alphas bottom row first.
    std::vector<std::uint8_t> StoredAlphas(const std::string& saveId)
    {
        std::shared_ptr<ISavedWorkData> work = Saves().LoadById(saveId);
        EXPECT_TRUE(work) << saveId;
        if (!work) return {};
        Texture2D preview(1, 1);
        EXPECT_TRUE(preview.LoadImage(work->GetPreview()));
        std::vector<std::uint8_t> alphas;
        for (const Color32 texel : preview.Texels()) alphas.push_back(texel.a);
        return alphas;
    }

    bool InLibrary() { return SceneManager::ActiveSceneName() == Scenes::Library; }

    std::vector<std::string> m_pictures;
};
