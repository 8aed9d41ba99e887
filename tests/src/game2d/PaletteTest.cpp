#include "tests/src/game2d/SessionFixture.h"

#include "engine/core/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "src/game2d/ColorPointer.h"
#include "src/game2d/NewWorkbookTemplate.h"
#include "src/game2d/SpecBoostersModel.h"
#include "src/game2d/WorkbookModel.h"
#include "src/ui/kit/PositScrollRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
class Palette : public SessionFixture {
protected:
    // A picture of n colours, one cell each but the first, which has two.
    void AddColours(const std::string& name, int n)
    {
        std::vector<Color32> texels;
        for (int i = 0; i < n; ++i)
            texels.push_back({static_cast<std::uint8_t>(10 + 12 * i), static_cast<std::uint8_t>(200 - 9 * i), 90, 255});
        texels.push_back(texels.front());
        AddPicture(name, static_cast<int>(texels.size()), 1, texels);
    }

    float LayoutHeight() { return Panel().GetComponent<LayoutElement>()->GetPreferredHeight(); }
    int PageOf(const ColorImage* swatch)
    {
        const std::vector<ColorsPage*> pages = Panel().GetColorsPages();
        for (std::size_t p = 0; p < pages.size(); ++p)
            for (ColorImage* candidate : pages[p]->GetColorImages())
                if (candidate == swatch) return static_cast<int>(p);
        return -1;
    }
    GameObject* Badge() { return Panel().GetRestColorPanel(); }
    Animator* LabelAnimator() { return Panel().GetRestLabel()->GetComponent<Animator>(); }
};
}  // namespace

TEST(PaletteRows, RowWidthFollowsThePanelsShape)
{
    const struct {
        float width, height;
        int rowWidth;
    } cases[] = {
        {600.0f, 1000.0f, 5},    // narrower than 5/8 of its height
        {1250.0f, 1000.0f, 11},  // at least 1.25 times as wide as high
        {1000.0f, 1000.0f, 9},   // square: k = 8
        {1080.0f, 1152.0f, 8},   // the game's palette on a 9:16 phone
        {1080.0f, 0.0f, 11},     // a flat panel is no division by zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorsPanel::RowWidthFor(c.width, c.height), c.rowWidth) << c.width << " x " << c.height;
}

TEST_F(Palette, SevenColoursMakeOnePageOfOneRow)
{
    AddColours("seven", 7);
    StartToLibrary();
    Open("seven");
    ASSERT_EQ(Panel().GetRowWidth(), 8);
    const float s = Panel().GetColorSize();
    EXPECT_FLOAT_EQ(s, 1080.0f / 8.0f);
    ASSERT_EQ(Panel().GetColorsPages().size(), 1u);
    EXPECT_EQ(Panel().GetColorsPages()[0]->GetColorImages().size(), 7u);
    EXPECT_FLOAT_EQ(LayoutHeight(), s + NewWorkbookTemplate::PointsUnits);
    // The tools page in front: one dot more than colour pages, opening on the first colour page.
    EXPECT_EQ(Panel().GetPoints().size(), 2u);
    EXPECT_FLOAT_EQ(Panel().GetPositScrollRect()->GetContent()->GetAnchoredPosition().x, -1080.0f);
    EXPECT_EQ(Panel().GetColorPointer()->GetColorImage(), Swatch(1));
    EXPECT_EQ(WorkbookModel::Instance()->GetCurrentColorModel().GetColor(), Engine().GetColors()[0]);
    EXPECT_EQ(Panel().GetRestLabel()->GetText(), "2");
}

TEST_F(Palette, OneColourMoreThanTwoRowsStartsASecondPage)
{
    AddColours("seventeen", 17);
    StartToLibrary();
    Open("seventeen");
    ASSERT_EQ(Panel().GetRowWidth(), 8);
    const std::vector<ColorsPage*> pages = Panel().GetColorsPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->GetColorImages().size(), 16u);
    ASSERT_EQ(pages[1]->GetColorImages().size(), 1u);
    const ColorImage* last = pages[1]->GetColorImages()[0];
    EXPECT_EQ(last->GetColorIndex(), 17);   // numbers go on across pages
    EXPECT_EQ(last->GetTransform().GetParent()->GetName(), "FirstRow");
    EXPECT_FLOAT_EQ(LayoutHeight(), 2.0f * Panel().GetColorSize() + NewWorkbookTemplate::PointsUnits);
    EXPECT_EQ(Panel().GetPoints().size(), 3u);
    EXPECT_EQ(Swatch(9)->GetTransform().GetParent()->GetName(), "SecondRow");
}

TEST_F(Palette, FinishingAColourGreysItsSwatchShowsZeroAndHidesTheBadge)
{
    AddColours("seven", 7);
    StartToLibrary();
    Open("seven");
    TapSwatch(3);   // one cell: the third cell of the row
    EXPECT_EQ(Panel().GetRestLabel()->GetText(), "1");
    TapCell(2, 0);
    ColorImage* finished = Swatch(3);
    EXPECT_TRUE(finished->IsDisabled());
    EXPECT_FALSE(finished->GetImage()->GetComponent<Button>()->IsInteractable());
    EXPECT_FALSE(finished->GetTitle()->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(finished->GetMark()->IsActiveSelf());
    EXPECT_FLOAT_EQ(finished->GetImage()->GetColor().a, 0.5f);
    EXPECT_EQ(Panel().GetRestLabel()->GetText(), "0");
    EXPECT_EQ(Badge()->GetComponent<Animator>()->CurrentStateName(), ColorsPanel::BadgeHideState);

    // The finished swatch takes no more taps; the others stay as they were.
    TapSwatch(3);
    EXPECT_EQ(Panel().GetColorPointer()->GetColorImage(), finished);
    EXPECT_FALSE(Swatch(2)->IsDisabled());
    TapSwatch(2);
    EXPECT_EQ(Panel().GetColorPointer()->GetColorImage(), Swatch(2));
    EXPECT_TRUE(Badge()->IsActiveSelf());
}

TEST_F(Palette, OnlyTheFinishedNumberLosesItsSwatchWhenNumbersShareAColour)
{
    // A palette whose first and third numbers share a colour, as a voxel
    // model's may: finishing the third number disables that swatch alone.
    AddColours("seven", 7);
    StartToLibrary();
    ASSERT_TRUE(SceneManager::LoadScene(Scenes::Workbook2D));
    Step();
    Window().GetGameObject().SetActive(true);
    const Color red{0.8f, 0.1f, 0.1f, 1.0f}, blue{0.1f, 0.2f, 0.8f, 1.0f};
    Panel().Init({red, blue, red});
    Panel().OnColorClickedHandler(Swatch(3));
    Panel().OnColorCompleteHandler(red);
    EXPECT_TRUE(Swatch(3)->IsDisabled());
    EXPECT_FALSE(Swatch(1)->IsDisabled());
    EXPECT_FALSE(Swatch(2)->IsDisabled());
    // The other number of that colour finishes later.
    Panel().OnColorClickedHandler(Swatch(2));
    Panel().OnColorCompleteHandler(red);
    EXPECT_TRUE(Swatch(1)->IsDisabled());
    EXPECT_FALSE(Swatch(2)->IsDisabled());
}

TEST_F(Palette, TheToolsPageIsMarkedSeenAndColourPagesDisarmTheTools)
{
    AddColours("seven", 7);
    StartToLibrary();
    AppData::SetSpecPageOpened(false);
    Open("seven");
    SpecBoostersModel& boosters = WorkbookModel::Instance()->GetSpecBoostersModel();
    const std::vector<Image*> dots = Panel().GetPoints();
    EXPECT_FLOAT_EQ(dots[1]->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(dots[0]->GetColor().a, 0.7f);
    EXPECT_FALSE(AppData::GetSpecPageOpened());

    Panel().GetPositScrollRect()->SetIndex(0);
    Step();
    EXPECT_TRUE(AppData::GetSpecPageOpened());
    EXPECT_FLOAT_EQ(dots[0]->GetColor().a, 1.0f);
    boosters.ChangeLassoMode(false);
    Step(3);
    EXPECT_TRUE(boosters.GetLassoMode());   // the tools page keeps it armed

    Panel().GetPositScrollRect()->SetIndex(1);
    Step();
    EXPECT_FALSE(boosters.GetLassoMode());
    EXPECT_FALSE(boosters.GetBombMode());
}

TEST_F(Palette, TheBadgeFollowsTheSelectedColourAndReplaysOnlyOnANewNumber)
{
    // Numbers 2 and 3 have one cell each; number 1 has two.
    AddColours("seven", 7);
    StartToLibrary();
    Open("seven");
    TapSwatch(2);
    EXPECT_EQ(Panel().GetRestLabel()->GetText(), "1");
    EXPECT_EQ(Panel().GetRestColorIndicator()->GetColor(), Swatch(2)->GetColor());
    Step(15);   // the label's pulse is over
    ASSERT_GE(LabelAnimator()->NormalizedTime(), 1.0f);
    TapSwatch(3);   // the same number of cells left: the label stays and does not pulse
    EXPECT_EQ(Panel().GetRestLabel()->GetText(), "1");
    EXPECT_GE(LabelAnimator()->NormalizedTime(), 1.0f);
    TapSwatch(1);
    EXPECT_EQ(Panel().GetRestLabel()->GetText(), "2");
    EXPECT_LT(LabelAnimator()->NormalizedTime(), 1.0f);
}

TEST_F(Palette, CountsOfOtherColoursLeaveTheBadgeAlone)
{
    // A bomb recounts every colour; the badge keeps speaking for the selected one.
    AddPicture("stripes", {"RRRRRRRR", "GGGGGGGG", "RRRRRRRR", "GGGGGGGG", "RRRRRRRR", "GGGGGGGG", "RRRRRRRR", "BBBBBBBB"});
    StartToLibrary();
    Open("stripes");
    // Blue, the bottom row, is number 1 and selected: 8 cells.
    ASSERT_EQ(Panel().GetRestLabel()->GetText(), "8");
    WorkbookModel::Instance()->GetSpecBoostersModel().ChangeBombMode(true);
    TapCell(3, 5);   // a green cell far from the blue row
    EXPECT_EQ(Panel().GetRestLabel()->GetText(), "8");
    EXPECT_TRUE(Badge()->IsActiveSelf());
    EXPECT_NE(Badge()->GetComponent<Animator>()->CurrentStateName(), ColorsPanel::BadgeHideState);
}
