/*
 * Slides a full-screen window between its opened position and a spot beyond the canvas edge,
 * raising its events on the way. InitCanvas fixes the closed position and has to run before the
 * first slide, which depends on it. Open and Close cancel running routines, choose an axis and an
 * ending, and pass both to StartSlide, which runs SlideCoroutine or, on an inactive object,
 * finishes at once. The deferred variants wait and then go through Open; the fast ones skip slides
 * and events. Opening and closing leave m_currentWindowState as it is.
 */
#include "src/ui/BaseWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/services/OruPluginWrapper.h"

#include <algorithm>
#include <cmath>

namespace {
// A slow frame advances a slide by no more than this much time, so the window
// moves on slower instead of jumping.
constexpr float MaxStepSeconds = 0.05f;
// Closed windows wait this far beyond the canvas edge.
constexpr float OffScreenMargin = 50.0f;

float Along(Vector2 v, bool vertical) { return vertical ? v.y : v.x; }
void SetAlong(Vector2& v, bool vertical, float value) { (vertical ? v.y : v.x) = value; }
}  // namespace

// m_closedPosition is written nowhere else, so after SetOpenStyle or a change of canvas size it
// keeps its old value until this runs again.
void BaseWindow::InitCanvas(Canvas* canvas, bool setClosePosition)
{
    m_canvas = canvas;
    m_closedPosition = GetClosedPosition(m_openStyle);
    if (setClosePosition) SetPosition(m_closedPosition);
}

// On a 1080 by 1920 canvas FromRight gives (1130, 0) and FromBottom (0, -1970). With no canvas the
// size counts as zero, which leaves only the margin of 50.
Vector2 BaseWindow::GetClosedPosition(WindowOpenStyle style) const
{
    const Canvas* canvas = m_canvas.Get();
    const Vector2 size = canvas ? canvas->GetSize() : Vector2{};
    switch (style) {
    case WindowOpenStyle::None: return {};
    case WindowOpenStyle::FromRight: return {size.x + OffScreenMargin, 0.0f};
    case WindowOpenStyle::FromBottom: return {0.0f, -size.y - OffScreenMargin};
    case WindowOpenStyle::FromLeft: return {-size.x - OffScreenMargin, 0.0f};
    case WindowOpenStyle::FromTop: return {0.0f, size.y + OffScreenMargin};
    }
    return {};
}

// Casts the object's transform once and keeps the result in a mutable handle, so that const
// methods can fill it too.
RectTransform* BaseWindow::GetRectTransform() const
{
    if (RectTransform* known = m_rectTransform.Get()) return known;
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (!rect) {
        Log::Error("ui: window \"" + GetName() + "\" has no rectangle; it opens and closes without moving");
        return nullptr;
    }
    m_rectTransform = rect;
    return rect;
}

Vector2 BaseWindow::GetPosition() const
{
    const RectTransform* rect = GetRectTransform();
    return rect ? rect->GetAnchoredPosition() : Vector2{};
}

void BaseWindow::SetPosition(Vector2 position)
{
    if (RectTransform* rect = GetRectTransform()) rect->SetAnchoredPosition(position);
}

void BaseWindow::OnEnable()
{
    SetPosition(m_currentWindowState == WindowState::Closed ? m_closedPosition : m_openedPosition);
}

void BaseWindow::SendActiveScreenEvent()
{
    const std::string name = WindowName();
    if (name.empty() || !OruPluginWrapper::HasInstance()) return;
    OruPluginWrapper::SetActiveScreen(name);
}

void BaseWindow::Open(WindowOpenStyle style)
{
    SendActiveScreenEvent();
    StopAllRoutines();
    OnStartOpen.Invoke();
    // Activating an inactive window in the Closed state runs OnEnable, which puts it at
    // m_closedPosition, so the slide starts there. A window already active slides on from where it
    // stands.
    GetGameObject().SetActive(true);
    switch (style) {
    case WindowOpenStyle::None:
        SetPosition(m_openedPosition);
        OnOpen.Invoke();
        break;
    case WindowOpenStyle::FromBottom:
    case WindowOpenStyle::FromTop:
        StartSlide(true, m_openedPosition, m_closedPosition.y, SlideEnd::Opened);
        break;
    case WindowOpenStyle::FromRight:
    case WindowOpenStyle::FromLeft:
        StartSlide(false, m_openedPosition, GetClosedPosition(style).x, SlideEnd::Opened);
        break;
    }
}

// Returns before a slide has finished; OnClose marks the moment the window is really hidden.
bool BaseWindow::Close(WindowOpenStyle style)
{
    StopAllRoutines();
    OnStartClose.Invoke();
    switch (style) {
    case WindowOpenStyle::None:
        GetGameObject().SetActive(false);
        OnClose.Invoke();
        break;
    case WindowOpenStyle::FromBottom:
        StartSlide(true, m_closedPosition, m_openedPosition.y, SlideEnd::HiddenNextFrame);
        break;
    case WindowOpenStyle::FromTop:
        StartSlide(true, m_closedPosition, m_openedPosition.y, SlideEnd::HiddenAtOnce);
        break;
    case WindowOpenStyle::FromRight:
    case WindowOpenStyle::FromLeft:
        StartSlide(false, GetClosedPosition(style), m_openedPosition.x, SlideEnd::HiddenAtOnce);
        break;
    }
    return true;
}

// otherEnd is not where the slide starts: it only gives the full distance from which the speed is
// worked out.
void BaseWindow::StartSlide(bool vertical, Vector2 target, float otherEnd, SlideEnd end)
{
    if (!GetGameObject().IsActiveInHierarchy()) {
        // Only a closing window can be hidden here (opening activates it first,
        // or its parent is hidden): it is already out of sight, so it is done.
        SetPosition(target);
        if (end == SlideEnd::Opened) OnOpen.Invoke();
        else OnClose.Invoke();
        return;
    }
    StartRoutine(SlideCoroutine(vertical, target, otherEnd, end));
}

Routine BaseWindow::SlideCoroutine(bool vertical, Vector2 target, float otherEnd, SlideEnd end)
{
    const float goal = Along(target, vertical);
    const float from = Along(GetPosition(), vertical);
    // +1: the window stands above (or right of) the target, -1 below, 0 on it.
    const float side = from > goal ? 1.0f : (from < goal ? -1.0f : 0.0f);
    // The speed covers the full slide in m_moveTime wherever the window starts,
    // and always heads for the target: a slide whose far end lies on the wrong
    // side, or whose travel is zero, must still arrive rather than run forever.
    const float travel = std::fabs(goal - otherEnd);
    // With the window at y -1970, the target at 0 and 0.1 s to move, side is -1 and the speed
    // about +19700 units a second. A frame of 0.2 s counts as 0.05 s and moves it about 985.
    const float speed = m_moveTime > 0.0f ? -side * travel / m_moveTime : 0.0f;
    // At zero speed the loop would never end, so a move time of zero or less, or zero travel,
    // skips it and lands after one frame.
    const bool arriveAtOnce = side == 0.0f || !(std::fabs(speed) > 0.0f) || !std::isfinite(speed);
    co_await WaitFrame();
    while (!arriveAtOnce) {
        const float delta = speed * std::min(MaxStepSeconds, Time::DeltaTime());
        Vector2 position = GetPosition();
        const float next = Along(position, vertical) + delta;
        // A step that would reach or pass the goal is not taken; the exact target is set after the
        // loop.
        const bool stillShort = side > 0.0f ? next > goal : next < goal;
        if (!stillShort) break;
        SetAlong(position, vertical, next);
        SetPosition(position);
        co_await WaitFrame();
    }
    // Sets both axes, so the one the slide left alone ends on the target as well.
    SetPosition(target);
    switch (end) {
    case SlideEnd::Opened:
        co_await WaitFrame();
        OnOpen.Invoke();
        break;
    case SlideEnd::HiddenNextFrame:
        co_await WaitFrame();
        GetGameObject().SetActive(false);
        OnClose.Invoke();
        break;
    case SlideEnd::HiddenAtOnce:
        GetGameObject().SetActive(false);
        OnClose.Invoke();
        break;
    }
}

void BaseWindow::DefferedOpen(float seconds)
{
    GetGameObject().SetActive(true);
    SetPosition(m_closedPosition);
    StartRoutine(DefferedOpenCoroutine(m_openStyle, seconds));
}

void BaseWindow::DefferedOpen(WindowOpenStyle style, float seconds)
{
    GetGameObject().SetActive(true);
    // Has to follow the activation, because OnEnable uses the closed position of the window's own
    // style, which may lie on another side.
    SetPosition(GetClosedPosition(style));
    StartRoutine(DefferedOpenCoroutine(style, seconds));
}

Routine BaseWindow::DefferedOpenCoroutine(WindowOpenStyle style, float seconds)
{
    co_await WaitSeconds(seconds);
    Open(style);   // stops this routine, which ends here
}

void BaseWindow::FastOpen()
{
    SendActiveScreenEvent();
    GetGameObject().SetActive(true);
    SetPosition(m_openedPosition);
}

void BaseWindow::FastClose()
{
    GetGameObject().SetActive(false);
    SetPosition(m_closedPosition);
}
