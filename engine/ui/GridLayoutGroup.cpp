/*
 * Turns a child count and a constraint into rows and columns of equal cells. The two Calculate
 * methods report the size the grid wants, and SetCellsAlongAxis does the placing for both Set
 * methods. The order of passes matters: the flexible row count is read from the width the
 * horizontal pass has settled, and positions wait for the vertical pass, when width and height are
 * both known.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Division rounded up: 7 children in 3 columns need 3 rows. A divisor of zero or less returns a
// unchanged.
int CeilDiv(int a, int b) { return b > 0 ? a / b + (a % b > 0 ? 1 : 0) : a; }

// How many cells of the given size fit in the available length.
int CellsThatFit(float available, float cell, float spacing)
{
    // A cell and spacing that add up to nothing would divide by zero below, so any number of cells
    // fits.
    if (cell + spacing <= 0.0f) return INT_MAX;
    // The last cell needs no spacing after it, hence the extra spacing in the dividend: 320 wide
    // with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps rounding error from
    // losing a cell that fits exactly.
    return std::max(1, static_cast<int>(std::floor((available + spacing + 0.001f) / (cell + spacing))));
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal()
{
    const int childCount = static_cast<int>(RectChildren().size());
    int minColumns = 0;
    int preferredColumns = 0;
    if (m_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = m_constraintCount;
    } else if (m_constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(childCount, m_constraintCount);
    } else {
        minColumns = 1;
        // Prefers a roughly square block: 7 children ask for 3 columns, while the minimum stays at
        // one.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(childCount))));
    }
    const float padding = static_cast<float>(GetPadding().Horizontal());
    SetLayoutInputForAxis(padding + (m_cellSize.x + m_spacing.x) * minColumns - m_spacing.x,
                          padding + (m_cellSize.x + m_spacing.x) * preferredColumns - m_spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical()
{
    const int childCount = static_cast<int>(RectChildren().size());
    int minRows = 0;
    if (m_constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(childCount, m_constraintCount);
    } else if (m_constraint == Constraint::FixedRowCount) {
        minRows = m_constraintCount;
    } else {
        // Uses the width as already set, so the horizontal layout pass must have run first.
        const float width = GetRectTransform().GetRect().width;
        const int columns = CellsThatFit(width - static_cast<float>(GetPadding().Horizontal()), m_cellSize.x, m_spacing.x);
        minRows = CeilDiv(childCount, columns);
    }
    const float space = static_cast<float>(GetPadding().Vertical()) + (m_cellSize.y + m_spacing.y) * minRows - m_spacing.y;
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }

void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis)
{
    const std::vector<RectTransform*> children = RectChildren();
    const int childCount = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes first; positions need both axes and come in the vertical pass.
        for (RectTransform* child : children) {
            const Vector2 topLeft{0.0f, 1.0f};
            // Both anchors on one point make the size delta the child's whole size.
            if (child->GetAnchorMin() != topLeft || child->GetAnchorMax() != topLeft) child->SetAnchors(topLeft, topLeft);
            child->SetSizeDelta(m_cellSize);
        }
        return;
    }
    const Rect rect = GetRectTransform().GetRect();
    int cellCountX = 1;
    int cellCountY = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        cellCountX = m_constraintCount;
        if (childCount > cellCountX) cellCountY = CeilDiv(childCount, cellCountX);
    } else if (m_constraint == Constraint::FixedRowCount) {
        cellCountY = m_constraintCount;
        if (childCount > cellCountY) cellCountX = CeilDiv(childCount, cellCountY);
    } else {
        cellCountX = CellsThatFit(rect.width - static_cast<float>(GetPadding().Horizontal()), m_cellSize.x, m_spacing.x);
        cellCountY = CellsThatFit(rect.height - static_cast<float>(GetPadding().Vertical()), m_cellSize.y, m_spacing.y);
    }

    // Relies on the order of the Corner values: odd ones are on the right, and those from 2 up are
    // at the bottom.
    const int cornerX = static_cast<int>(m_startCorner) % 2;
    const int cornerY = static_cast<int>(m_startCorner) / 2;
    int cellsPerMainAxis = 0;
    int actualCellCountX = 0;
    int actualCellCountY = 0;
    // Keeps the upper bounds of the clamps below at 1 or more when there are no children;
    // std::clamp needs its bounds in order.
    const int safeCount = std::max(childCount, 1);
    if (m_startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts only the cells in use, so that alignment places the visible block: 2 children
        // where 5 columns fit make a block 2 wide.
        actualCellCountX = std::clamp(cellCountX, 1, safeCount);
        actualCellCountY = std::clamp(cellCountY, 1, std::max(1, CeilDiv(childCount, cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualCellCountY = std::clamp(cellCountY, 1, safeCount);
        actualCellCountX = std::clamp(cellCountX, 1, std::max(1, CeilDiv(childCount, cellsPerMainAxis)));
    }

    const Vector2 required{actualCellCountX * m_cellSize.x + (actualCellCountX - 1) * m_spacing.x,
                           actualCellCountY * m_cellSize.y + (actualCellCountY - 1) * m_spacing.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};

    for (int i = 0; i < childCount; ++i) {
        // With 3 cells per row, child 4 lands in column 1 of row 1. The divisor is at least 1
        // whichever constraint is set.
        int positionX = m_startAxis == Axis::Horizontal ? i % cellsPerMainAxis : i / cellsPerMainAxis;
        int positionY = m_startAxis == Axis::Horizontal ? i / cellsPerMainAxis : i % cellsPerMainAxis;
        // Mirrors within the used block, not the whole rectangle: in 3 columns, column 0 becomes
        // column 2.
        if (cornerX == 1) positionX = actualCellCountX - 1 - positionX;
        if (cornerY == 1) positionY = actualCellCountY - 1 - positionY;
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 0, start.x + (m_cellSize.x + m_spacing.x) * positionX, m_cellSize.x);
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 1, start.y + (m_cellSize.y + m_spacing.y) * positionY, m_cellSize.y);
    }
}
