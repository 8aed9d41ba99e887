#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

#include <limits>

// Turns touches on the photo page window's picture into moves of the crop: a
// one-finger drag (its movement in screen pixels), a two-finger pinch (the
// ratio of the fingers' distance to the last one) and the mouse wheel (its
// vertical steps).
class CreationWindowInputReceiver : public Component,
                                    public IPointerDownHandler,
                                    public IPointerUpHandler,
                                    public IDragHandler,
                                    public IScrollHandler {
public:
    enum class TapState { None = 0, Down = 1, Drag = 2, Multitouch = 3, BrushMode = 4 };

    Event<float> OnScrolled;
    Event<float> OnZoomed;
    Event<Vector2> OnDragged;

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
