/*
 * Splits a drag into a vertical scroll, passed on to the hierarchy starting at the parent object,
 * or a horizontal swipe, raised as an event on lift. OnBeginDrag records the start and clears
 * m_skip, OnDrag sets it once the pointer strays vertically, and OnEndDrag reads it to either
 * close the forwarded drag or test for a swipe.
 */
#include "src/ui/kit/SwipeReceiver.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerEventData.h"

#include <chrono>
#include <cmath>

namespace {
constexpr float ScrollStartPixels = 50.0f;
constexpr float SwipePixels = 100.0f;
constexpr std::chrono::milliseconds SwipeHoldLimit{300};
}  // namespace

GameObject* SwipeReceiver::EnclosingView() const
{
    Transform* parent = GetTransform().GetParent();
    return parent ? &parent->GetGameObject() : nullptr;
}

void SwipeReceiver::OnBeginDrag(PointerEventData& eventData)
{
    m_lastTime = Clock::UtcNow();
    m_pos = eventData.position;
    m_skip = false;
}

void SwipeReceiver::OnDrag(PointerEventData& eventData)
{
    m_lastTime = Clock::UtcNow();
    m_lastPos = eventData.position;
    if (m_skip) {
        ExecuteEvents::ExecuteHierarchy(EnclosingView(), eventData, &IDragHandler::OnDrag);
        return;
    }
    // Measured from the start of the drag, with sideways travel ignored. The event that crosses
    // the limit is forwarded as the begin, so the receiver gets its OnDrag calls from the next
    // event on.
    if (std::fabs(eventData.position.y - m_pos.y) > ScrollStartPixels) {
        m_skip = true;
        ExecuteEvents::ExecuteHierarchy(EnclosingView(), eventData, &IBeginDragHandler::OnBeginDrag);
    }
}

void SwipeReceiver::OnEndDrag(PointerEventData& eventData)
{
    if (m_skip) {
        ExecuteEvents::ExecuteHierarchy(EnclosingView(), eventData, &IEndDragHandler::OnEndDrag);
        return;
    }
    // An end without a begin (the view was switched on mid-gesture) is no swipe.
    if (m_lastTime == Clock::TimePoint::min() || Clock::UtcNow() - m_lastTime > SwipeHoldLimit) return;
    const float dx = eventData.position.x - m_pos.x;
    // Starting at x 100, last dragged to 260 and lifted at 250, dx is 150 but lastDx is -10:
    // turned back, no swipe.
    const float lastDx = eventData.position.x - m_lastPos.x;
    const bool turnedBack = (dx > 0.0f && lastDx < 0.0f) || (dx < 0.0f && lastDx > 0.0f);
    if (turnedBack || std::fabs(dx) <= SwipePixels) return;
    if (dx > SwipePixels) OnSwipeRight.Invoke();
    else OnSwipeLeft.Invoke();
}
