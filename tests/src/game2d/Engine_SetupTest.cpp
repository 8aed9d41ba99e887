/*
 * Opens small pictures in the colouring engine and checks the palette, the remaining counts, the
 * result layer, the saved image and the highlight material against values worked out by hand.
 * Pictures are lists of texels with the bottom row first, so list order also decides the colours'
 * numbers. Most tests open a picture through the fixture and then read the engine. Those about
 * timing call Init themselves and step the frames: the content appears after the first and the
 * counts are raised in the second. Continued works add a call to ApplyResTexture, which must come
 * before their counts, saves and taps mean anything.
 */
#include "tests/src/game2d/Engine2DFixture.h"

#include "engine/core/Log.h"
#include "engine/io/PngCodec.h"

#include <gtest/gtest.h>

using namespace Fixture2D;

namespace {
// 3 x 2, bottom row first: white, red, green / blue, transparent white, red.
const std::vector<Color32> SmallPicture{White, Red, Green, Blue, Clear, Red};

// Keeps both kinds of event in the order they were raised, as Color32 so that comparisons are
// exact.
struct CountEvents {
    std::vector<std::pair<Color32, int>> left;
    std::vector<Color32> completed;
};

// The handlers hold a reference to the record, so it must stay alive while the engine can raise
// these events. Subscribing before a picture is opened also catches its first recount; subscribing
// afterwards leaves that out.
void Listen(NumberColoring& engine, CountEvents& events)
{
    engine.OnCountLeft.Subscribe([&events](Color c, int n) { events.left.emplace_back(c.ToColor32(), n); });
    engine.OnColorComplete.Subscribe([&events](Color c) { events.completed.push_back(c.ToColor32()); });
}
}  // namespace

using EngineSetup = Engine2DFixture;

// A colour's number is its place in the list plus one. Red comes first at texel 1, and its second
// cell, texel 5, raises its count to 2 without adding an entry.
TEST_F(EngineSetup, PaletteTakesColoursInTexelOrderWithoutWhiteOrTransparentWhite)
{
    Open(3, 2, SmallPicture);

    const std::vector<Color> colors = engine->GetColors();
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors[0].ToColor32(), Red);   // number 1: first in the bottom row
    EXPECT_EQ(colors[1].ToColor32(), Green);
    EXPECT_EQ(colors[2].ToColor32(), Blue);
    EXPECT_EQ(engine->GetColorCount(Red.ToColor()), 2);
    EXPECT_EQ(engine->GetColorCount(Green.ToColor()), 1);
    EXPECT_EQ(engine->GetColorCount(Blue.ToColor()), 1);
    // Red 2, green 1 and blue 1 make 4; the white and the transparent white texel are not counted.
    EXPECT_EQ(engine->GetTotalNumbers(), 4);

    // The result layer: white stays white, everything else is an unpainted cell.
    const std::vector<Color32> expected{White, Unpainted, Unpainted, Unpainted, Unpainted, Unpainted};
    EXPECT_EQ(engine->GetResMaterial()->mainTexture().texture->GetPixels32(), expected);
    EXPECT_EQ(engine->GetResMaterial()->mainTexture().texture->filterMode(), FilterMode::Point);
    // Transparent white is never painted, so it stays among the uncoloured texels.
    EXPECT_EQ(engine->GetColorsNumber(), 5);
}

// Alpha does not decide whether a colour gets a number: one texel here is half transparent and
// another wholly so, yet both are listed because their RGB is not white.
TEST_F(EngineSetup, TranslucentAndTransparentColoursOtherThanWhiteGetNumbers)
{
    const Color32 glass{0, 0, 255, 128}, ghost{10, 20, 30, 0};
    Open(4, 1, {glass, White, ghost, glass});
    const std::vector<Color> colors = engine->GetColors();
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[0].ToColor32(), glass);
    EXPECT_EQ(colors[1].ToColor32(), ghost);
    EXPECT_EQ(engine->GetColorCount(glass.ToColor()), 2);
}

TEST_F(EngineSetup, AllWhitePictureHasNoNumbersAndNothingToCount)
{
    CountEvents events;
    Listen(*engine, events);
    Open(2, 2, {White, White, White, White});
    EXPECT_TRUE(engine->GetColors().empty());
    EXPECT_EQ(engine->GetTotalNumbers(), 0);
    EXPECT_TRUE(events.left.empty());
    // The tile exists even without numbers, so an empty palette does not mean an empty tile list.
    EXPECT_TRUE(engine->GetNumberTiles().size() == 1);   // an empty tile, all clear
    EXPECT_EQ(engine->GetColorsNumber(), 0);
}

// Calls Init directly to see what each frame does. The last expected entry repeats red because the
// first colour is checked once more after all three have been reported.
TEST_F(EngineSetup, DeferredRecountReportsEveryColourThenChecksTheFirst)
{
    CountEvents events;
    Listen(*engine, events);
    engine->Init(info, ImageOpenType::New, Picture(3, 2, SmallPicture));
    EXPECT_FALSE(engine->GetContent()->IsActiveSelf());
    Platform().Step();
    EXPECT_TRUE(engine->GetContent()->IsActiveSelf());   // shown one frame after Init
    EXPECT_TRUE(events.left.empty());
    Platform().Step();
    const std::vector<std::pair<Color32, int>> expected{{Red, 2}, {Green, 1}, {Blue, 1}, {Red, 2}};
    EXPECT_EQ(events.left, expected);
    EXPECT_TRUE(events.completed.empty());
}

// The longer side keeps scale 1 and the other shrinks to the ratio of the sides: 40 x 20 gives y =
// 20 / 40 = 0.5.
TEST_F(EngineSetup, NonSquarePicturesTakeTheirAspectOnceTheNumbersAreBaked)
{
    const struct { int w, h; Vector3 scale; } cases[] = {{40, 20, {1, 0.5f, 1}}, {20, 40, {0.5f, 1, 1}}, {30, 30, {1, 1, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        // The cases share one engine, so the scale left by the case before is reset first.
        engine->GetTransform().SetLocalScale({1, 1, 1});
        Open(c.w, c.h, std::vector<Color32>(static_cast<std::size_t>(c.w * c.h), Red));
        const Vector3 scale = engine->GetTransform().GetLocalScale();
        EXPECT_FLOAT_EQ(scale.x, c.scale.x);
        EXPECT_FLOAT_EQ(scale.y, c.scale.y);
        EXPECT_FLOAT_EQ(scale.z, c.scale.z);
    }
}

TEST_F(EngineSetup, SavedPreviewDropsWrongMarksAndReopensThemAsUncoloured)
{
    Open(3, 2, SmallPicture);
    Tap(1, 0, Red);     // right
    Tap(2, 0, Blue);    // wrong: green cell
    // A wrong tap leaves the tapped colour at alpha 128, which tells it apart from a finished cell
    // at 255.
    ASSERT_EQ(Result(2, 0), (Color32{0, 0, 255, 128}));

    const std::optional<std::vector<std::uint8_t>> png = engine->GetRes();
    ASSERT_TRUE(png);
    const std::optional<RgbaImage> decoded = DecodePng(*png);
    ASSERT_TRUE(decoded);
    auto texel = [&](int x, int y) {
        // The row is flipped as 1 - y for a height of 2. Texel (1, 0) is therefore at 4 * (1 + 3 *
        // 1) = byte 16, in the second stored row.
        const std::size_t at = static_cast<std::size_t>(4 * (x + 3 * (1 - y)));   // files keep the top row first
        return Color32{decoded->rgba[at], decoded->rgba[at + 1], decoded->rgba[at + 2], decoded->rgba[at + 3]};
    };
    EXPECT_EQ(texel(1, 0), Red);
    EXPECT_EQ(texel(2, 0), (Color32{0, 0, 255, 0}));   // colour kept, alpha gone
    EXPECT_EQ(texel(0, 0), White);
    EXPECT_EQ(texel(1, 1), Unpainted);
}

// A continued work: no save may run before its progress is applied, or the
// blank layer would overwrite the stored one.
TEST_F(EngineSetup, ContinuedWorkHoldsSavesAndTapsUntilItsProgressIsApplied)
{
    CountEvents events;
    Listen(*engine, events);
    engine->Init(info, ImageOpenType::Continued, Picture(3, 2, SmallPicture));
    EXPECT_TRUE(engine->IsAwaitingSavedWork());
    // While the progress is awaited GetRes returns no image at all, rather than a blank one.
    EXPECT_FALSE(engine->GetRes());
    EXPECT_EQ(SaveWork(true), nullptr);   // the session's save writes nothing
    EXPECT_TRUE(Files::ListFiles(AppPathsConfig::SavesPath()).empty());
    Platform().Step();
    scene.cameraManager->Init(3, 2);
    Tap(1, 1, Red);
    EXPECT_EQ(Result(1, 1), Unpainted);

    // The stored progress: red painted at (1, 0), completed false.
    auto progress = Picture(3, 2, {White, Red, Unpainted, Unpainted, Unpainted, Unpainted});
    // Applied after one frame, in time for the recount of the second; a later call would miss it.
    engine->ApplyResTexture(progress, false, nullptr);
    EXPECT_FALSE(engine->IsAwaitingSavedWork());
    EXPECT_TRUE(engine->GetRes());
    Platform().Step();   // two frames after Init: the recount includes the progress
    // Red had 2 cells and one is already painted, so 1 is left, and the total falls from 4 to 3.
    EXPECT_EQ(engine->GetColorCount(Red.ToColor()), 1);
    EXPECT_EQ(engine->GetTotalNumbers(), 3);
    ASSERT_FALSE(events.left.empty());
    EXPECT_EQ(events.left.front(), (std::pair<Color32, int>{Red, 1}));

    Tap(2, 1, Red);
    EXPECT_EQ(Result(2, 1), Red);
    EXPECT_EQ(engine->GetColorCount(Red.ToColor()), 0);
}

// The progress is refused as a whole: the completed flag passed with it is dropped too. Waiting
// still ends, so the picture can be coloured and saved from blank.
TEST_F(EngineSetup, ProgressOfAnotherSizeIsRefusedAndTheWorkOpensBlank)
{
    LogCapture log;
    engine->Init(info, ImageOpenType::Continued, Picture(3, 2, SmallPicture));
    engine->ApplyResTexture(Picture(1, 1, {Red}), true, nullptr);
    EXPECT_TRUE(log.Contains("colouring: the saved progress of \"picture-1\" is 1 x 1 texels for a picture of 3 x 2 cells"));
    EXPECT_FALSE(engine->GetCompleted());
    EXPECT_FALSE(engine->IsAwaitingSavedWork());
    EXPECT_EQ(engine->GetResMaterial()->mainTexture().texture->width(), 3);
    Platform().StepFrames(2);
    EXPECT_EQ(engine->GetTotalNumbers(), 4);
}

TEST_F(EngineSetup, CheckColorOfAColourNotInThePictureRaisesNothing)
{
    Open(3, 2, SmallPicture);
    // Listening starts after Open, so the counts raised while opening are not in the record.
    CountEvents events;
    Listen(*engine, events);
    LogCapture log;
    EXPECT_FALSE(engine->CheckColorLeft(Color::yellow, true));
    EXPECT_TRUE(events.left.empty());
    EXPECT_TRUE(events.completed.empty());
    EXPECT_EQ(engine->GetTotalNumbers(), 4);
}

TEST_F(EngineSetup, HighlightColourGoesToTheHighlightGrid)
{
    Open(3, 2, SmallPicture);
    LogCapture log;
    engine->SetColor(Color::red);
    EXPECT_TRUE(log.Contains("set highlight color: RGBA(1.000, 0.000, 0.000, 1.000)"));
    const std::shared_ptr<Material> highlight = engine->GetHighlightedGridRenderer()->sharedMaterial();
    EXPECT_EQ(highlight->GetColor("_CurrentColor"), Color::red);
    EXPECT_EQ(highlight->GetTexture("_ImageTex"), engine->GetFullTexture());
    // The grid texture repeats once per cell, 3 times across and 2 up, on both the highlight and
    // the plain grid.
    EXPECT_EQ(highlight->mainTextureScale(), (Vector2{3, 2}));
    EXPECT_EQ(engine->GetGridRenderer()->sharedMaterial()->mainTextureScale(), (Vector2{3, 2}));
}
