#pragma once
#include "engine/core/Component.h"

// Settings for everything under its object: an alpha that multiplies the
// graphics' colours, whether its selectables can be used, and whether its
// graphics catch pointers. Groups nest by multiplying and and-ing, unless a
// group ignores the ones above it. Alpha 0 still catches pointers; turn
// blocksRaycasts off to let them through.
class CanvasGroup : public Component {
public:
    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    bool IsInteractable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    bool GetBlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }
    bool GetIgnoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { m_ignoreParentGroups = ignore; }

    // Whether the enabled groups at and above the object allow interaction.
    static bool AllowsInteraction(const GameObject& object);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};
