#pragma once
#include "engine/core/Component.h"

// Clips the children of its object to the object's rectangle, like RectMask2D;
// the object's own graphic is the mask's look and may be hidden.
class Mask : public Component {
public:
    bool GetShowMaskGraphic() const { return m_showMaskGraphic; }
    void SetShowMaskGraphic(bool show) { m_showMaskGraphic = show; }

private:
    bool m_showMaskGraphic = true;
};
