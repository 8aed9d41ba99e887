#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"

#include <cstdint>
#include <vector>

class RectTransform;

// Space kept free inside a layout group's rectangle.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    friend bool operator==(RectOffset, RectOffset) = default;
};

// The common part of the layout groups: the children it lays out (active, with
// a rectangle, not ignoring layout, in sibling order), its padding and child
// alignment, and the sizes it reports as a layout element. Children are placed
// from the group's top-left corner: their anchors go to (0, 1).
//
// A group notices by itself when its children or its own size change (checked
// before input is handled and before drawing); setters mark it at once.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
public:
    RectOffset GetPadding() const { return m_padding; }
    void SetPadding(RectOffset padding);
    TextAnchor GetChildAlignment() const { return m_childAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    float GetMinWidth() const override { return m_totalMin.x; }
    float GetPreferredWidth() const override { return m_totalPreferred.x; }
    float GetFlexibleWidth() const override { return m_totalFlexible.x; }
    float GetMinHeight() const override { return m_totalMin.y; }
    float GetPreferredHeight() const override { return m_totalPreferred.y; }
    float GetFlexibleHeight() const override { return m_totalFlexible.y; }

    RectTransform& GetRectTransform() const;
    void SetDirty();

    // Marks every enabled group whose children or size changed since its last layout.
    static void MarkChangedGroups();
    // Records what the groups laid out, so the next check sees only new changes.
    static void RememberLayouts();

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Worked out at each call; the pointers are for the caller's pass only.
    std::vector<RectTransform*> RectChildren() const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return axis == 0 ? m_totalMin.x : m_totalMin.y; }
    float GetTotalPreferredSize(int axis) const { return axis == 0 ? m_totalPreferred.x : m_totalPreferred.y; }
    float GetTotalFlexibleSize(int axis) const { return axis == 0 ? m_totalFlexible.x : m_totalFlexible.y; }
    float GetAlignmentOnAxis(int axis) const;
    // The padding edge plus the alignment's share of the space left over.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetChildAlongAxis(RectTransform& child, int axis, float position) const;
    void SetChildAlongAxis(RectTransform& child, int axis, float position, float size) const;

    template <typename T>
    void SetProperty(T& field, T value)
    {
        if (field == value) return;
        field = value;
        SetDirty();
    }

private:
    // What a layout depends on that nobody reports: the children (active,
    // in order) with their sizes, and the group's own size.
    struct ChildState {
        std::uint64_t id = 0;
        Vector2 sizeDelta{};
        friend bool operator==(const ChildState&, const ChildState&) = default;
    };
    bool IsStateAsLaidOut() const;
    void RememberState();

    RectOffset m_padding{};
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;
    Vector2 m_totalMin{}, m_totalPreferred{}, m_totalFlexible{};
    std::vector<ChildState> m_laidOut;
    Vector2 m_laidOutSize{-1.0f, -1.0f};
};
