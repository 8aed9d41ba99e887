#include "tests/src/game2d/Engine2DFixture.h"

#include "engine/core/Log.h"
#include "engine/device/RecordingVibration.h"
#include "engine/io/PngCodec.h"
#include "src/core/AppData.h"

#include <gtest/gtest.h>

using namespace Fixture2D;

namespace {
const std::vector<Color32> SmallPicture{White, Red, Green, Blue, Clear, Red};

// Everything the engine reports, in order.
struct Report {
    std::vector<std::string> lines;
    void Listen(NumberColoring& engine)
    {
        engine.OnCountLeft.Subscribe([this](Color c, int n) { lines.push_back("left " + Name(c) + " " + std::to_string(n)); });
        engine.OnColorComplete.Subscribe([this](Color c) { lines.push_back("done " + Name(c)); });
        engine.OnPaintedPixel.Subscribe([this](Color c) { lines.push_back("painted " + Name(c)); });
        engine.OnComplete.Subscribe([this] { lines.push_back("complete"); });
    }
    static std::string Name(Color c)
    {
        const Color32 b = c.ToColor32();
        return std::to_string(b.r) + "," + std::to_string(b.g) + "," + std::to_string(b.b) + "," + std::to_string(b.a);
    }
};
}  // namespace

class EnginePaint : public Engine2DFixture {
protected:
    void SetUp() override
    {
        Engine2DFixture::SetUp();
        AppData::SetVibroRightEnabled(true);
        AppData::SetVibroWrongEnabled(true);
    }
    int Pulses() { return Devices().vibration.Pulses(); }
};

TEST_F(EnginePaint, RightTapPaintsTheCellOpaqueAndLowersItsCount)
{
    Open(3, 2, SmallPicture);
    Report report;
    report.Listen(*engine);
    Tap(1, 0, Red);
    EXPECT_EQ(Result(1, 0), Red);
    EXPECT_EQ(engine->GetColorCount(Red.ToColor()), 1);
    EXPECT_EQ(engine->GetTotalNumbers(), 3);
    EXPECT_EQ(report.lines, (std::vector<std::string>{"left 255,0,0,255 1", "painted 255,0,0,255"}));
    EXPECT_EQ(Pulses(), 1);
    EXPECT_FALSE(engine->IsEmpty());

    // Painted cells and the background take no more taps.
    report.lines.clear();
    Tap(1, 0, Red);
    Tap(0, 0, Red);
    EXPECT_TRUE(report.lines.empty());
    EXPECT_EQ(Result(0, 0), White);
    EXPECT_EQ(Pulses(), 1);
}

TEST_F(EnginePaint, WrongTapLeavesAHalfTransparentMarkOnceForEachColour)
{
    Open(3, 2, SmallPicture);
    Report report;
    report.Listen(*engine);
    Tap(2, 0, Red);   // the cell is green
    EXPECT_EQ(Result(2, 0), (Color32{255, 0, 0, 128}));
    EXPECT_EQ(Pulses(), 1);
    Tap(2, 0, Red);   // the same mark again: nothing, no second error
    EXPECT_EQ(Pulses(), 1);
    Tap(2, 0, Blue);  // another colour replaces the mark
    EXPECT_EQ(Result(2, 0), (Color32{0, 0, 255, 128}));
    EXPECT_EQ(Pulses(), 2);
    EXPECT_TRUE(report.lines.empty());   // counts and events are untouched
    EXPECT_EQ(engine->GetColorCount(Green.ToColor()), 1);
    EXPECT_TRUE(engine->IsEmpty());
    EXPECT_EQ(saveCount, 0);

    Tap(2, 0, Green);  // a right paint covers the mark
    EXPECT_EQ(Result(2, 0), Green);
    EXPECT_EQ(engine->GetColorCount(Green.ToColor()), 0);
}

TEST_F(EnginePaint, BrushMarksAWrongCellOnlyNearItsMiddle)
{
    const struct { const char* name; Color32 colour; Vector2 at; Color32 result; } cases[] = {
        {"wrong at the edge", Red, {2.1f, 0.5f}, Unpainted},
        {"wrong just inside the middle", Red, {2.25f, 0.75f}, {255, 0, 0, 128}},
        {"wrong in the middle", Red, {2.5f, 0.5f}, {255, 0, 0, 128}},
        {"right at the edge", Green, {2.05f, 0.95f}, Green},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkbookModel::Init();
        WorkbookModel::Instance()->GetColorizationModeModel().SetCurrentSpaceType(ColorizationModeModel::BrushType::Plural);
        Open(3, 2, SmallPicture);
        engine->SetPixelColor(c.at, c.colour.ToColor());
        EXPECT_EQ(Result(2, 0), c.result);
    }
}

TEST_F(EnginePaint, TranslucentColourIsPaintedOpaqueAndCanBeFinished)
{
    const Color32 glass{0, 0, 255, 128};
    Open(2, 1, {glass, glass});
    Report report;
    report.Listen(*engine);
    Tap(0, 0, glass);
    EXPECT_EQ(Result(0, 0), (Color32{0, 0, 255, 255}));
    Tap(0, 0, glass);   // painted: no second paint
    Tap(1, 0, glass);
    EXPECT_EQ(engine->GetTotalNumbers(), 0);
    EXPECT_TRUE(engine->GetCompleted());
    EXPECT_EQ(report.lines, (std::vector<std::string>{"left 0,0,255,128 1", "painted 0,0,255,128", "left 0,0,255,128 0",
                                                      "done 0,0,255,128", "painted 0,0,255,128", "complete"}));
    // Nothing is left uncoloured, also for the recount.
    Platform().StepFrames(2);
    EXPECT_EQ(engine->GetColorsNumber(), 0);
}

TEST_F(EnginePaint, LastCellCompletesThePictureOnce)
{
    Open(3, 2, SmallPicture);
    Report report;
    Tap(1, 0, Red);
    Tap(2, 1, Red);
    Tap(2, 0, Green);
    report.Listen(*engine);
    Tap(0, 1, Blue);
    EXPECT_EQ(report.lines, (std::vector<std::string>{"left 0,0,255,255 0", "done 0,0,255,255", "painted 0,0,255,255", "complete"}));
    EXPECT_TRUE(engine->GetCompleted());
    report.lines.clear();
    Tap(0, 1, Blue);
    EXPECT_TRUE(report.lines.empty());
}

// Two colours one step apart in red share a key when the key is worked out
// in floats; the lasso must still keep to the tapped colour.
TEST_F(EnginePaint, LassoFillsTheConnectedCellsOfExactlyTheTappedColour)
{
    const Color32 a{1, 0, 255, 255}, b{2, 0, 255, 255};
    Open(5, 1, {a, a, b, a, a});
    Boosters().ChangeLassoMode(false);
    Report report;
    report.Listen(*engine);
    Tap(0, 0, Red);   // a tool paints the right colour whatever is selected
    EXPECT_EQ(Result(0, 0), a);
    EXPECT_EQ(Result(1, 0), a);
    EXPECT_EQ(Result(2, 0), Unpainted);
    EXPECT_EQ(Result(3, 0), Unpainted);
    EXPECT_EQ(engine->GetColorCount(a.ToColor()), 2);
    EXPECT_EQ(engine->GetColorCount(b.ToColor()), 1);
    EXPECT_EQ(engine->GetTotalNumbers(), 3);
    EXPECT_TRUE(Boosters().GetLassoMode());   // armed for the next tap
    EXPECT_EQ(report.lines, (std::vector<std::string>{"left 1,0,255,255 2", "painted 1,0,255,255"}));

    // A tap on a painted cell does nothing; on the other side of b it fills again.
    Tap(1, 0, Red);
    EXPECT_EQ(engine->GetTotalNumbers(), 3);
    Tap(4, 0, Red);
    EXPECT_EQ(Result(3, 0), a);
    EXPECT_EQ(engine->GetColorCount(a.ToColor()), 0);
    EXPECT_EQ(Result(2, 0), Unpainted);
}

TEST_F(EnginePaint, LassoPaintsOverWrongMarksButStopsAtPaintedCells)
{
    Open(3, 3, std::vector<Color32>(9, Red));
    Tap(0, 0, Blue);   // a wrong mark
    Tap(2, 0, Red);    // painted
    Tap(2, 1, Red);
    Tap(2, 2, Red);
    Boosters().ChangeLassoMode(false);
    Report report;
    report.Listen(*engine);
    Tap(1, 1, Green);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(Result(x, y), Red) << x << ", " << y;
    EXPECT_EQ(engine->GetTotalNumbers(), 0);
    EXPECT_EQ(report.lines.back(), "complete");
    // The fill's step: the six unpainted cells, the tapped one first.
    ASSERT_GE(HistoryLines().size(), 2u);
    EXPECT_EQ(HistoryLines().back(), "1:1;0:1;1:0;1:2;0:2;0:0;");
}

TEST_F(EnginePaint, BombInACornerPaintsTheStampInsideThePicture)
{
    std::vector<Color32> texels;
    for (int i = 0; i < 25; ++i) texels.push_back(i % 2 ? Red : Blue);
    texels[12] = White;
    Open(5, 5, texels);
    Boosters().ChangeBombMode(false);
    Tap(0, 0, Green);
    // The stamp reaches three cells out, with its corners cut off.
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool stamped = x <= 3 && y <= 3 && x + y <= 4;
            const Color32 picture = texels[static_cast<std::size_t>(x + 5 * y)];
            EXPECT_EQ(Result(x, y), stamped ? picture : (picture == White ? White : Unpainted)) << x << ", " << y;
        }
    }
    // Every count is the cells left.
    int redLeft = 0, blueLeft = 0;
    for (int i = 0; i < 25; ++i) {
        const bool unpainted = Result(i % 5, i / 5) == Unpainted;
        redLeft += unpainted && texels[static_cast<std::size_t>(i)] == Red;
        blueLeft += unpainted && texels[static_cast<std::size_t>(i)] == Blue;
    }
    EXPECT_EQ(engine->GetColorCount(Red.ToColor()), redLeft);
    EXPECT_EQ(engine->GetColorCount(Blue.ToColor()), blueLeft);
    EXPECT_EQ(engine->GetTotalNumbers(), redLeft + blueLeft);
    EXPECT_TRUE(Boosters().GetBombMode());
}

TEST_F(EnginePaint, HistoryLinesOfATapALassoAndABomb)
{
    Open(3, 3, std::vector<Color32>(9, Red));
    Tap(0, 0, Red);
    EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"0:0;"}));

    Boosters().ChangeLassoMode(false);
    Tap(2, 0, Green);
    Boosters().ChangeLassoMode(false);
    Boosters().ChangeBombMode(false);
    Tap(2, 2, Green);   // after the lasso every cell is painted: nothing happens
    const std::vector<std::string> expected{
        "0:0;",
        "2:0;",                                           // the lasso's tapped cell, on its own
        "2:0;1:0;2:1;1:1;2:2;1:2;0:1;0:2;",             // then the fill, wave by wave
    };
    EXPECT_EQ(HistoryLines(), expected);
    EXPECT_TRUE(engine->GetCompleted());
}

TEST_F(EnginePaint, BombHistoryListsTheStampColumnByColumn)
{
    Open(3, 3, std::vector<Color32>(9, Red));
    Boosters().ChangeBombMode(false);
    Tap(1, 1, Blue);
    EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"1:1;", "0:0;0:1;0:2;1:0;1:1;1:2;2:0;2:1;2:2;"}));
    EXPECT_TRUE(engine->GetCompleted());
}

TEST_F(EnginePaint, FirstRightPaintCreatesTheSaveBeforeTheCellIsWritten)
{
    Open(3, 2, SmallPicture);
    Tap(2, 0, Red);   // wrong: no save
    EXPECT_EQ(saveCount, 0);
    Tap(1, 0, Red);
    ASSERT_EQ(saveCount, 1);
    ASSERT_TRUE(work);
    // The record holds the layer as it was before the cell.
    const std::shared_ptr<ISavedWorkData> stored = saves.LoadById(work->GetId());
    ASSERT_TRUE(stored);
    const std::optional<RgbaImage> preview = DecodePng(stored->GetPreview());
    ASSERT_TRUE(preview);
    const std::size_t at = static_cast<std::size_t>(4 * (1 + 3 * 1));   // (1, 0): the lower row is the file's second
    EXPECT_EQ(preview->rgba[at + 3], 0);
    EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"1:0;"}));

    Tap(2, 1, Red);
    EXPECT_EQ(saveCount, 1);   // the second paint adds a line only
    EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"1:0;", "2:1;"}));
}

TEST_F(EnginePaint, WithoutASaveTheStepsStayInMemory)
{
    engine->SetSaveWorkHandler(nullptr);
    Open(3, 2, SmallPicture);
    LogCapture log;
    Tap(1, 0, Red);
    Tap(2, 1, Red);
    EXPECT_EQ(log.Count("its steps are kept in memory only"), 1);
    ASSERT_NE(engine->GetHistory(), nullptr);
    EXPECT_EQ(engine->GetHistory()->Steps.size(), 2u);
    EXPECT_FALSE(engine->IsEmpty());
}

TEST_F(EnginePaint, TapsOffThePictureChangeNothing)
{
    Open(3, 2, SmallPicture);
    Report report;
    report.Listen(*engine);
    WorkbookModel::Instance()->GetCurrentColorModel().UpdateColor(Color::red);
    engine->TryClickPixel({2, 2});                 // the screen's corner, below the picture
    engine->SetPixelColor({-0.5f, 0.5f}, Color::red);
    engine->SetPixelColor({3.0f, 0.5f}, Color::red);
    engine->SetPixelColor({1.5f, 2.0f}, Color::red);
    EXPECT_TRUE(report.lines.empty());
    EXPECT_EQ(engine->GetTotalNumbers(), 4);
}
