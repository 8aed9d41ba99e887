/*
 * Checks what a saved work does between being loaded and being handed to the colouring engine.
 * Most tests save a work through SavedWorksList, close its log, change or remove files on disk,
 * load the work by its id and call Apply with a fake engine that records what it receives. Apply
 * has to settle three sources against each other: steps stored inside the record, the log beside
 * it and the preview picture. The log must be closed before the test replaces or removes it. Cells
 * are counted from the bottom row, while the PNG pixels start at the top.
 */
#include "src/data/SavedWorkData.h"

#include "engine/render/Texture2D.h"
#include "src/data/History.h"
#include "src/data/IColoringEngine.h"
#include "src/data/SavedWorkData3D.h"
#include "src/data/SavedWorksList.h"
#include "src/data/Serializer.h"
#include "tests/src/data/DataFixture.h"
#include "tests/support/QuietLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using Serialization::Serializer;

namespace {
class SavedWorkDataTest : public DataFixture {};

// A record as older builds wrote them: steps inside, no log beside it.
class OldRecord : public SavedWorkData {
public:
    using SavedWorkData::SetStoredHistory;
};

HistoryStep Step(std::vector<ShortVector2> cells)
{
    HistoryStep step;
    for (ShortVector2 cell : cells) step.Add(cell);
    return step;
}

// The colouring engine as a saved work sees it: the picture, and what the work hands over.
class FakeEngine : public IColoringEngine {
public:
    // The 1 x 1 size is only a start: LoadImage gives the texture the size of the PNG, and that is
    // the size the preview and the cells are later held against.
    explicit FakeEngine(const std::vector<std::uint8_t>& picturePng) : m_picture(std::make_shared<Texture2D>(1, 1))
    {
        EXPECT_TRUE(m_picture->LoadImage(picturePng));
    }
    std::shared_ptr<Texture2D> GetFullTexture() const override { return m_picture; }
    // Keeps the arguments of the last call and counts the calls, so a test can tell one hand-over
    // from none. The log is held as a plain pointer that owns nothing, so the work has to outlive
    // its use here.
    void ApplyResTexture(std::shared_ptr<Texture2D> tex, bool isCompleted, History* log) override
    {
        ++applied;
        progress = std::move(tex);
        completed = isCompleted;
        history = log;
    }
    // Alphas of the handed progress, bottom row first.
    std::vector<std::uint8_t> ProgressAlphas() const
    {
        std::vector<std::uint8_t> alphas;
        // Without a progress texture the list stays empty, which differs from a blank picture:
        // that gives one zero for each cell.
        if (progress)
            for (const Color32 texel : progress->Texels()) alphas.push_back(texel.a);
        return alphas;
    }

    int applied = 0;
    std::shared_ptr<Texture2D> progress;
    bool completed = false;
    History* history = nullptr;

private:
    std::shared_ptr<Texture2D> m_picture;
};

// Holds one cell for each way a pixel can count. Coloured cells with alpha 255 or 200 become
// steps; white, fully clear and the blue one with alpha 100 do not. Three of the six cells are
// left.
std::vector<std::uint8_t> PreviewWithThreeColouredCells()
{
    // 3 x 2, top row first: white, red, half-transparent blue / green, clear, opaque blue.
    RgbaImage image{3, 2, {255, 255, 255, 255, 255, 0, 0, 255, 0, 0, 255, 100,
                           0, 255, 0, 200, 0, 0, 0, 0, 0, 0, 255, 255}};
    return EncodePng(image);
}
}  // namespace

TEST_F(SavedWorkDataTest, NewWorkHasAGuidFullViewAndNoFile)
{
    SavedWorkData work;
    // A GUID as text is 32 hex digits and 4 hyphens, the first hyphen after 8 digits. The ids also
    // name the files, and the checks below hold them to lower case.
    EXPECT_EQ(work.GetId().size(), 36u);
    EXPECT_EQ(work.GetId()[8], '-');
    EXPECT_TRUE(std::none_of(work.GetId().begin(), work.GetId().end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
    EXPECT_EQ(work.GetUvRect1(), (Rect{0, 0, 1, 1}));
    EXPECT_EQ(work.GetFilterId(), 0);
    EXPECT_TRUE(work.GetFileName().empty());
    EXPECT_NE(SavedWorkData().GetId(), work.GetId());
    // Passing no rectangle must still leave a usable view, the full one.
    work.SetUvRect(std::nullopt);
    EXPECT_EQ(work.GetUvRect1(), (Rect{0, 0, 1, 1}));
    EXPECT_EQ(work.ToString(), "SavedWorkData " + work.GetId());
}

// Follows one record through the move: steps inside it at first, then in the log after Apply, and
// out of the record for good after the next save.
TEST_F(SavedWorkDataTest, StepsStoredInAnOldRecordMoveToTheLog)
{
    SavedWorksList store;
    store.Init();
    OldRecord old;
    old.Init(ImageInfo("cat"), MakePng(2, 2), false);
    old.SetFile("cat");
    const std::vector<HistoryStep> steps = {Step({{0, 0}, {1, 0}}), Step({{1, 1}})};
    old.SetStoredHistory(steps);
    // Written directly and not through the store, so no log is created beside the record. The cast
    // passes it as the interface type that LoadById hands back, not as the local test class.
    ASSERT_TRUE(Serializer::SaveToFile(old.GetFullFileName(), static_cast<const ISavedWorkData&>(old)));

    std::shared_ptr<ISavedWorkData> opened = store.LoadById(old.GetId());
    // Loading alone moves nothing: the steps are still the record's own until Apply runs.
    ASSERT_TRUE(opened && opened->GetHistory());
    FakeEngine engine(MakePng(2, 2));
    opened->Apply(engine);
    EXPECT_EQ(engine.history, opened->GetHistory2());
    // GetHistory gives the steps held by the record and GetHistory2 the open log. After Apply the
    // first is empty and the second has them all, in the same order and grouping.
    EXPECT_FALSE(opened->GetHistory());
    EXPECT_EQ(opened->GetHistory2()->Steps, steps);
    EXPECT_EQ(ReadTextFile(old.GetFullFileName() + ".his"), "0:0;1:0;\n1:1;\n");
    // Apply has changed only the work in memory and the log. This save is what writes the record
    // without its steps.
    ASSERT_TRUE(store.Save(*opened->GetImageInfo(), opened->GetPreview(), opened, false).saved);
    opened->GetHistory2()->Close();

    // The record no longer carries the steps; opening it again reads them from the log.
    std::shared_ptr<ISavedWorkData> again = store.LoadById(old.GetId());
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->GetHistory());
    again->Apply(engine);
    // The count must not double: a second Apply finds the steps in the log and has nothing left to
    // move.
    EXPECT_EQ(again->GetHistory2()->Steps, steps);
    again->GetHistory2()->Close();
}

TEST_F(SavedWorkDataTest, RecordWithoutHistoryIsRebuiltFromItsPreview)
{
    SavedWorksList store;
    store.Init();
    ImageInfo picture("cat");
    const auto saved = store.Save(picture, PreviewWithThreeColouredCells(), nullptr, false).work;
    saved->GetHistory2()->Close();
    // With the log gone and no steps in the record, the preview is the only source left.
    std::filesystem::remove(saved->GetFullFileName() + ".his");

    const std::shared_ptr<ISavedWorkData> work = store.LoadById(saved->GetId());
    ASSERT_TRUE(work);
    FakeEngine engine(PreviewWithThreeColouredCells());
    work->Apply(engine);
    ASSERT_EQ(engine.applied, 1);
    ASSERT_TRUE(engine.progress);
    EXPECT_EQ(engine.progress->width(), 3);
    EXPECT_EQ(engine.progress->filterMode(), FilterMode::Point);
    EXPECT_FALSE(engine.completed);
    // Bottom row first: green (0,0) and blue (2,0), then red (1,1); white, clear and faint cells are not steps.
    ASSERT_TRUE(work->GetHistory2());
    EXPECT_EQ(engine.history, work->GetHistory2());
    std::vector<ShortVector2> cells;
    for (const HistoryStep& step : work->GetHistory2()->Steps) cells.push_back(step.Vectors.at(0));
    // The rebuilt steps are shuffled in memory, so they are sorted by row and then by column
    // before they are compared.
    std::sort(cells.begin(), cells.end(), [](ShortVector2 a, ShortVector2 b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });
    EXPECT_EQ(cells, (std::vector<ShortVector2>{{0, 0}, {2, 0}, {1, 1}}));
    EXPECT_EQ(ReadTextFile(work->GetFullFileName() + ".his"), "0:0;\n2:0;\n1:1;\n");   // pixel order on disk
    work->GetHistory2()->Close();
}

TEST_F(SavedWorkDataTest, AHistoryRebuiltFromThePreviewIsShuffledInMemoryOnly)
{
    // 48 coloured cells: the chance that a shuffle keeps them in pixel order is nil.
    SavedWorksList store;
    store.Init();
    // The preview is 8 x 6 cells, and each of them is expected as a step of its own.
    const std::vector<std::uint8_t> preview = MakePng(8, 6);
    const auto saved = store.Save(ImageInfo("cat"), preview, nullptr, false).work;
    saved->GetHistory2()->Close();
    std::filesystem::remove(saved->GetFullFileName() + ".his");

    const std::shared_ptr<ISavedWorkData> work = store.LoadById(saved->GetId());
    FakeEngine engine(preview);
    work->Apply(engine);
    std::vector<ShortVector2> inMemory, pixelOrder;
    for (const HistoryStep& step : engine.history->Steps) inMemory.push_back(step.Vectors.at(0));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) pixelOrder.push_back(ShortVector2(x, y));
    EXPECT_NE(inMemory, pixelOrder);
    // Together with the check above this means another order but the same cells, with none lost or
    // doubled.
    EXPECT_TRUE(std::is_permutation(inMemory.begin(), inMemory.end(), pixelOrder.begin(), pixelOrder.end()));
    engine.history->Close();
    History onDisk;
    // A second reader shows the order in the file, which must not depend on the shuffle that the
    // engine's copy went through.
    onDisk.Init(work->GetFullFileName() + ".his");
    onDisk.Close();
    std::vector<ShortVector2> logged;
    for (const HistoryStep& step : onDisk.Steps) logged.push_back(step.Vectors.at(0));
    EXPECT_EQ(logged, pixelOrder);
}

// The normal way to reopen a work: the log exists, so its step is taken as it stands and the
// preview, in which all four cells are coloured, adds no steps.
TEST_F(SavedWorkDataTest, OpenedWorkReadsItsLogAndKeepsAppending)
{
    SavedWorksList store;
    store.Init();
    const auto saved = store.Save(ImageInfo("cat"), MakePng(2, 2), nullptr, false).work;
    HistoryStep step;
    step.Add(ShortVector2(std::int16_t{1}, std::int16_t{0}));
    saved->GetHistory2()->AddStep(step);
    saved->GetHistory2()->Close();

    const std::shared_ptr<ISavedWorkData> work = store.LoadById(saved->GetId());
    ASSERT_TRUE(work);
    FakeEngine engine(MakePng(2, 2));
    work->Apply(engine);
    ASSERT_EQ(work->GetHistory2()->Steps.size(), 1u);
    EXPECT_EQ(work->GetHistory2()->Steps[0], step);
    work->GetHistory2()->Close();
}

TEST_F(SavedWorkDataTest, ThreeDWorkHasNoLogAndKeepsItsFlags)
{
    SavedWorksList store;
    store.Init();
    const auto outcome = store.Save3D(ImageInfo("duck"), MakePng(2, 2), nullptr, true, {}, {false, true, true});
    ASSERT_TRUE(outcome.saved);
    // Asking a 3D work for its history must do nothing: no log object and no file appear, since
    // its progress is the list of flags in the record.
    outcome.work->InitHistory();
    EXPECT_EQ(outcome.work->GetHistory2(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(outcome.work->GetFullFileName() + ".his"));
    // The cast succeeds only if the record brought back the derived type, though LoadById returns
    // the common interface.
    const auto loaded = std::dynamic_pointer_cast<SavedWorkData3D>(store.LoadById(outcome.work->GetId()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Progress, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(loaded->GetFileName(), "duck");
    EXPECT_EQ(loaded->ToString(), "SavedWorkData3D " + loaded->GetId());
}

namespace {
// MakePng (3, 2)'s colours with only the given cells painted (x, y from the
// bottom row, as the game counts), the rest cleared as a save stores them.
std::vector<std::uint8_t> PreviewPainted(const std::vector<ShortVector2>& painted)
{
    std::optional<RgbaImage> image = DecodePng(MakePng(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const bool isPainted = std::find(painted.begin(), painted.end(), ShortVector2(x, y)) != painted.end();
            // The row is flipped because the image starts at the top, and + 3 picks the alpha
            // byte. For cell (2, 0) that is 4 * (2 + 3 * 1) + 3 = 23, the last of the 24 bytes.
            if (!isPainted) image->rgba[static_cast<std::size_t>(4 * (x + 3 * (1 - y)) + 3)] = 0;
        }
    return EncodePng(*image);
}
}  // namespace

TEST_F(SavedWorkDataTest, AWorkKilledBeforeItsSaveIsBroughtUpToItsLog)
{
    // The log holds every step as it was painted; the record only what the last save saw.
    const struct { const char* name; std::vector<ShortVector2> saved; std::string log; std::vector<std::uint8_t> alphas;
                   bool completed; bool warned; } cases[] = {
        {"the last steps were not saved", {{0, 0}}, "0:0;\n1:0;2:0;\n", {255, 255, 255, 0, 0, 0}, false, true},
        {"the unsaved steps finished it", {{0, 0}, {1, 0}}, "0:0;\n1:0;\n2:0;0:1;1:1;2:1;\n", {255, 255, 255, 255, 255, 255}, true, true},
        {"everything was saved", {{0, 0}, {2, 1}}, "0:0;\n2:1;\n", {255, 0, 0, 0, 0, 255}, false, false},
        {"cells of no picture are passed over", {{0, 0}}, "0:0;\n3:0;-1:0;0:2;\n", {255, 0, 0, 0, 0, 0}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavedWorksList store;
        store.Init();
        const auto saved = store.Save(ImageInfo("cat"), PreviewPainted(c.saved), nullptr, false).work;
        saved->GetHistory2()->Close();
        // Replacing the log after the save gives the state left by an app that was killed: the log
        // is ahead of the preview.
        WriteTextFile(saved->GetFullFileName() + ".his", c.log);

        LogCapture log;
        const std::shared_ptr<ISavedWorkData> work = store.LoadById(saved->GetId());
        FakeEngine engine(MakePng(3, 2));
        work->Apply(engine);
        ASSERT_EQ(engine.applied, 1);
        EXPECT_EQ(engine.ProgressAlphas(), c.alphas);
        EXPECT_EQ(engine.completed, c.completed);
        // The message is due only when a cell really had to be added. Steps already in the
        // preview, or outside the picture, do not cause it.
        EXPECT_EQ(log.Contains("they are painted in from its history log"), c.warned);
        // The picture shows exactly the cells the replay will paint.
        const std::shared_ptr<Texture2D> picture = engine.GetFullTexture();
        for (const HistoryStep& step : engine.history->Steps)
            for (const ShortVector2 cell : step.Vectors) {
                // The steps may hold cells that lie outside the 3 x 2 picture, and those have no
                // pixel to compare.
                if (cell.X < 0 || cell.X >= 3 || cell.Y < 0 || cell.Y >= 2) continue;
                EXPECT_EQ(engine.progress->GetPixel32(cell.X, cell.Y), picture->GetPixel32(cell.X, cell.Y)) << cell.ToString();
            }
        engine.history->Close();
    }
}

TEST_F(SavedWorkDataTest, APreviewThatIsNotThePicturesSizeIsRefusedBeforeAnythingIsBuilt)
{
    const struct { const char* name; std::vector<std::uint8_t> preview; const char* why; } cases[] = {
        {"another size", MakePng(40, 30), "is 40 x 30 pixels for a picture of 3 x 2 cells"},
        {"no PNG", Bytes("not a picture at all"), "is not a PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavedWorksList store;
        store.Init();
        // The store takes the preview as it is. The refusal comes later, when the work is loaded
        // and applied to a picture whose size is known.
        const auto saved = store.Save(ImageInfo("cat"), c.preview, nullptr, false).work;
        saved->GetHistory2()->Close();
        // A log with one step: the work opens blank with that cell, and nothing is rebuilt from the preview.
        WriteTextFile(saved->GetFullFileName() + ".his", "1:0;\n");

        QuietLog log;
        const std::shared_ptr<ISavedWorkData> work = store.LoadById(saved->GetId());
        FakeEngine engine(MakePng(3, 2));
        work->Apply(engine);
        EXPECT_TRUE(log.Contains(c.why));
        ASSERT_EQ(engine.applied, 1);
        // The only opaque cell is (1, 0), second in the bottom row, so it comes from the log and
        // not from the refused preview.
        EXPECT_EQ(engine.ProgressAlphas(), (std::vector<std::uint8_t>{0, 255, 0, 0, 0, 0}));
        EXPECT_EQ(engine.history->Steps.size(), 1u);
        engine.history->Close();
        // The log must not grow: cells taken from a preview of the wrong size would show up here
        // as further lines.
        EXPECT_EQ(ReadTextFile(work->GetFullFileName() + ".his"), "1:0;\n");
    }
}

TEST_F(SavedWorkDataTest, APreviewLargerThanAnyPictureIsDroppedWhenTheRecordIsRead)
{
    // The header of a 2 x 2 PNG made to announce 16 384 x 4 096 pixels: its size is
    // refused from the header, long before 256 MB of pixels would be decoded.
    std::vector<std::uint8_t> huge = MakePng(2, 2);
    // The width is the four bytes from offset 16 and the height the four from offset 20. 0x40 in
    // byte 18 makes 0x4000 = 16384, and 0x10 in byte 22 makes 0x1000 = 4096. The low bytes held
    // the old size of 2 and are cleared.
    huge[18] = 0x40;   // width, big-endian
    huge[19] = 0;
    huge[22] = 0x10;   // height
    huge[23] = 0;
    ASSERT_EQ(ReadPngSize(huge)->width, 16384u);
    ASSERT_EQ(ReadPngSize(huge)->height, 4096u);
    SavedWorksList store;
    store.Init();
    const auto saved = store.Save(ImageInfo("cat"), huge, nullptr, false).work;
    saved->GetHistory2()->Close();

    QuietLog log;
    const std::shared_ptr<ISavedWorkData> work = store.LoadById(saved->GetId());
    ASSERT_TRUE(work);   // the work itself is kept: its log still holds its steps
    // Only the preview is dropped; the picture's id and the rest of the record are still read.
    EXPECT_TRUE(work->GetPreview().empty());
    EXPECT_EQ(work->GetImageInfo()->IdText(), "cat");
    EXPECT_TRUE(log.Contains("over the limit of 1048576 pixels"));
}
