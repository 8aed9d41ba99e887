#pragma once
#include "engine/core/Component.h"

// Follows the first two fingers (ids 0 and 1) each frame and keeps their
// distance now and one frame ago. The picture's input does its own pinch; this
// stays for screens that want the pair without a pointer surface.
class MultiTouchModule : public Component {
public:
    // Both fingers were down this frame and the frame before.
    bool HasPair() const { return m_hasPair; }
    float GetPreviousDistance() const { return m_previousDistance; }
    float GetCurrentDistance() const { return m_currentDistance; }

protected:
    void Update() override;

private:
    bool m_hasPair = false;
    float m_previousDistance = 0.0f;
    float m_currentDistance = 0.0f;
};
