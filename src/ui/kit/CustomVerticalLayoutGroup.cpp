/*
 * Stacks children down a column with equal free space around each. Process gathers the children,
 * sums their heights and places them, working from the stored m_rectHeight. Start runs it once and
 * Update again when the object's height differs from the stored one. Adding, hiding or resizing a
 * child doesn't trigger it, so such a change needs a ForceUpdate.
 */
#include "src/ui/kit/CustomVerticalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

void CustomVerticalLayoutGroupElement::Awake() { GetTransform().SetAsLastSibling(); }

float CustomVerticalLayoutGroup::OwnHeight() const
{
    const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
    return rect ? rect->GetRect().height : 0.0f;
}

void CustomVerticalLayoutGroup::Process()
{
    m_childs.clear();
    std::vector<CustomVerticalLayoutGroupElement*> elements =
        GetGameObject().GetComponentsInChildren<CustomVerticalLayoutGroupElement>();
    if (!elements.empty()) {
        // Stable, so elements with equal indices keep the order in which they were found.
        std::stable_sort(elements.begin(), elements.end(),
                         [](const auto* a, const auto* b) { return a->SiblingIndex() < b->SiblingIndex(); });
        for (CustomVerticalLayoutGroupElement* element : elements)
            if (element->GetGameObject().IsActiveSelf())
                if (auto* rect = dynamic_cast<RectTransform*>(&element->GetTransform())) m_childs.emplace_back(rect);
    } else {
        for (Transform* child : GetTransform().Children())
            if (auto* rect = dynamic_cast<RectTransform*>(child); rect && rect->GetGameObject().IsActiveSelf())
                m_childs.emplace_back(rect);
    }
    // Also keeps the division by the child count below valid.
    if (m_childs.empty()) return;
    float total = 0.0f;
    for (const auto& child : m_childs)
        if (const RectTransform* rect = child.Get()) total += rect->GetRect().height;
    // A height of 300 with children of 50 and 100 leaves a margin of 75, which puts them at -62.5
    // and -212.5. Children taller than the column together make it negative, and they overlap.
    const float margin = (m_rectHeight - total) / static_cast<float>(m_childs.size());
    float above = 0.0f;
    for (std::size_t i = 0; i < m_childs.size(); ++i) {
        RectTransform* rect = m_childs[i].Get();
        if (!rect) continue;
        const float height = rect->GetRect().height;
        rect->SetAnchoredPosition({0.0f, -margin * (static_cast<float>(i) + 0.5f) - above - height * 0.5f});
        above += height;
    }
}

void CustomVerticalLayoutGroup::Start()
{
    m_rectHeight = OwnHeight();
    Process();
}

void CustomVerticalLayoutGroup::Update()
{
    const float height = OwnHeight();
    if (height == m_rectHeight) return;
    m_rectHeight = height;
    Process();
}
