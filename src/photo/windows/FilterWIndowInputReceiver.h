#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"
#include "src/ui/kit/TapState.h"

#include <limits>

// Turns touches on the filter window's picture into view changes: one finger
// drags the view, two fingers pinch-zoom it, the wheel zooms it.
class FilterWIndowInputReceiver : public Component,
                                  public IPointerDownHandler,
                                  public IPointerUpHandler,
                                  public IDragHandler,
                                  public IScrollHandler {
public:
    Event<float> OnScrolled;            // wheel steps, up positive
    Event<float> OnZoomed;              // the ratio of finger distances since the last move
    Event<float, float> OnDragged;      // screen pixels since the last move

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    TapState GetCurrentTapState() const { return m_currentTapState; }

protected:
    void Update() override;

private:
    Vector2 m_pos{};
    TapState m_currentTapState = TapState::None;
    float m_touchesDelta = std::numeric_limits<float>::lowest();
};
