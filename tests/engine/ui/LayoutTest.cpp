/*
 * Checks where row, column and grid layout groups put their children, how a size fitter follows
 * its content, and how several layout elements on one object resolve to a single size. The
 * placement tests build a parent under the rig's root, attach a layout component, add children and
 * then run layout, either at once through LayoutRebuilder or by stepping a frame. Expected
 * positions are compared only after that pass, because it is what writes them. The helpers turn
 * pivot-relative transforms into left, top, width and height, so expected numbers can be added up
 * from padding, sizes and spacing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestRig.h"

namespace {
constexpr float Tolerance = 1e-3f;

// A child's rectangle measured from its parent's top-left corner, y down:
// the numbers a layout is designed in.
struct Placed {
    float left, top, width, height;
};

// The local position is the child's pivot seen from the parent's pivot, and each rectangle is
// measured from its own pivot. Adding the child's edge to its position and taking the difference
// from the parent's edge cancels both pivots, so the result does not depend on them. The vertical
// difference starts from the parent's yMax because y grows upward in the transforms. Rotation and
// scale are not considered, and the child must have a RectTransform parent.
Placed PlacedIn(const RectTransform& child)
{
    const Rect parent = child.GetParentRectTransform()->GetRect();
    const Rect own = child.GetRect();
    const Vector3 at = child.GetLocalPosition();
    return {at.x + own.xMin() - parent.xMin(), parent.yMax() - (at.y + own.yMax()), own.width, own.height};
}

void ExpectPlaced(const RectTransform& child, Placed expected)
{
    // The checks below are shared by every caller, so the trace adds the child's name to show
    // which rectangle failed.
    SCOPED_TRACE(child.GetName());
    const Placed actual = PlacedIn(child);
    EXPECT_NEAR(actual.left, expected.left, Tolerance);
    EXPECT_NEAR(actual.top, expected.top, Tolerance);
    EXPECT_NEAR(actual.width, expected.width, Tolerance);
    EXPECT_NEAR(actual.height, expected.height, Tolerance);
}

// Sets the three layout sizes on one axis only: widths when horizontal is true, heights otherwise.
// The other axis stays unset, so the group alone decides it. The LayoutElement stays on the
// object, where tests can fetch it later to change a size or make the layout ignore the child.
RectTransform* Child(RectTransform& parent, const std::string& name, float minSize, float preferred, float flexible,
                     bool horizontal)
{
    RectTransform* rect = RectTransform::Create(name, &parent);
    auto* element = rect->GetGameObject().AddComponent<LayoutElement>();
    if (horizontal) {
        element->SetMinWidth(minSize);
        element->SetPreferredWidth(preferred);
        element->SetFlexibleWidth(flexible);
    } else {
        element->SetMinHeight(minSize);
        element->SetPreferredHeight(preferred);
        element->SetFlexibleHeight(flexible);
    }
    return rect;
}
}  // namespace

TEST(LayoutGroup, ColumnStacksChildrenByPreferredHeightInsideThePadding)
{
    UiRig rig;
    RectTransform* column = MakeRect(rig.Root(), "column", {300, 500});
    auto* group = column->GetGameObject().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: the children end up 10 from the left and 20 from the
    // top.
    group->SetPadding({10, 10, 20, 20});
    group->SetSpacing(5);
    // The content needs 400 of the 500 units. With force-expand on, the spare 100 would be shared
    // out and the children would no longer have their preferred heights.
    group->SetChildForceExpandHeight(false);
    RectTransform* a = Child(*column, "a", 0, 100, 0, false);
    RectTransform* b = Child(*column, "b", 0, 200, 0, false);
    RectTransform* c = Child(*column, "c", 0, 50, 0, false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*column);
    // No width was given to the children, so the group stretches them to 300 - 10 - 10 = 280. Each
    // top is the previous top plus height plus spacing: 20 + 100 + 5 = 125, then 125 + 200 + 5 =
    // 330.
    ExpectPlaced(*a, {10, 20, 280, 100});
    ExpectPlaced(*b, {10, 125, 280, 200});
    ExpectPlaced(*c, {10, 330, 280, 50});
    // The group reports what its content needs, 400, and not the 500 it currently has.
    EXPECT_NEAR(LayoutUtility::GetPreferredHeight(*column), 20 + 100 + 5 + 200 + 5 + 50 + 20, Tolerance);
}

TEST(LayoutGroup, RowSharesSpaceByMinimumPreferredAndFlexibleSizes)
{
    const struct {
        const char* name;
        float width;
        // Sizes grow in three stages: minimum, then towards preferred, then flexible shares of
        // what is left. With width 400 and preferred 100 + 100, the surplus of 200 splits by
        // weights 1 and 3 into 50 and 150, giving 150 and 250. Width 150 lies halfway between the
        // minimum total of 100 and the preferred total of 200, so both children get 75. At width
        // 80 both keep their minimum of 50 and overflow the row by 20. Alignment only shows when
        // no child is flexible: the 200 left over goes half or wholly before the first child.
        float aMin, aPreferred, aFlexible, bMin, bPreferred, bFlexible;
        TextAnchor alignment;
        Placed a, b;
    } cases[] = {
        {"surplus to the flexible child", 400, 50, 100, 0, 0, 100, 1, TextAnchor::UpperLeft, {0, 0, 100, 100}, {100, 0, 300, 100}},
        {"flexible weights split the surplus", 400, 0, 100, 1, 0, 100, 3, TextAnchor::UpperLeft, {0, 0, 150, 100}, {150, 0, 250, 100}},
        {"between minimum and preferred", 150, 50, 100, 0, 50, 100, 0, TextAnchor::UpperLeft, {0, 0, 75, 100}, {75, 0, 75, 100}},
        {"below the minimum", 80, 50, 100, 0, 50, 100, 0, TextAnchor::UpperLeft, {0, 0, 50, 100}, {50, 0, 50, 100}},
        {"no flexible child: aligned", 400, 0, 100, 0, 0, 100, 0, TextAnchor::UpperCenter, {100, 0, 100, 100}, {200, 0, 100, 100}},
        {"no flexible child: right", 400, 0, 100, 0, 0, 100, 0, TextAnchor::UpperRight, {200, 0, 100, 100}, {300, 0, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiRig rig;
        RectTransform* row = MakeRect(rig.Root(), "row", {c.width, 100});
        auto* group = row->GetGameObject().AddComponent<HorizontalLayoutGroup>();
        group->SetChildForceExpandWidth(false);
        group->SetChildAlignment(c.alignment);
        RectTransform* a = Child(*row, "a", c.aMin, c.aPreferred, c.aFlexible, true);
        RectTransform* b = Child(*row, "b", c.bMin, c.bPreferred, c.bFlexible, true);
        LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
        ExpectPlaced(*a, c.a);
        ExpectPlaced(*b, c.b);
    }
}

TEST(LayoutGroup, UncontrolledChildrenKeepTheirSizesAndAreAlignedInTheirCells)
{
    UiRig rig;
    RectTransform* row = MakeRect(rig.Root(), "row", {400, 100});
    auto* group = row->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(true);
    group->SetChildForceExpandHeight(false);
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    RectTransform* a = MakeRect(*row, "a", {60, 40});
    RectTransform* b = MakeRect(*row, "b", {100, 80});
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    // Force-expand gives each cell half the surplus: cells of 180 and 220.
    ExpectPlaced(*a, {60, 30, 60, 40});
    // Each child is centred in its cell: 120 spare units in the 220 cell leave 60 before it, and a
    // height of 80 in a row of 100 leaves 10 above.
    ExpectPlaced(*b, {180 + 60, 10, 100, 80});
}

TEST(LayoutGroup, InactiveAndIgnoringChildrenTakeNoPlace)
{
    UiRig rig;
    RectTransform* column = MakeRect(rig.Root(), "column", {200, 600});
    auto* group = column->GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    RectTransform* a = Child(*column, "a", 0, 100, 0, false);
    RectTransform* hidden = Child(*column, "hidden", 0, 100, 0, false);
    RectTransform* badge = Child(*column, "badge", 0, 100, 0, false);
    RectTransform* b = Child(*column, "b", 0, 100, 0, false);
    // The two children between a and b are taken out in different ways: one object is inactive,
    // the other stays active but its element opts out.
    hidden->GetGameObject().SetActive(false);
    badge->GetGameObject().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    rig.platform.Step();
    ExpectPlaced(*a, {0, 0, 200, 100});
    // The top of 100 is directly below a. Counting either of the skipped children would push b to
    // 200 or further.
    ExpectPlaced(*b, {0, 100, 200, 100});
}

TEST(GridLayoutGroup, FillsRowsOfFixedColumnCountFromTheTopLeft)
{
    UiRig rig;
    RectTransform* grid = MakeRect(rig.Root(), "grid", {400, 400});
    auto* layout = grid->GetGameObject().AddComponent<GridLayoutGroup>();
    layout->SetCellSize({100, 50});
    layout->SetSpacing({10, 5});
    layout->SetPadding({5, 0, 5, 0});
    layout->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(3);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(RectTransform::Create("cell" + std::to_string(i), grid));
    LayoutRebuilder::ForceRebuildLayoutImmediate(*grid);
    ExpectPlaced(*cells[0], {5, 5, 100, 50});
    // Index 4 is row 1, column 1: 5 + 110 across and 5 + 55 down. Index 6 starts row 2, at 5 + 2 *
    // 55 = 115.
    ExpectPlaced(*cells[4], {115, 60, 100, 50});
    ExpectPlaced(*cells[6], {5, 115, 100, 50});
    // Seven cells in three columns need three rows, so the last row counts in full although it
    // holds one cell. Spacing counts only between cells, twice on each axis here.
    EXPECT_NEAR(LayoutUtility::GetPreferredHeight(*grid), 5 + 3 * 50 + 2 * 5, Tolerance);
    EXPECT_NEAR(LayoutUtility::GetPreferredWidth(*grid), 5 + 3 * 100 + 2 * 10, Tolerance);
}

TEST(GridLayoutGroup, PlacesTheUsedBlockByAlignmentAndCountsFlexibleColumns)
{
    UiRig rig;
    RectTransform* grid = MakeRect(rig.Root(), "grid", {400, 400});
    auto* layout = grid->GetGameObject().AddComponent<GridLayoutGroup>();
    layout->SetCellSize({100, 100});
    layout->SetSpacing({10, 10});
    // No constraint is set, so the column count comes from the width. A fourth column would need
    // 430 units, more than the 400 available.
    layout->SetChildAlignment(TextAnchor::UpperCenter);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(RectTransform::Create("cell" + std::to_string(i), grid));
    LayoutRebuilder::ForceRebuildLayoutImmediate(*grid);
    // Three 100-unit columns with 10 between fit 400: the block of 320 is centred.
    ExpectPlaced(*cells[0], {40, 0, 100, 100});
    ExpectPlaced(*cells[2], {260, 0, 100, 100});
    ExpectPlaced(*cells[3], {40, 110, 100, 100});

    // Starting from the right mirrors the filling order but not the block: the first cell takes
    // the place the third one had, 40 + 2 * 110 = 260.
    layout->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*grid);
    ExpectPlaced(*cells[0], {260, 0, 100, 100});
}

TEST(ContentSizeFitter, ContentGrowsAndShrinksWithItsRows)
{
    UiRig rig;
    RectTransform* content = RectTransform::Create("content", &rig.Root());
    // Anchored along the parent's top edge with the pivot at the top, so a change of height moves
    // the bottom edge and leaves the top in place.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    auto* group = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->SetPadding({0, 0, 20, 0});
    group->SetSpacing(10);
    group->SetChildForceExpandHeight(false);
    auto* fitter = content->GetGameObject().AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 5; ++i) rows.push_back(Child(*content, "row" + std::to_string(i), 0, 100, 0, false));

    rig.platform.Step();
    EXPECT_NEAR(content->GetRect().height, 20 + 5 * 100 + 4 * 10, Tolerance);
    EXPECT_NEAR(content->GetRect().width, 1080, Tolerance);   // the anchors still stretch the width

    // Nothing tells the layout a row went away; the next frame notices.
    rows[2]->GetGameObject().SetActive(false);
    rig.platform.Step();
    EXPECT_NEAR(content->GetRect().height, 20 + 4 * 100 + 3 * 10, Tolerance);
    // With row 2 gone, row 3 is the third one shown: below the padding of 20 come two rows of 100,
    // each with its spacing of 10.
    ExpectPlaced(*rows[3], {0, 20 + 2 * 110, 1080, 100});

    // Changing a size on an existing element must also reach the fitter by the next frame, without
    // a forced rebuild: the height goes from 450 to 650.
    rows[0]->GetGameObject().GetComponent<LayoutElement>()->SetPreferredHeight(300);
    rig.platform.Step();
    EXPECT_NEAR(content->GetRect().height, 20 + 300 + 3 * 100 + 3 * 10, Tolerance);
}

TEST(LayoutElement, HigherPriorityWinsAndUnsetValuesDefer)
{
    UiRig rig;
    RectTransform* rect = MakeRect(rig.Root(), "icon", {10, 10});
    auto* low = rect->GetGameObject().AddComponent<LayoutElement>();
    auto* high = rect->GetGameObject().AddComponent<LayoutElement>();
    low->SetPreferredWidth(120);
    low->SetMinWidth(30);
    // Priority decides per property, not per element: the higher element supplies the preferred
    // width, while the minimum it never set still comes from the lower one.
    high->SetLayoutPriority(2);
    high->SetPreferredWidth(80);
    EXPECT_NEAR(LayoutUtility::GetPreferredWidth(*rect), 80, Tolerance);
    EXPECT_NEAR(LayoutUtility::GetMinWidth(*rect), 30, Tolerance);   // the high one has no minimum
    // A disabled element drops out of the resolution, so the lower element's 120 shows again.
    high->SetEnabled(false);
    EXPECT_NEAR(LayoutUtility::GetPreferredWidth(*rect), 120, Tolerance);
    low->SetMinWidth(200);   // preferred is never below minimum
    EXPECT_NEAR(LayoutUtility::GetPreferredWidth(*rect), 200, Tolerance);
}
