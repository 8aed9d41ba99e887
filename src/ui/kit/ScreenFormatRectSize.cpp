/*
 * Counts updates until the wait is over, then applies the forced size once and disables itself.
 */
#include "src/ui/kit/ScreenFormatRectSize.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/kit/ScreenAspect.h"

namespace {
constexpr float TabletAspect = 1.51f;
}  // namespace

void ScreenFormatRectSize::Update()
{
    // With m_takts at 2, two updates just count and the third does the work; at 0 the first one
    // does it.
    if (taktsCounter < m_takts) {
        ++taktsCounter;
        return;
    }
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (rect && ScreenAspect::Aspect() < TabletAspect) {
        // With both anchors on the centre the size delta is the size itself.
        const Vector2 anchorMin = rect->GetAnchorMin();
        const Vector2 anchorMax = rect->GetAnchorMax();
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta({m_forceWidth4_3, m_forceHeight4_3});
        rect->SetAnchors(anchorMin, anchorMax);
        // A layout group sizes children from these values, so they are set to match the rectangle.
        if (LayoutElement* element = GetComponent<LayoutElement>()) {
            element->SetPreferredWidth(m_forceWidth4_3);
            element->SetMinWidth(m_forceWidth4_3);
            element->SetPreferredHeight(m_forceHeight4_3);
            element->SetMinHeight(m_forceHeight4_3);
        }
    }
    // Reached on longer screens too, so the aspect is checked once. The counter is not rewound: if
    // enabled again, the component acts on its next update.
    SetEnabled(false);
}
