/*
 * Spaces the active children evenly along a row, at the start and when the width differs from the
 * stored m_fullLength. Showing, hiding or adding a child needs its own call to Reinit.
 */
#include "src/ui/kit/MyHorizontalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <vector>

float MyHorizontalLayoutGroup::OwnWidth() const
{
    const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
    return rect ? rect->GetRect().width : 0.0f;
}

void MyHorizontalLayoutGroup::Reinit()
{
    std::vector<RectTransform*> children;
    for (Transform* child : GetTransform().Children())
        if (auto* rect = dynamic_cast<RectTransform*>(child); rect && rect->GetGameObject().IsActiveSelf())
            children.push_back(rect);
    const float width = OwnWidth();
    m_fullLength = width;
    // The extra one leaves a gap at both ends and keeps the division valid without children: a
    // width of 400 puts three children at 100, 200 and 300.
    const float pitch = width / static_cast<float>(children.size() + 1);
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->SetAnchoredPosition({pitch * static_cast<float>(i + 1), 0.0f});
}

void MyHorizontalLayoutGroup::Update()
{
    if (OwnWidth() != m_fullLength) Reinit();
}
