/*
 * Times a press from pointer down to pointer up and, if it lasted long enough, passes a click to
 * the debug controller.
 */
#include "src/core/LongTapReceiver.h"

#include "src/core/DebugController.h"

#include <chrono>

void LongTapReceiver::OnPointerDown(PointerEventData& /*eventData*/) { m_downTime = Clock::LocalNow(); }

void LongTapReceiver::OnPointerUp(PointerEventData& /*eventData*/)
{
    const Clock::TimePoint now = Clock::LocalNow();
    // Before the first press m_downTime is the maximum time, so a stray release ends here.
    if (now < m_downTime) return;   // no press yet
    const double heldSeconds = std::chrono::duration<double>(now - m_downTime).count();
    if (heldSeconds <= m_duration) return;
    if (DebugController* controller = DebugController::Instance.Get()) controller->ClickDebugTexts();
}
