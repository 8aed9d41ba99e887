#include "tests/engine/gl/GlTest.h"

#include "engine/io/Folders.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "src/core/AppData.h"
#include "src/game2d/NumberColoring.h"
#include "src/game2d/NumberColoringHelper.h"
#include "src/game2d/WorkbookModel.h"
#include "tests/src/game2d/Engine2DFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace Fixture2D;

// The engine's layers drawn through the GL backend with the game's shaders: a
// 2 x 2 picture filling the 64 x 64 screen, 32 pixels a cell.
class EngineGlPixels : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        if (IsSkipped()) return;
        WritePackageImages(m_package.Path());
        Folders::SetPackagePath(m_package.Path().string());
        AppData::SetBulbMode(false);
        WorkbookModel::Init();
        OrthoCamera(1.0f, Color::black)->GetGameObject().SetTag("MainCamera");
        GameObject* object = GameObject::Create("NumberColoring");
        engine = object->AddComponent<NumberColoring>();
        engine->InitObject();
        engine->CreateHighLightedGrid();
    }

    void TearDown() override
    {
        GlTest::TearDown();
        Folders::ResetToDefaults();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) m_platform->Step();
    }

    // A screen pixel inside a cell, from the cell's bottom-left.
    Color32 Pixel(const std::shared_ptr<Texture2D>& screen, int cellX, int cellY, int dx, int dy)
    {
        return screen->GetPixel32(cellX * 32 + dx, cellY * 32 + dy);
    }

    TempDir m_package;
    NumberColoring* engine = nullptr;
};

TEST_F(EngineGlPixels, PaintedNumberedAndWronglyMarkedCellsLookTheirPart)
{
    // Red, green / red, blue: green is number 2, blue number 3.
    engine->Init(ImageInfo("gl"), ImageOpenType::New, Picture(2, 2, {Red, Green, Red, Blue}));
    Frames(12);   // baked, and the recount has run
    ASSERT_FALSE(engine->IsBakingNumbers());
    engine->SetPixelColor({0.5f, 0.5f}, Color::red);    // right
    engine->SetPixelColor({1.5f, 1.5f}, Color::red);    // wrong: the cell is blue
    const auto screen = DrawAndReadScreen();

    // A painted cell is its colour, numbers and all covered.
    EXPECT_TRUE(Near(Pixel(screen, 0, 0, 16, 16), Red));
    EXPECT_TRUE(Near(Pixel(screen, 0, 0, 4, 28), Red));

    // An unpainted numbered cell: its digit (the box 18..32 x 15..35 of 50
    // texels is 11.5..20.5 x 9.6..22.4 pixels) over the grey picture.
    const int greenGrey = static_cast<int>((0.55f + 0.45f * 0.587f) * 255.0f + 0.5f);
    const Color32 grey{static_cast<std::uint8_t>(greenGrey), static_cast<std::uint8_t>(greenGrey), static_cast<std::uint8_t>(greenGrey), 255};
    EXPECT_TRUE(Near(Pixel(screen, 1, 0, 16, 16), DigitColour(2, false)));
    EXPECT_TRUE(Near(Pixel(screen, 1, 0, 4, 28), grey));

    // A wrong mark: red at half over the grey of blue.
    const float blueGrey = (0.55f + 0.45f * 0.114f) * 255.0f;
    const float a = 128.0f / 255.0f;
    const auto mix = [&](float top) { return static_cast<std::uint8_t>(top * a + blueGrey * (1.0f - a) + 0.5f); };
    EXPECT_TRUE(Near(Pixel(screen, 1, 1, 4, 28), Color32{mix(255), mix(0), mix(0), 255}, 3));
    // ... through which the number still shows, tinted.
    const Color32 three = DigitColour(3, false);
    const auto over = [&](std::uint8_t under, float top) { return static_cast<std::uint8_t>(top * a + under * (1.0f - a) + 0.5f); };
    EXPECT_TRUE(Near(Pixel(screen, 1, 1, 16, 16), Color32{over(three.r, 255), over(three.g, 0), over(three.b, 0), 255}, 3));
}

TEST_F(EngineGlPixels, HighlightMarksOnlyTheCellsOfTheSelectedColour)
{
    AppData::SetBulbMode(true);
    engine->Init(ImageInfo("gl"), ImageOpenType::New, Picture(2, 2, {Red, Green, Red, Blue}));
    Frames(12);
    const auto before = DrawAndReadScreen();
    engine->SetColor(Red.ToColor());
    const auto after = DrawAndReadScreen();
    EXPECT_FALSE(Near(Pixel(after, 0, 0, 4, 28), Pixel(before, 0, 0, 4, 28), 4));   // red cells change
    EXPECT_FALSE(Near(Pixel(after, 0, 1, 4, 28), Pixel(before, 0, 1, 4, 28), 4));
    EXPECT_TRUE(Near(Pixel(after, 1, 0, 4, 28), Pixel(before, 1, 0, 4, 28), 0));    // the others do not
    EXPECT_TRUE(Near(Pixel(after, 1, 1, 4, 28), Pixel(before, 1, 1, 4, 28), 0));
}

// The stand-ins the library draws unseen make the driver ready only while
// they are drawn as the layers are: the same shader, and each texture
// sampled the same way (format, filter, wrap, mipmaps) as once a picture opened.
TEST_F(EngineGlPixels, LayerStandInsDrawWithTheLayersShadersAndSampling)
{
    AppData::SetBulbMode(true);   // the highlight grid shows too
    engine->Init(ImageInfo("gl"), ImageOpenType::New, Picture(2, 2, {Red, Green, Red, Blue}));
    const auto sampling = [](const Material& material) {
        std::string text = material.shader() ? material.shader()->name() : "no shader";
        for (const char* property : {"_MainTex", "_ResTex", "_ImageTex"}) {
            const std::shared_ptr<Texture2D> texture = material.GetTexture(property).texture;
            text += std::string(" ") + property + ":";
            if (texture)
                text += std::to_string(static_cast<int>(texture->format())) + "/" + std::to_string(static_cast<int>(texture->filterMode())) +
                        "/" + std::to_string(static_cast<int>(texture->wrapMode())) + "/" + std::to_string(texture->HasMipmaps());
        }
        return text;
    };
    std::vector<std::string> layers, standIns;
    for (const char* name : {"grid", "gray_texture", "highlighted_grid", "res_texture"}) {
        GameObject* layer = GameObject::Find(name);
        ASSERT_NE(layer, nullptr) << name;
        layers.push_back(sampling(*layer->GetComponent<MeshRenderer>()->sharedMaterial()));
    }
    for (GameObject* standIn : NumberColoringHelper::CreateLayerStandIns()) {
        EXPECT_FALSE(standIn->IsActiveSelf());   // never drawn with pixels
        standIns.push_back(sampling(*standIn->GetComponent<MeshRenderer>()->sharedMaterial()));
        Object::Destroy(standIn);
    }
    EXPECT_EQ(standIns, layers);
}
