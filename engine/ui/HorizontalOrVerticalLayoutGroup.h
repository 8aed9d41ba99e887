#pragma once
#include "engine/ui/LayoutGroup.h"

// Lays its children out in a row or a column. Along the axis each child gets
// its minimum size, grows towards its preferred size as space allows, then
// takes a share of what is left by its flexible weight; with no flexible child
// the row is placed by the child alignment. Across the axis each child fills
// the inner size (within its minimum and, unless flexible, its preferred) when
// the group controls that size, or keeps its own and is aligned. Force-expand
// counts every child as flexible (weight at least 1).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float GetSpacing() const { return m_spacing; }
    void SetSpacing(float spacing) { SetProperty(m_spacing, spacing); }
    bool GetChildForceExpandWidth() const { return m_childForceExpandWidth; }
    void SetChildForceExpandWidth(bool expand) { SetProperty(m_childForceExpandWidth, expand); }
    bool GetChildForceExpandHeight() const { return m_childForceExpandHeight; }
    void SetChildForceExpandHeight(bool expand) { SetProperty(m_childForceExpandHeight, expand); }
    bool GetChildControlWidth() const { return m_childControlWidth; }
    void SetChildControlWidth(bool control) { SetProperty(m_childControlWidth, control); }
    bool GetChildControlHeight() const { return m_childControlHeight; }
    void SetChildControlHeight(bool control) { SetProperty(m_childControlHeight, control); }
    bool GetReverseArrangement() const { return m_reverseArrangement; }
    void SetReverseArrangement(bool reverse) { SetProperty(m_reverseArrangement, reverse); }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    struct ChildSizes { float min = 0.0f, preferred = 0.0f, flexible = 0.0f; };
    ChildSizes GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand) const;

    float m_spacing = 0.0f;
    bool m_childForceExpandWidth = true;
    bool m_childForceExpandHeight = true;
    bool m_childControlWidth = true;
    bool m_childControlHeight = true;
    bool m_reverseArrangement = false;
};
