/*
 * Renders finished works through a real offscreen GL context and compares the pixels of the
 * exported JPEG with the colours of the cells. FinishedWork builds a work in memory, Export hands
 * it to the game's exporter and waits for the callback, Decode turns the bytes back into a
 * texture, and Near compares with room for JPEG loss. The context is made before the game starts
 * and released before the game is taken down. Where no context can be made, the tests are skipped.
 */
#include "tests/src/game2d/SessionFixture.h"

#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "src/core/navigation/AppRoot.h"
#include "src/data/SavedWorkData.h"
#include "src/photo/FilterManager.h"
#include "src/photo/FreeImageSaver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {
// The exported picture of a finished 10 x 10 work whose every cell has a
// colour of its own, drawn through the offscreen GL context.
class ExportPixels : public SessionFixture {
protected:
    // Ten cells across an export of 800 pixels make 80 pixels a cell, the number behind the sample
    // positions below.
    static constexpr int Cells = 10;

    void SetUp() override
    {
        SessionFixture::SetUp();
        SdlPlatformOptions options;
        options.widthPixels = 540;
        options.heightPixels = 960;
        options.headless = true;
        m_gl = std::make_unique<SdlPlatform>(options);
        // A skip in SetUp returns here and leaves out the test body, but TearDown still runs, so
        // it has to cope with a game that was not started.
        if (!m_gl->IsReady()) GTEST_SKIP() << "no GLES 3 context can be made here";
        std::vector<Color32> texels;
        for (int y = 0; y < Cells; ++y)
            for (int x = 0; x < Cells; ++x) texels.push_back(CellColour(x, y));
        AddPicture("cells", Cells, Cells, texels);
        StartToLibrary();
    }

    void TearDown() override
    {
        m_gl.reset();
        SessionFixture::TearDown();
    }

    // Red grows with x and green with y, from 20 to 20 + 23 x 9 = 227, which still fits a byte.
    // Neighbours differ by 23, more than the tolerance of Near, so a picture shifted by a cell is
    // noticed.
    static Color32 CellColour(int x, int y)
    {
        return {static_cast<std::uint8_t>(20 + 23 * x), static_cast<std::uint8_t>(20 + 23 * y), 140, 255};
    }

    // A finished work of the picture: its progress has every cell in colour.
    std::shared_ptr<SavedWorkData> FinishedWork(const std::string& picture = "cells")
    {
        Texture2D progress(Cells, Cells);
        std::vector<Color32> texels;
        for (int y = 0; y < Cells; ++y)
            for (int x = 0; x < Cells; ++x) texels.push_back(CellColour(x, y));
        EXPECT_TRUE(progress.SetPixels32(texels));
        auto work = std::make_shared<SavedWorkData>();
        ImageInfo info = Picture("cells");
        // Another name gives a work whose picture was not added, while its progress stays
        // complete.
        if (picture != "cells") {
            info = ImageInfo("gallery_2D_" + picture, "gallery_2D");
            info.SetUrl("pictures/" + picture + ".png");
        }
        work->Init(info, progress.EncodeToPNG(), true);
        return work;
    }

    // Exports the work and steps until the JPEG arrives; none when no answer came.
    std::optional<std::vector<std::uint8_t>> Export(std::shared_ptr<ISavedWorkData> work, bool antialiasing = false)
    {
        std::optional<std::vector<std::uint8_t>> answer;
        AppRoot::Exporter()->GetFilteredImage(
            std::move(work), [&answer](std::vector<std::uint8_t> jpeg) { answer = std::move(jpeg); }, antialiasing);
        // An empty JPEG counts as an answer, since that is how a failed export reports. Only
        // silence up to the limit leaves the optional without a value.
        StepUntil([&answer] { return answer.has_value(); }, 60);
        return answer;
    }

    static std::shared_ptr<Texture2D> Decode(const std::vector<std::uint8_t>& jpeg)
    {
        // The 1 x 1 size is a placeholder; loading replaces it with the size of the decoded
        // picture.
        auto picture = std::make_shared<Texture2D>(1, 1);
        EXPECT_TRUE(picture->LoadImage(jpeg));
        return picture;
    }

    // JPEG is lossy, so the channels are compared with a tolerance and alpha is ignored. The bytes
    // are promoted to int before the subtraction, so a negative difference does not wrap.
    static bool Near(Color32 a, Color32 b, int tolerance = 12)
    {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }

    std::unique_ptr<SdlPlatform> m_gl;
};

// Covers the plain export: size, format, cell positions and what the exporter holds afterwards.
TEST_F(ExportPixels, AWorkWithoutAFilterExportsItsCellsAt800SquareAndFreesItsTextures)
{
    ASSERT_NE(AppRoot::Exporter(), nullptr);
    const std::optional<std::vector<std::uint8_t>> jpeg = Export(FinishedWork());
    ASSERT_TRUE(jpeg.has_value());
    ASSERT_FALSE(jpeg->empty());
    EXPECT_EQ((*jpeg)[0], 0xFF);   // a JPEG, whatever file it is written to
    EXPECT_EQ((*jpeg)[1], 0xD8);
    const std::shared_ptr<Texture2D> picture = Decode(*jpeg);
    ASSERT_EQ(picture->width(), 800);
    ASSERT_EQ(picture->height(), 800);
    // Samples the middle of a cell, for example x 4 at pixel 360, away from borders where colours
    // blend. The corners have different colours, so a mirrored or turned picture would fail.
    for (const auto& [x, y] : {std::pair{0, 0}, {9, 0}, {0, 9}, {4, 6}, {9, 9}})
        EXPECT_TRUE(Near(picture->GetPixel32(x * 80 + 40, y * 80 + 40), CellColour(x, y))) << x << "," << y;
    EXPECT_EQ(FreeImageSaver::LastTargetSamples(), 1);

    // Nothing of the export stays behind in the renderer's materials.
    const FreeImageSaver* saver = AppRoot::Exporter();
    EXPECT_TRUE(saver->GetImageMaterial()->GetTexture("_ResTex").IsEmpty());
    EXPECT_TRUE(saver->GetImageMaterial()->mainTexture().IsEmpty());
    EXPECT_TRUE(saver->GetFilterMaterial()->mainTexture().IsEmpty());
}

// Half the width of ten cells leaves cells 0 to 4 in view, so cell 4 is sampled at 4 x 160 + 80 =
// 720.
TEST_F(ExportPixels, AQuarterViewExportsTheBottomLeftQuarterEnlarged)
{
    std::shared_ptr<SavedWorkData> work = FinishedWork();
    work->SetUvRect(SerializableRect::FromRect(Rect{0.0f, 0.0f, 0.5f, 0.5f}));
    const std::optional<std::vector<std::uint8_t>> jpeg = Export(work);
    ASSERT_TRUE(jpeg.has_value());
    const std::shared_ptr<Texture2D> picture = Decode(*jpeg);
    ASSERT_EQ(picture->width(), 800);
    // Five cells across: 160 pixels each.
    for (const auto& [x, y] : {std::pair{0, 0}, {4, 0}, {0, 4}, {4, 4}, {2, 3}})
        EXPECT_TRUE(Near(picture->GetPixel32(x * 160 + 80, y * 160 + 80), CellColour(x, y))) << x << "," << y;
}

TEST_F(ExportPixels, AFilterOverATenCellWorkRepeatsEveryEightyPixels)
{
    // A tile whose left half darkens and whose right half lets the cell through.
    auto tile = std::make_shared<Texture2D>(8, 8);
    std::vector<Color32> texels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) texels.push_back(x < 4 ? Color32{0, 0, 0, 255} : Color32{0, 0, 0, 0});
    ASSERT_TRUE(tile->SetPixels32(texels));
    // Point sampling keeps the edge between the opaque and the clear half sharp when 8 texels are
    // stretched over 80 pixels.
    tile->SetFilterMode(FilterMode::Point);
    tile->Apply();
    tile->name = "test_tile";
    FilterManager* filters = AppRoot::Filters();
    ASSERT_NE(filters, nullptr);
    // With two entries, id 1 is the tile: the second entry is offered last, which is again
    // position 1.
    filters->m_filters = {nullptr, tile};   // the order: none, the tile
    std::shared_ptr<SavedWorkData> work = FinishedWork();
    work->SetFilterId(1);

    const std::optional<std::vector<std::uint8_t>> jpeg = Export(work);
    ASSERT_TRUE(jpeg.has_value());
    const std::shared_ptr<Texture2D> picture = Decode(*jpeg);
    ASSERT_EQ(picture->width(), 800);
    for (int cell = 0; cell < Cells; ++cell) {
        const int y = 5 * 80 + 40;
        // Four dark texels cover the first 40 pixels of a cell, so 20 is the middle of the dark
        // half and 60 the middle of the clear one. The row is 440, the middle of cell row 5.
        EXPECT_TRUE(Near(picture->GetPixel32(cell * 80 + 20, y), {0, 0, 0, 255})) << cell;
        EXPECT_TRUE(Near(picture->GetPixel32(cell * 80 + 60, y), CellColour(cell, 5))) << cell;
    }
}

TEST_F(ExportPixels, AThreeDimensionalRenderIsMultisampledAndATwoDimensionalOneIsNot)
{
    auto cells = std::make_shared<Texture2D>(2, 2);
    ASSERT_TRUE(cells->SetPixels32(std::vector<Color32>(4, {200, 60, 60, 255})));
    cells->Apply();
    for (const bool antialiasing : {true, false}) {
        std::vector<std::uint8_t> jpeg;
        // This overload takes the textures directly and answers before it returns, so the bytes
        // are checked without stepping.
        AppRoot::Exporter()->GetFilteredImage(cells, cells, nullptr, Rect{0, 0, 1, 1}, 800,
                                              [&jpeg](std::vector<std::uint8_t> bytes) { jpeg = std::move(bytes); },
                                              antialiasing);
        EXPECT_EQ(FreeImageSaver::LastTargetSamples(), antialiasing ? 8 : 1);
        ASSERT_FALSE(jpeg.empty());
        EXPECT_EQ(Decode(jpeg)->width(), 800);
    }
}

// The callback still comes, with no bytes, so a caller waiting for it is not left hanging.
TEST_F(ExportPixels, APictureThatCannotBeFetchedRendersNothing)
{
    LogCapture log;
    const std::optional<std::vector<std::uint8_t>> jpeg = Export(FinishedWork("gone"));
    ASSERT_TRUE(jpeg.has_value());
    EXPECT_TRUE(jpeg->empty());
    EXPECT_TRUE(log.Contains("nothing is exported"));
}
}  // namespace
