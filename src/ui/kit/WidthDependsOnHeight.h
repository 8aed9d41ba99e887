#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

class RectTransform;

// Makes the element as wide as it is high, also as a layout element: when it
// starts, and once more when its height first changes after that.
class WidthDependsOnHeight : public Component {
public:
    std::string m_expression;
    Handle<RectTransform> m_rectTransform;
    float m_height = -1.0f;

    void UpdateWidth();

protected:
    void Start() override;
    void Update() override;
};
