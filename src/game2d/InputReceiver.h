#pragma once
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "src/ui/kit/TapState.h"

#include <limits>

class CameraManager;
class Canvas;
class NumberColoring;

// Turns the pointer events of the surface over the 2D picture into colouring
// and camera actions: a short tap paints the cell under the finger on release,
// a one-finger drag pans, two fingers pinch-zoom, the wheel zooms, and a press
// held still for more than 0.15 s enters brush mode, which paints every cell
// the finger passes (with the loupe over it) until the finger lifts. Every way
// out of brush mode sets the brush type back to Singular and hides the loupe.
class InputReceiver : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IDragHandler,
                      public IScrollHandler {
public:
    using TapState = ::TapState;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    TapState GetCurrentTapState() const { return m_currentTapState; }

    // Scene wiring, as the 2D scene builds it. The camera and the colouring
    // engine are the open session's; these serve a scene without a session.
    void SetCanvas(Canvas* canvas);
    void SetCameraManager(CameraManager* cameraManager);
    void SetNumberColoring(NumberColoring* numberColoring);

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    bool CheckMultiTouch(Vector2 pointer);
    void CheckLongTap();
    void RepeatTapNearEdges();
    void LeaveBrushMode();
    void TapAt(Vector2 screenPoint);
    CameraManager* Cameras() const;
    NumberColoring* Coloring() const;

    Handle<Canvas> m_canvas;
    Clock::TimePoint m_downTime = Clock::TimePoint::min();
    float m_longTapTime = 0.15f;
    Vector2 m_mousePrev{};
    float m_touchesDelta = std::numeric_limits<float>::lowest();
    bool m_currentZoomLogged = false;
    TapState m_currentTapState = TapState::None;
    Handle<CameraManager> m_cameraManager;
    Handle<NumberColoring> m_numberColoring;
};
