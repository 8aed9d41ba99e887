#pragma once
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

// On a UI element: a press held longer than its duration (1 second unless the
// scene sets another) switches the debug texts of the scene's DebugController
// when it is released. A press of the duration or less does nothing, and so
// does any press in a scene without a debug controller.
class LongTapReceiver : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    float GetDuration() const { return m_duration; }
    void SetDuration(float seconds) { m_duration = seconds; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

private:
    Clock::TimePoint m_downTime = Clock::TimePoint::max();   // the last press; the latest moment there is before any
    float m_duration = 1.0f;
};
