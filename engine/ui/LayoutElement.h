/*
 * Holds layout sizes set by hand, which compete by priority with what the object's other layout
 * elements ask for. Setters pass through one compare-and-store helper that marks the layout only
 * when a value really changes. Enabling and disabling mark it too, because a disabled element is
 * skipped when sizes are merged.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

// Sizes set by hand for an object in a layout, overriding what its graphics
// ask for (priority 1). -1 leaves a size to the other elements; ignoreLayout
// takes the object out of its parent group's children.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool IgnoreLayout() const override { return m_ignoreLayout; }
    void SetIgnoreLayout(bool ignore) { Set(m_ignoreLayout, ignore); }

    float GetMinWidth() const override { return m_minWidth; }
    void SetMinWidth(float value) { Set(m_minWidth, value); }
    float GetMinHeight() const override { return m_minHeight; }
    void SetMinHeight(float value) { Set(m_minHeight, value); }
    float GetPreferredWidth() const override { return m_preferredWidth; }
    void SetPreferredWidth(float value) { Set(m_preferredWidth, value); }
    float GetPreferredHeight() const override { return m_preferredHeight; }
    void SetPreferredHeight(float value) { Set(m_preferredHeight, value); }
    float GetFlexibleWidth() const override { return m_flexibleWidth; }
    void SetFlexibleWidth(float value) { Set(m_flexibleWidth, value); }
    float GetFlexibleHeight() const override { return m_flexibleHeight; }
    void SetFlexibleHeight(float value) { Set(m_flexibleHeight, value); }
    int GetLayoutPriority() const override { return m_layoutPriority; }
    void SetLayoutPriority(int priority) { Set(m_layoutPriority, priority); }

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    template <typename T>
    void Set(T& field, T value)
    {
        // Exact comparison, so storing the same value again causes no rebuild.
        if (field == value) return;
        field = value;
        SetDirty();
    }
    void SetDirty();

    bool m_ignoreLayout = false;
    // Negative sizes are skipped in the merge, so a fresh component changes nothing until a setter
    // runs.
    float m_minWidth = -1.0f, m_minHeight = -1.0f;
    float m_preferredWidth = -1.0f, m_preferredHeight = -1.0f;
    float m_flexibleWidth = -1.0f, m_flexibleHeight = -1.0f;
    // Against a priority 0 element asking for 64, a preferred width of 40 here gives 40; at equal
    // priorities the larger 64 would win.
    int m_layoutPriority = 1;
};
