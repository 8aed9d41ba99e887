#include "src/ui/Switcher.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace {
constexpr float MaxStepSeconds = 0.05f;

int SideOf(float x, float target) { return x > target ? 1 : (x < target ? -1 : 0); }
}  // namespace

void Switcher::SetParts(const Parts& parts)
{
    m_pointer = parts.pointer;
    m_background = parts.background;
    m_switchDelta = parts.switchDelta;
    m_onColor = parts.onColor;
    m_offColor = parts.offColor;
}

void Switcher::UpdateState(bool value, bool fast)
{
    if (!fast && value == Value) return;
    Value = value;
    StopAllRoutines();
    if (fast) {
        SetKnobX(Value ? m_switchDelta : -m_switchDelta);
        PaintTrack(Value);
        return;
    }
    if (!GetGameObject().IsActiveInHierarchy()) {
        // A hidden switch has nothing to show moving: it takes its end at once.
        SetKnobX(Value ? m_switchDelta : -m_switchDelta);
        PaintTrack(Value);
        return;
    }
    StartRoutine(SlideCoroutine());
}

float Switcher::KnobX() const
{
    const RectTransform* pointer = m_pointer.Get();
    return pointer ? pointer->GetAnchoredPosition().x : 0.0f;
}

void Switcher::SetKnobX(float x)
{
    if (RectTransform* pointer = m_pointer.Get()) pointer->SetAnchoredPosition({x, 0.0f});
}

void Switcher::PaintTrack(bool on)
{
    if (Image* background = m_background.Get()) background->SetColor(on ? m_onColor : m_offColor);
}

Routine Switcher::SlideCoroutine()
{
    const float target = Value ? m_switchDelta : -m_switchDelta;
    const float speed = target * 2.0f / SlideSeconds;
    const int startSide = SideOf(KnobX(), target);
    const bool startRight = KnobX() > 0.0f;
    co_await WaitFrame();
    for (;;) {
        const float dt = std::min(Time::DeltaTime(), MaxStepSeconds);
        const float x = KnobX();
        if ((x > 0.0f) != startRight) PaintTrack(Value);
        const float next = x + speed * dt;
        // Reaching the target, or a step that would pass it, ends the slide on it.
        if (startSide == 0 || SideOf(next, target) != startSide) {
            SetKnobX(target);
            PaintTrack(Value);   // also when a long frame jumped the middle and the end at once
            co_return;
        }
        SetKnobX(next);
        co_await WaitFrame();
    }
}
