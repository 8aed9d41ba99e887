#pragma once
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

// Tells a horizontal swipe from a scroll inside a vertical scroll view. A drag
// that goes more than 50 pixels up or down first is handed to the enclosing
// scroll view for the rest of the gesture; otherwise a lift more than 100
// pixels left or right of the start, within 0.3 s of the last movement and not
// turned back at the end, is a swipe.
class SwipeReceiver : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Event<> OnSwipeLeft;
    Event<> OnSwipeRight;
    Event<> OnSkipIt;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    GameObject* EnclosingView() const;

    Vector2 m_pos{};
    Vector2 m_lastPos{};
    Clock::TimePoint m_lastTime = Clock::TimePoint::min();
    bool m_skip = false;
};
