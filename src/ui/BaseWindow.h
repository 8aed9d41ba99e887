#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

#include <string>

class Canvas;
class RectTransform;

// The base of every full-screen window. It knows where the window stands when
// closed (50 units beyond the canvas edge of its side), slides it in and out
// one step a frame, and raises OnStartOpen / OnOpen / OnStartClose / OnClose
// around that. A new Open or Close cancels the slide under way, whose events
// are then never raised. Which window is on top belongs to WindowManager.
//
// A window class that overrides Open() or Close() hides the overloads of the
// same name: add `using BaseWindow::Open;` / `using BaseWindow::Close;`. One
// that overrides OnEnable calls BaseWindow::OnEnable first.
class BaseWindow : public Component {
public:
    enum class WindowOpenStyle { None = 0, FromRight = 1, FromBottom = 2, FromLeft = 3, FromTop = 4 };
    enum class WindowState { Opened = 0, Closed = 1 };

    Event<> OnStartOpen;
    Event<> OnOpen;
    Event<> OnStartClose;
    Event<> OnClose;

    // The overridable operations, in their slot order.
    virtual bool EnableBanner() const { return false; }
    // The screen name reported to the advertising facade; empty reports nothing.
    virtual std::string WindowName() const = 0;
    // Keeps the canvas and works out the closed position of the window's own
    // style from the canvas as it is now; setClosePosition also moves it there.
    virtual void InitCanvas(Canvas* canvas, bool setClosePosition);
    virtual void Open() { Open(m_openStyle); }
    // True tells the window manager to take the window off its stack.
    virtual bool Close() { return Close(m_openStyle); }
    virtual bool Close(WindowOpenStyle style);
    virtual void SendActiveScreenEvent();

    void Open(WindowOpenStyle style);
    // Activates the window at its closed position and opens it after `seconds`
    // of game time, with its own style or the given one.
    void DefferedOpen(float seconds);
    void DefferedOpen(WindowOpenStyle style, float seconds);
    // Shown or hidden in place: no slide is stopped and no event is raised.
    void FastOpen();
    void FastClose();

    // The closed position of any style on the canvas as it is now; (0, 0) for None.
    Vector2 GetClosedPosition(WindowOpenStyle style) const;
    // The window's own rectangle; null when its object has none.
    RectTransform* GetRectTransform() const;

    // What a template sets per window.
    WindowOpenStyle GetOpenStyle() const { return m_openStyle; }
    void SetOpenStyle(WindowOpenStyle style) { m_openStyle = style; }
    Vector2 GetOpenedPosition() const { return m_openedPosition; }
    void SetOpenedPosition(Vector2 position) { m_openedPosition = position; }
    Vector2 GetClosedPositionOfOwnStyle() const { return m_closedPosition; }
    float GetMoveTime() const { return m_moveTime; }
    void SetMoveTime(float seconds) { m_moveTime = seconds; }
    WindowState GetCurrentWindowState() const { return m_currentWindowState; }
    void SetCurrentWindowState(WindowState state) { m_currentWindowState = state; }
    Canvas* GetCanvas() const { return m_canvas.Get(); }

protected:
    // Coming back from inactive, the window stands at its closed position (or
    // at its opened one when its template says it starts opened).
    void OnEnable() override;

private:
    enum class SlideEnd { Opened, HiddenAtOnce, HiddenNextFrame };

    Routine SlideCoroutine(bool vertical, Vector2 target, float otherEnd, SlideEnd end);
    Routine DefferedOpenCoroutine(WindowOpenStyle style, float seconds);
    void StartSlide(bool vertical, Vector2 target, float otherEnd, SlideEnd end);
    Vector2 GetPosition() const;
    void SetPosition(Vector2 position);

    WindowOpenStyle m_openStyle = WindowOpenStyle::FromBottom;
    Handle<Canvas> m_canvas;
    mutable Handle<RectTransform> m_rectTransform;
    Vector2 m_openedPosition{};
    Vector2 m_closedPosition{};
    float m_moveTime = 0.1f;
    WindowState m_currentWindowState = WindowState::Closed;
};
