/*
 * Turns pointer events into drag, pinch and wheel events, with the tap state deciding what a drag
 * means. A press starts a drag, Update changes it to a pinch once two fingers are down, and a
 * release ends either one. A finger left down after a pinch therefore moves nothing until a new
 * press.
 */
#include "src/photo/windows/FilterWIndowInputReceiver.h"

#include "engine/ui/PointerEventData.h"
#include "src/ui/kit/Touches.h"

#include <vector>

void FilterWIndowInputReceiver::Update()
{
    if (m_currentTapState == TapState::Multitouch) return;
    const std::vector<Touch> down = Touches::Down();
    if (down.size() < 2) return;
    m_touchesDelta = Vector2::Distance(down[0].position, down[1].position);
    m_pos = Touches::PointerPosition();
    m_currentTapState = TapState::Multitouch;
}

void FilterWIndowInputReceiver::OnPointerDown(PointerEventData& eventData)
{
    m_pos = eventData.position;
    m_currentTapState = TapState::Drag;
}

void FilterWIndowInputReceiver::OnPointerUp(PointerEventData& /*eventData*/) { m_currentTapState = TapState::None; }

void FilterWIndowInputReceiver::OnDrag(PointerEventData& eventData)
{
    if (m_currentTapState == TapState::Multitouch) {
        const std::vector<Touch> down = Touches::Down();
        if (down.size() < 2) return;
        const float distance = Vector2::Distance(down[0].position, down[1].position);
        // Two fingers that started on one point have no ratio yet.
        if (m_touchesDelta >= Touches::LeastPinchPixels) OnZoomed.Invoke(distance / m_touchesDelta);
        // Each ratio is relative to the previous event: distances of 200, 250 and 300 send 1.25
        // and then 1.2, which multiply to the full 1.5.
        m_touchesDelta = distance;
        return;
    }
    if (m_currentTapState != TapState::Drag) return;
    const Vector2 delta = eventData.position - m_pos;
    OnDragged.Invoke(delta.x, delta.y);
    m_pos = eventData.position;
}

void FilterWIndowInputReceiver::OnScroll(PointerEventData& eventData) { OnScrolled.Invoke(eventData.scrollDelta.y); }
