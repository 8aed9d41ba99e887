/*
 * Drives the tools page of the palette by touch in a running session: arming the lasso and the
 * bomb, and switching the highlight. Taps are checked in the booster model or the stored setting
 * and also in what the screen shows, since marker, icon and grid have to follow that state. A
 * second group needs no running game and checks the drawn icons, where a getter has to give back
 * one lasting sprite under its own name, whether or not the icons were drawn ahead.
 */
#include "tests/src/game2d/SessionFixture.h"

#include "engine/audio/SilentAudioBackend.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "src/game2d/SpecBoostersModel.h"
#include "src/game2d/WorkbookArt.h"
#include "src/game2d/WorkbookModel.h"
#include "src/ui/kit/PositScrollRect.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// "field": a 6 x 3 picture, green with a 2 x 2 red block and a row of blue.
//   y 2:  G G G G G G
//   y 1:  R R G G G G
//   y 0:  R R B B B B
class Tools : public SessionFixture {
protected:
    // The picture is entered before the start, so the catalogue the game loads knows it, and the
    // session is open before the palette is turned to the tools.
    void SetUp() override
    {
        SessionFixture::SetUp();
        AddPicture("field", {"GGGGGG", "RRGGGG", "RRBBBB"});
        StartToLibrary();
        Open("field");
        ShowToolsPage();
    }

    void ShowToolsPage()
    {
        // Page 0 holds the tools. The frame after it lets the page take its place before a tap
        // aims at a pill.
        Panel().GetPositScrollRect()->SetIndex(0);
        Step();
    }

    // The name has to be that of a child of Tools, as the result of the search is dereferenced at
    // once.
    Transform& Pill(const std::string& name) { return *Panel().GetTransform().Find("Scroll/Pages/ToolsPage/Tools/" + name); }
    void TapPill(const std::string& name) { Tap(Centre(dynamic_cast<RectTransform&>(Pill(name)))); }
    // Reads the marker on the pill and not the model, so a test can catch the two disagreeing. A
    // pill without a marker counts as not armed.
    bool Armed(const std::string& name)
    {
        Transform* marker = Pill(name).Find("Armed");
        return marker && marker->GetGameObject().IsActiveSelf();
    }
    SpecBoostersModel& Boosters() { return WorkbookModel::Instance()->GetSpecBoostersModel(); }
    GameObject& Grid() { return Engine().GetHighlightedGridRenderer()->GetGameObject(); }
    Image& BulbIcon() { return *Pill("Bulb").Find("Icon")->GetGameObject().GetComponent<Image>(); }
};
}  // namespace

TEST_F(Tools, ArmingTheLassoWhileTheBombIsArmedMovesTheMarker)
{
    EXPECT_FALSE(Armed("Bomb"));
    EXPECT_FALSE(Armed("Lasso"));
    TapPill("Bomb");
    EXPECT_TRUE(Boosters().GetBombMode());
    EXPECT_TRUE(Armed("Bomb"));
    TapPill("Lasso");
    EXPECT_TRUE(Boosters().GetLassoMode());
    // One tool at a time: arming the lasso has to clear the bomb in the model as well as on its
    // pill.
    EXPECT_FALSE(Boosters().GetBombMode());
    EXPECT_TRUE(Armed("Lasso"));
    EXPECT_FALSE(Armed("Bomb"));
    TapPill("Lasso");   // a second tap disarms it
    EXPECT_FALSE(Armed("Lasso"));
}

TEST_F(Tools, TheLassoStaysArmedAfterAFill)
{
    TapPill("Lasso");
    TapCell(0, 0);   // the red block
    // Numbers follow texel order from the bottom row, so index 0 is red and index 1 is blue. One
    // tap takes the red count from 4 to 0.
    EXPECT_EQ(Engine().GetColorCount(Engine().GetColors()[0]), 0);
    EXPECT_TRUE(Armed("Lasso"));
    // Neither the pill nor a swatch is tapped in between, so the one arming has to serve a second
    // colour.
    TapCell(2, 0);   // the blue row
    EXPECT_EQ(Engine().GetColorCount(Engine().GetColors()[1]), 0);
    EXPECT_TRUE(Armed("Lasso"));
}

TEST_F(Tools, SwipingToAColourPageHidesBothMarkers)
{
    TapPill("Bomb");
    ASSERT_TRUE(Armed("Bomb"));
    // A swipe to the left over the palette brings the colour page in.
    const Vector2 from = Centre(dynamic_cast<RectTransform&>(Pill("Lasso")));
    Platform().Touch(0, TouchPhase::Began, from);
    Step();
    // Ten moves of 25 pixels, one a frame, carry the finger 250 pixels to the left, less than half
    // of the 540 pixel screen.
    for (int i = 1; i <= 10; ++i) {
        Platform().Touch(0, TouchPhase::Moved, {from.x - 25.0f * static_cast<float>(i), from.y});
        Step();
    }
    Platform().Touch(0, TouchPhase::Ended, {from.x - 250.0f, from.y});
    ASSERT_TRUE(StepUntil([this] { return !Panel().GetPositScrollRect()->Moving(); }, 60));
    Step(2);
    // The content has to settle on the next page and not stay where the finger let go.
    EXPECT_FLOAT_EQ(Panel().GetPositScrollRect()->GetContent()->GetAnchoredPosition().x, -1080.0f);
    EXPECT_FALSE(Boosters().GetBombMode());
    EXPECT_FALSE(Armed("Bomb"));
    // The swipe began on the lasso pill, and that touch must not count as a tap on it.
    EXPECT_FALSE(Armed("Lasso"));
}

TEST_F(Tools, TheBulbFlipsTheStoredHighlightAndTheGrid)
{
    ASSERT_TRUE(AppData::GetBulbMode());   // on from the first launch
    EXPECT_TRUE(Grid().IsActiveSelf());
    // Sprites are compared by identity, which works because a getter returns the same one on each
    // call.
    EXPECT_EQ(BulbIcon().GetSprite(), WorkbookArt::BulbOnIcon());
    TapPill("Bulb");
    EXPECT_FALSE(AppData::GetBulbMode());
    EXPECT_FALSE(Grid().IsActiveSelf());
    EXPECT_EQ(BulbIcon().GetSprite(), WorkbookArt::BulbOffIcon());
    // Stored at once: a new launch reads it back.
    SettingsStore::ResetShared();
    EXPECT_FALSE(AppData::GetBulbMode());
    TapPill("Bulb");
    EXPECT_TRUE(AppData::GetBulbMode());
    EXPECT_TRUE(Grid().IsActiveSelf());
    EXPECT_EQ(BulbIcon().GetSprite(), WorkbookArt::BulbOnIcon());
}

TEST_F(Tools, TheToolButtonsMakeNoSoundOfTheirOwn)
{
    for (const char* tool : {"Lasso", "Bomb", "Bulb"}) {
        SCOPED_TRACE(tool);
        // Cleared in each round, so a sound found afterwards belongs to this tap.
        Audio::Silent()->ClearRecords();
        TapPill(tool);
        EXPECT_TRUE(Audio::Silent()->RecordsOf(AudioAction::OneShot).empty());
    }
    // The taps did reach the buttons.
    EXPECT_TRUE(Armed("Bomb"));
    // The bomb took the marker over from the lasso, and the bulb went from on to off. Taps that
    // missed the pills would also be silent, but they would fail here.
    EXPECT_FALSE(AppData::GetBulbMode());
}

namespace {
// Pairs a getter with the name its sprite must carry. Both art tests walk this table, so a new
// icon is covered once it has a row here.
const std::pair<std::shared_ptr<Sprite> (*)(), const char*> AllArt[] = {
    {WorkbookArt::ShadowAbove, "shadow above"}, {WorkbookArt::ShadowBelow, "shadow below"},
    {WorkbookArt::BackIcon, "back icon"},       {WorkbookArt::ReplayIcon, "replay icon"},
    {WorkbookArt::SingleBrushIcon, "single brush icon"}, {WorkbookArt::StrokeBrushIcon, "stroke brush icon"},
    {WorkbookArt::LassoIcon, "lasso icon"},     {WorkbookArt::BombIcon, "bomb icon"},
    {WorkbookArt::BulbOnIcon, "bulb on icon"},  {WorkbookArt::BulbOffIcon, "bulb off icon"},
    {WorkbookArt::CheckIcon, "check icon"},     {WorkbookArt::CloseIcon, "close icon"},
    {WorkbookArt::ShareIcon, "share icon"},     {WorkbookArt::DoneBadge, "done badge"},
};
}  // namespace

TEST(WorkbookArtTest, EachPictureAnswersItselfAndTheSameEveryTime)
{
    for (const auto& [get, name] : AllArt) {
        const std::shared_ptr<Sprite> sprite = get();
        ASSERT_TRUE(sprite) << name;
        // The name catches a getter that hands out the picture of another icon.
        EXPECT_EQ(sprite->name, name);
        EXPECT_EQ(get(), sprite) << name;
        ASSERT_TRUE(sprite->GetTexture()) << name;
        EXPECT_GT(sprite->GetTexture()->width(), 1) << name;
    }
}

// Each test runs in a process of its own: here nothing was asked for before.
TEST(WorkbookArtTest, PicturesDrawnAheadAreTheOnesAskedForAfterwards)
{
    // No sprite is asked for until both calls are made, so the checks below see what drawing ahead
    // leaves behind, and a repeated call must not spoil it.
    WorkbookArt::DrawAhead();
    WorkbookArt::DrawAhead();   // once is enough
    for (const auto& [get, name] : AllArt) {
        const std::shared_ptr<Sprite> sprite = get();
        ASSERT_TRUE(sprite) << name;
        EXPECT_EQ(sprite->name, name);
        EXPECT_EQ(get(), sprite) << name;
    }
}
