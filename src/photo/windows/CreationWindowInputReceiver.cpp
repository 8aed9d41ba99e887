#include "src/photo/windows/CreationWindowInputReceiver.h"

#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace {
// Two fingers closer than this give no usable ratio: a pinch that starts with
// both on one point waits until they part instead of dividing by nothing.
constexpr float LeastPinchPixels = 1.0f;

// The first two fingers still on the glass, when there are two.
bool FirstTwoDown(Vector2& first, Vector2& second)
{
    int found = 0;
    for (const Touch& touch : Input::Touches()) {
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
        (found == 0 ? first : second) = touch.position;
        if (++found == 2) return true;
    }
    return false;
}
}  // namespace

void CreationWindowInputReceiver::Update()
{
    if (m_currentTapState == TapState::Multitouch) return;
    Vector2 first, second;
    if (!FirstTwoDown(first, second)) return;
    m_touchesDelta = Vector2::Distance(first, second);
    m_pos = first;
    m_currentTapState = TapState::Multitouch;
}

void CreationWindowInputReceiver::OnPointerDown(PointerEventData& eventData)
{
    m_pos = eventData.position;
    m_currentTapState = TapState::Drag;
}

void CreationWindowInputReceiver::OnPointerUp(PointerEventData& /*eventData*/) { m_currentTapState = TapState::None; }

void CreationWindowInputReceiver::OnDrag(PointerEventData& eventData)
{
    if (m_currentTapState == TapState::Multitouch) {
        Vector2 first, second;
        if (!FirstTwoDown(first, second)) return;
        const float distance = Vector2::Distance(first, second);
        if (m_touchesDelta >= LeastPinchPixels) OnZoomed.Invoke(distance / m_touchesDelta);
        m_touchesDelta = distance;
        return;
    }
    if (m_currentTapState != TapState::Drag) return;
    OnDragged.Invoke(eventData.position - m_pos);
    m_pos = eventData.position;
}

void CreationWindowInputReceiver::OnScroll(PointerEventData& eventData) { OnScrolled.Invoke(eventData.scrollDelta.y); }
