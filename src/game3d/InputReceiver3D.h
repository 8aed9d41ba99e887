#pragma once
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventHandlers.h"
#include "src/game2d/InputReceiver.h"

#include <limits>

class TouchManager;

// Turns the pointer events of the surface over the 3D view into colouring and
// camera actions: a short tap colours the cube under the finger on release, a
// one-finger drag turns the camera around the model, two fingers and the wheel
// zoom, and a press held still for more than 0.15 s enters brush mode, which
// colours every cube the finger passes until it lifts. Every way out of brush
// mode sets the brush type back to Singular.
class InputReceiver3D : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IDragHandler,
                        public IScrollHandler {
public:
    using TapState = InputReceiver::TapState;

    static constexpr float SmallestCameraSize = 3.0f;
    static constexpr float LargestCameraSize = 25.0f;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    TapState GetCurrentTapState() const { return CurrentTapState; }
    // The fade the cubes get at a camera size: 0 from 15 up, 1 from 5 down.
    static float FadeFor(float cameraSize);

    // Scene wiring.
    void SetCamera(Camera* camera) { m_camera = camera; }
    void SetTouchManager(TouchManager* touchManager);

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    bool CheckMultiTouch(Vector2 pointer);
    void CheckLongTap();
    void TurnCamera(Vector2 pointer);
    void PinchZoom(Vector2 pointer);
    // Sets the camera size keeping the world point under screenPoint where it is.
    void ZoomAround(Vector2 from, Vector2 to, float size);
    void CheckCube(Vector2 screenPoint, bool isVibro);

    Clock::TimePoint m_downTime = Clock::TimePoint::min();
    float m_longTapTime = 0.15f;
    Vector3 m_tapPosition{};
    Vector2 m_mousePrev{};
    float m_touchesDelta = std::numeric_limits<float>::lowest();
    TapState CurrentTapState = TapState::None;
    Handle<Camera> m_camera;
    Handle<TouchManager> m_touchManager;
};
