#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class RectTransform;

// Gives the element a height that follows its width (equal, or (w - 20) / 2),
// also as a layout element: when it starts and once more a frame after its
// first update, once the layout has given it its width.
class HeightDependsOnWidth : public Component {
public:
    enum class DependType { WidthMinus20Div2 = 0, Equal = 1 };

    DependType m_dependType = DependType::Equal;
    Handle<RectTransform> m_rectTransform;
    float m_width = -1.0f;

    void UpdateHeight();

protected:
    void Start() override;
    void Update() override;

private:
    Routine LaterCoroutine();
};
