#include "src/data/SavedWorkData.h"

#include "engine/render/Texture2D.h"
#include "src/data/History.h"
#include "src/data/SavedWorkData3D.h"
#include "src/data/SavedWorksList.h"
#include "src/data/Serializer.h"
#include "tests/src/data/DataFixture.h"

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
    EXPECT_EQ(work.GetId().size(), 36u);
    EXPECT_EQ(work.GetId()[8], '-');
    EXPECT_TRUE(std::none_of(work.GetId().begin(), work.GetId().end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
    EXPECT_EQ(work.GetUvRect1(), (Rect{0, 0, 1, 1}));
    EXPECT_EQ(work.GetFilterId(), 0);
    EXPECT_TRUE(work.GetFileName().empty());
    EXPECT_NE(SavedWorkData().GetId(), work.GetId());
    work.SetUvRect(std::nullopt);
    EXPECT_EQ(work.GetUvRect1(), (Rect{0, 0, 1, 1}));
    EXPECT_EQ(work.ToString(), "SavedWorkData " + work.GetId());
}

TEST_F(SavedWorkDataTest, StepsStoredInAnOldRecordMoveToTheLog)
{
    SavedWorksList store;
    store.Init();
    OldRecord old;
    old.Init(ImageInfo("cat"), MakePng(2, 2), false);
    old.SetFile("cat");
    const std::vector<HistoryStep> steps = {Step({{0, 0}, {1, 0}}), Step({{1, 1}})};
    old.SetStoredHistory(steps);
    ASSERT_TRUE(Serializer::SaveToFile(old.GetFullFileName(), static_cast<const ISavedWorkData&>(old)));

    std::shared_ptr<ISavedWorkData> opened = store.LoadById(old.GetId());
    ASSERT_TRUE(opened && opened->GetHistory());
    dynamic_cast<SavedWorkData&>(*opened).PrepareApply();
    EXPECT_FALSE(opened->GetHistory());
    EXPECT_EQ(opened->GetHistory2()->Steps, steps);
    EXPECT_EQ(ReadTextFile(old.GetFullFileName() + ".his"), "0:0;1:0;\n1:1;\n");
    ASSERT_TRUE(store.Save(*opened->GetImageInfo(), opened->GetPreview(), opened, false).saved);
    opened->GetHistory2()->Close();

    // The record no longer carries the steps; opening it again reads them from the log.
    std::shared_ptr<ISavedWorkData> again = store.LoadById(old.GetId());
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->GetHistory());
    dynamic_cast<SavedWorkData&>(*again).PrepareApply();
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
    std::filesystem::remove(saved->GetFullFileName() + ".his");

    const std::shared_ptr<ISavedWorkData> loaded = store.LoadById(saved->GetId());
    auto* work = dynamic_cast<SavedWorkData*>(loaded.get());
    ASSERT_TRUE(work);
    const std::shared_ptr<Texture2D> progress = work->PrepareApply();
    EXPECT_EQ(progress->width(), 3);
    EXPECT_EQ(progress->filterMode(), FilterMode::Point);
    // Bottom row first: green (0,0) and blue (2,0), then red (1,1); white, clear and faint cells are not steps.
    ASSERT_TRUE(work->GetHistory2());
    std::vector<ShortVector2> cells;
    for (const HistoryStep& step : work->GetHistory2()->Steps) cells.push_back(step.Vectors.at(0));
    std::sort(cells.begin(), cells.end(), [](ShortVector2 a, ShortVector2 b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });
    EXPECT_EQ(cells, (std::vector<ShortVector2>{{0, 0}, {2, 0}, {1, 1}}));
    EXPECT_EQ(ReadTextFile(work->GetFullFileName() + ".his"), "0:0;\n2:0;\n1:1;\n");   // pixel order on disk
    work->GetHistory2()->Close();
}

TEST_F(SavedWorkDataTest, OpenedWorkReadsItsLogAndKeepsAppending)
{
    SavedWorksList store;
    store.Init();
    const auto saved = store.Save(ImageInfo("cat"), MakePng(2, 2), nullptr, false).work;
    HistoryStep step;
    step.Add(ShortVector2(std::int16_t{1}, std::int16_t{0}));
    saved->GetHistory2()->AddStep(step);
    saved->GetHistory2()->Close();

    const std::shared_ptr<ISavedWorkData> loaded = store.LoadById(saved->GetId());
    auto* work = dynamic_cast<SavedWorkData*>(loaded.get());
    ASSERT_TRUE(work);
    work->PrepareApply();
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
    outcome.work->InitHistory();
    EXPECT_EQ(outcome.work->GetHistory2(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(outcome.work->GetFullFileName() + ".his"));
    const auto loaded = std::dynamic_pointer_cast<SavedWorkData3D>(store.LoadById(outcome.work->GetId()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Progress, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(loaded->GetFileName(), "duck");
    EXPECT_EQ(loaded->ToString(), "SavedWorkData3D " + loaded->GetId());
}
