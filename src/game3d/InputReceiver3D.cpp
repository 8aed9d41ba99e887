/*
 * Runs the gestures on the 3D view as a state machine: pointer events and the per-frame Update
 * move CurrentTapState, and that state decides what a drag or a release does. A press starts as
 * Down and becomes Drag on the first movement, BrushMode once held long enough, or Multitouch when
 * a second finger lands. Camera changes work on differences from m_mousePrev and m_touchesDelta,
 * so a handler that uses them must also store the new values for the next event. Zooming also
 * passes the new size on as a fade for the cubes.
 */
#include "src/game3d/InputReceiver3D.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "src/game2d/TouchPoints.h"
#include "src/game2d/WorkbookModel.h"
#include "src/game3d/GameController.h"
#include "src/game3d/TouchManager.h"
#include "src/ui/kit/Touches.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {
using Touches::LeastPinchPixels;
using Touches::PointerPosition;

// A drag as long as the screen is wide turns the camera half a circle; both axes use the width, so
// equal finger travel gives equal angles.
constexpr float DegreesPerScreenWidth = 180.0f;
// Stays short of 90 degrees, where looking straight up or down makes yaw and roll
// indistinguishable.
constexpr float PitchLimitDegrees = 80.0f;
constexpr float DriftPerDrag = 0.2f;
constexpr float WheelStep = 1.1f;
constexpr float FadeGoneSize = 15.0f;
constexpr float FadeFullSize = 5.0f;

void SetBrushType(ColorizationModeModel::BrushType type)
{
    if (WorkbookModel* model = WorkbookModel::Instance()) model->GetColorizationModeModel().SetCurrentSpaceType(type);
}

void ApplyFade(float size)
{
    const float fade = InputReceiver3D::FadeFor(size);
    GameController* controller = GameController::Instance();
    controller->SetTransparentColorByOffsetZ(fade);
    controller->OnDepthCameraChange(fade);
}
}  // namespace

void InputReceiver3D::SetTouchManager(TouchManager* touchManager) { m_touchManager = touchManager; }

// The ends are passed in descending order so that the fade grows as the camera closes in: size 10
// gives (10 - 15) / (5 - 15) = 0.5.
float InputReceiver3D::FadeFor(float cameraSize) { return Mathf::InverseLerp(FadeGoneSize, FadeFullSize, cameraSize); }

// Starts a pinch when two fingers are down, taking their present gap and the pointer as its
// baseline. Brush mode is ended first, because once the state is overwritten no later handler
// would know to restore the brush type.
bool InputReceiver3D::CheckMultiTouch(Vector2 pointer)
{
    const std::vector<Touch> down = Touches::Down();
    if (down.size() < 2) return false;
    m_touchesDelta = Vector2::Distance(down[0].position, down[1].position);
    m_mousePrev = pointer;
    if (CurrentTapState == TapState::BrushMode) SetBrushType(ColorizationModeModel::BrushType::Singular);
    CurrentTapState = TapState::Multitouch;
    return true;
}

// A second finger takes precedence, so it starts a pinch instead of restarting the press. The
// brush type is restored before the state changes, in case the earlier press got no release.
void InputReceiver3D::OnPointerDown(PointerEventData& /*eventData*/)
{
    const Vector2 pointer = PointerPosition();
    if (CheckMultiTouch(pointer)) return;
    if (CurrentTapState == TapState::BrushMode) SetBrushType(ColorizationModeModel::BrushType::Singular);
    // UTC: a time zone or daylight-saving change during a press neither fires nor blocks the long press.
    m_downTime = Clock::UtcNow();
    m_tapPosition = {pointer.x, pointer.y, 0.0f};
    m_mousePrev = pointer;
    CurrentTapState = TapState::Down;
}

void InputReceiver3D::Update()
{
    switch (CurrentTapState) {
    case TapState::Down:
        // The finger count is tested first, so two resting fingers become a pinch and not a long
        // press.
        if (!CheckMultiTouch(PointerPosition())) CheckLongTap();
        break;
    case TapState::Multitouch:
        // Ends a pinch whose release event did not arrive; a finger still down keeps it alive.
        if (Touches::Down().empty()) CurrentTapState = TapState::None;
        break;
    case TapState::None:
    case TapState::Drag:
    case TapState::BrushMode:
        CheckMultiTouch(PointerPosition());
        break;
    }
}

void InputReceiver3D::CheckLongTap()
{
    // Must come before the subtraction, for which the min() marker is no usable start time.
    if (m_downTime == Clock::TimePoint::min()) return;   // no press pending
    const std::chrono::duration<double> held = Clock::UtcNow() - m_downTime;
    if (held.count() <= m_longTapTime) return;
    SetBrushType(ColorizationModeModel::BrushType::Plural);
    CurrentTapState = TapState::BrushMode;
}

// The event that ends Down turns nothing and leaves m_mousePrev at the press point, so the next
// drag event turns by the whole distance moved since the press.
void InputReceiver3D::OnDrag(PointerEventData& eventData)
{
    switch (CurrentTapState) {
    case TapState::Down:
        CurrentTapState = TapState::Drag;   // moved before the hold time: a turn for the rest of the gesture
        break;
    case TapState::Drag:
        TurnCamera(PointerPosition());
        break;
    case TapState::Multitouch:
        PinchZoom(PointerPosition());
        break;
    case TapState::BrushMode:
        TouchPoints::ForEachStrokePoint(eventData.position, eventData.delta,
                                        [this](Vector2 point) { CheckCube(point, false); });
        break;
    case TapState::None:
        break;
    }
}

void InputReceiver3D::TurnCamera(Vector2 pointer)
{
    Camera* camera = m_camera.Get();
    const float width = static_cast<float>(Screen::Width());
    if (!camera || width <= 0.0f) return;
    Transform& transform = camera->GetTransform();
    const Vector2 moved = pointer - m_mousePrev;
    const Vector3 angles = transform.GetEulerAngles();
    float pitch = angles.x - moved.y / width * DegreesPerScreenWidth;
    // Brings the angle into -180 to 180 before clamping. A camera tilted to -10 may read as 350,
    // which would otherwise be clamped to 80 and flip the view.
    if (pitch > 180.0f) pitch -= 360.0f;
    else if (pitch < -180.0f) pitch += 360.0f;
    pitch = Mathf::Clamp(pitch, -PitchLimitDegrees, PitchLimitDegrees);
    const float yaw = angles.y + moved.x / width * DegreesPerScreenWidth;
    transform.SetRotation(Quaternion::Euler(pitch, yaw, 0.0f));
    m_mousePrev = pointer;

    // Each turn eases the camera back towards the model's centre, which zooming moved it away from.
    Vector3 back = Vector3{} - transform.GetPosition();
    // Limits the step to 0.2 units per drag event: from 5 units away the camera moves to 4.8,
    // while from 0.15 it lands exactly on the centre without overshooting.
    if (back.Magnitude() > DriftPerDrag) back = back.Normalized() * DriftPerDrag;
    transform.SetPosition(transform.GetPosition() + back);
}

void InputReceiver3D::PinchZoom(Vector2 pointer)
{
    const std::vector<Touch> down = Touches::Down();
    Camera* camera = m_camera.Get();
    if (down.size() < 2 || !camera) return;
    const float distance = Vector2::Distance(down[0].position, down[1].position);
    // A gap this small, or the unset starting value, would give a wild or undefined ratio, so the
    // event only renews the baseline.
    if (m_touchesDelta < LeastPinchPixels || distance < LeastPinchPixels) {
        m_touchesDelta = distance;
        m_mousePrev = pointer;
        return;
    }
    // Spreading the fingers from 200 to 250 pixels is a ratio of 1.25, which takes a size of 10
    // down to 8 and so magnifies the model.
    const float size = Mathf::Clamp(camera->orthographicSize() / (distance / m_touchesDelta), SmallestCameraSize,
                                    LargestCameraSize);
    // Going from the previous pointer to the present one lets a pinch that also slides pan the
    // view.
    ZoomAround(m_mousePrev, pointer, size);
    m_touchesDelta = distance;
    ApplyFade(size);
    m_mousePrev = pointer;
}

void InputReceiver3D::OnScroll(PointerEventData& eventData)
{
    Camera* camera = m_camera.Get();
    if (!camera) return;
    // One step of +1 divides the size by 1.1, so 10 becomes about 9.09; a step of -1 undoes it
    // unless a limit was reached.
    const float size = Mathf::Clamp(camera->orthographicSize() * std::pow(WheelStep, -eventData.scrollDelta.y),
                                    SmallestCameraSize, LargestCameraSize);
    ZoomAround(eventData.position, eventData.position, size);
    ApplyFade(size);
}

void InputReceiver3D::ZoomAround(Vector2 from, Vector2 to, float size)
{
    Camera* camera = m_camera.Get();
    if (!camera || !std::isfinite(size)) return;
    // Has to be read at the old size and the second point at the new one; their difference is the
    // shift applied to the camera.
    const Vector3 before = camera->ScreenToWorldPoint({from.x, from.y, 0.0f});
    camera->SetOrthographicSize(size);
    const Vector3 after = camera->ScreenToWorldPoint({to.x, to.y, 0.0f});
    camera->GetTransform().Translate(before - after);
}

void InputReceiver3D::OnPointerUp(PointerEventData& eventData)
{
    // Only a press that neither moved, nor was held long, nor gained a second finger is still Down
    // here and counts as a tap.
    if (CurrentTapState == TapState::Down) CheckCube(eventData.position, true);
    else if (CurrentTapState == TapState::BrushMode) SetBrushType(ColorizationModeModel::BrushType::Singular);
    CurrentTapState = TapState::None;
}

void InputReceiver3D::OnApplicationPause(bool paused)
{
    if (!paused) return;
    if (CurrentTapState == TapState::BrushMode) {
        SetBrushType(ColorizationModeModel::BrushType::Singular);
        CurrentTapState = TapState::None;
    }
    // Time spent in the background must not count as holding, or a press kept across the pause
    // would turn into brush mode on return.
    m_downTime = Clock::TimePoint::min();
}

void InputReceiver3D::CheckCube(Vector2 screenPoint, bool isVibro)
{
    if (TouchManager* touches = m_touchManager.Get()) touches->CheckCube(screenPoint, isVibro);
}
