#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/PngCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "src/data/AppPathsConfig.h"
#include "src/data/History.h"
#include "src/data/ISavedWorkData.h"
#include "src/data/SavedWorksList.h"
#include "src/game2d/CameraManager.h"
#include "src/game2d/NumberBlocks.h"
#include "src/game2d/NumberColoring.h"
#include "src/game2d/Scene2D.h"
#include "src/game2d/WorkbookModel.h"
#include "tests/src/core/CoreFixture.h"

#include <gtest/gtest.h>

// Colours of the small fixtures.
namespace Fixture2D {
inline constexpr Color32 White{255, 255, 255, 255};
inline constexpr Color32 Clear{255, 255, 255, 0};   // transparent white: not a cell to paint
inline constexpr Color32 Red{255, 0, 0, 255};
inline constexpr Color32 Green{0, 255, 0, 255};
inline constexpr Color32 Blue{0, 0, 255, 255};
inline constexpr Color32 Unpainted{255, 255, 255, 0};

// The digit images the fixture ships: each digit one solid colour, so a test
// can tell which digit landed where. Large forms have blue 77, small ones 99.
inline Color32 DigitColour(int digit, bool small)
{
    return {static_cast<std::uint8_t>(10 + 20 * digit), static_cast<std::uint8_t>(200 - 10 * digit),
            static_cast<std::uint8_t>(small ? 99 : 77), 255};
}

inline std::shared_ptr<Texture2D> Picture(int width, int height, const std::vector<Color32>& texels)
{
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->SetPixels32(texels);
    texture->Apply();
    return texture;
}

inline void WriteImage(const std::filesystem::path& path, int width, int height, Color32 colour)
{
    RgbaImage image{width, height, {}};
    for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {colour.r, colour.g, colour.b, colour.a});
    ASSERT_TRUE(Files::ReplaceAtomically(path.string(), EncodePng(image)));
}

// A package folder of the test's own with the digit images and the cell outline.
inline void WritePackageImages(const std::filesystem::path& package)
{
    std::filesystem::create_directories(package / "textures");
    for (int d = 0; d < 10; ++d) {
        const std::string name = NumberBlocks::DigitNames[static_cast<std::size_t>(d)];
        WriteImage(package / "textures" / (name + ".png"), NumberBlocks::DigitWidth, NumberBlocks::DigitHeight, DigitColour(d, false));
        WriteImage(package / "textures" / (name + "_small.png"), NumberBlocks::SmallDigitWidth, NumberBlocks::SmallDigitHeight,
                   DigitColour(d, true));
    }
    WriteImage(package / "textures" / "grid_cell.png", 4, 4, Color32{90, 90, 90, 160});
}
}  // namespace Fixture2D

// The real "2DScene" on the 540 x 960 headless screen, with its own package
// folder, a data folder set up as start-up does, fresh workbook models, and a
// save hook that saves through a real SavedWorksList as the session does.
class Engine2DFixture : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        Fixture2D::WritePackageImages(DataDir() / "package");
        Folders::SetPackagePath((DataDir() / "package").string());
        AppPathsConfig::Init();
        WorkbookModel::Init();
        scene = Build2DScene();
        engine = scene.numberColoring;
        engine->SetSaveWorkHandler([this](bool force) { return SaveWork(force); });
        Platform().Step();
    }

    // The session's save: a work without a step is saved only when forced.
    std::shared_ptr<ISavedWorkData> SaveWork(bool force)
    {
        ++saveCount;
        if (!work && engine->IsEmpty() && !force) return nullptr;
        std::optional<std::vector<std::uint8_t>> preview = engine->GetRes();
        if (!preview) return work;
        work = saves.Save(info, std::move(*preview), work, engine->GetCompleted()).work;
        return work;
    }

    // Opens a picture as the session does and steps until its numbers are baked
    // and the deferred recount has run.
    void Open(std::shared_ptr<Texture2D> picture, ImageOpenType openType = ImageOpenType::New)
    {
        engine->Init(info, openType, std::move(picture));
        Platform().Step();
        scene.cameraManager->Init(engine->GetWidth(), engine->GetHeight());
        ASSERT_TRUE(Platform().StepUntil([this] { return !engine->IsBakingNumbers(); }, 2000));
        Platform().StepFrames(2);
    }

    void Open(int width, int height, const std::vector<Color32>& texels, ImageOpenType openType = ImageOpenType::New)
    {
        Open(Fixture2D::Picture(width, height, texels), openType);
    }

    // The centre of a cell on the screen, in pixels (plus a fraction of the cell).
    Vector2 CellOnScreen(int x, int y, float fx = 0.5f, float fy = 0.5f) const
    {
        const Transform& quad = engine->GetGrayRenderer()->GetTransform();
        const float lx = (static_cast<float>(x) + fx) / static_cast<float>(engine->GetWidth()) * 2.0f - 1.0f;
        const float ly = (static_cast<float>(y) + fy) / static_cast<float>(engine->GetHeight()) * 2.0f - 1.0f;
        const Vector3 screen = scene.mainCamera->WorldToScreenPoint(quad.TransformPoint({lx, ly, 0.0f}));
        return {screen.x, screen.y};
    }

    void Tap(int x, int y, Color32 colour)
    {
        WorkbookModel::Instance()->GetCurrentColorModel().UpdateColor(colour.ToColor());
        engine->TryClickPixel(CellOnScreen(x, y));
    }

    Color32 Result(int x, int y) const
    {
        return engine->GetResMaterial()->mainTexture().texture->GetPixel32(x, y);
    }

    SpecBoostersModel& Boosters() { return WorkbookModel::Instance()->GetSpecBoostersModel(); }

    std::vector<std::string> HistoryLines() const
    {
        if (!work) return {};
        return Files::ReadAllLines(work->GetFullFileName() + ".his").value_or(std::vector<std::string>{});
    }

    ImageInfo info{"picture-1", "2D"};
    Scene2D scene;
    NumberColoring* engine = nullptr;
    SavedWorksList saves;
    std::shared_ptr<ISavedWorkData> work;
    int saveCount = 0;
};
