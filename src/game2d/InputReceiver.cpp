/*
 * Runs one gesture at a time as a state machine: a press sets Down, and then movement, time or a
 * second finger decides whether it becomes a pan, a brush stroke or a pinch. Drag and release
 * events act according to that state, while Update polls for what is not taken from an event, such
 * as the hold time. Painting of every kind ends in TapAt, and view changes go to the camera
 * manager. Both targets are looked up at each use, the open session's first, and skipped when
 * absent.
 */
#include "src/game2d/InputReceiver.h"

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "src/game2d/CameraManager.h"
#include "src/game2d/Loupe.h"
#include "src/game2d/NewWorkbookManager.h"
#include "src/game2d/NumberColoring.h"
#include "src/game2d/TouchPoints.h"
#include "src/game2d/WorkbookModel.h"
#include "src/services/AnalyticsManager.h"
#include "src/ui/kit/Touches.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <vector>

namespace {
void SetBrushType(ColorizationModeModel::BrushType type)
{
    if (WorkbookModel* model = WorkbookModel::Instance()) model->GetColorizationModeModel().SetCurrentSpaceType(type);
}
}  // namespace

void InputReceiver::SetCanvas(Canvas* canvas) { m_canvas = canvas; }

void InputReceiver::SetCameraManager(CameraManager* cameraManager) { m_cameraManager = cameraManager; }

void InputReceiver::SetNumberColoring(NumberColoring* numberColoring) { m_numberColoring = numberColoring; }

CameraManager* InputReceiver::Cameras() const
{
    if (const NewWorkbookManager* session = NewWorkbookManager::Instance())
        if (CameraManager* camera = session->GetCameraManager()) return camera;
    return m_cameraManager.Get();
}

NumberColoring* InputReceiver::Coloring() const
{
    if (const NewWorkbookManager* session = NewWorkbookManager::Instance())
        if (NumberColoring* coloring = session->GetNumberColoring()) return coloring;
    return m_numberColoring.Get();
}

// Starts a pinch when at least two fingers are down, else changes nothing. Brush mode is left
// before the state is overwritten, since LeaveBrushMode is what hides the loupe and resets the
// type.
bool InputReceiver::CheckMultiTouch(Vector2 pointer)
{
    const std::vector<Touch> down = Touches::Down();
    if (down.size() < 2) return false;
    m_touchesDelta = Vector2::Distance(down[0].position, down[1].position);
    m_mousePrev = pointer;
    if (m_currentTapState == TapState::BrushMode) LeaveBrushMode();
    m_currentZoomLogged = false;
    m_currentTapState = TapState::Multitouch;
    return true;
}

void InputReceiver::OnPointerDown(PointerEventData& eventData)
{
    if (CheckMultiTouch(eventData.position)) return;
    // A press can arrive when the last stroke never got its release; its loupe and brush type are
    // cleared first.
    if (m_currentTapState == TapState::BrushMode) LeaveBrushMode();
    m_currentTapState = TapState::Down;
    // UTC: a time zone or daylight-saving change during a press neither fires nor blocks the long press.
    m_downTime = Clock::UtcNow();
    m_mousePrev = eventData.position;
}

void InputReceiver::Update()
{
    switch (m_currentTapState) {
    case TapState::Down:
        if (!CheckMultiTouch(Touches::PointerPosition())) CheckLongTap();
        break;
    case TapState::Multitouch:
        // With no touch left the pinch is over, even if no release reached this surface.
        if (Touches::Down().empty()) m_currentTapState = TapState::None;
        break;
    case TapState::BrushMode:
        if (!CheckMultiTouch(Touches::PointerPosition())) RepeatTapNearEdges();
        break;
    case TapState::None:
    case TapState::Drag:
        CheckMultiTouch(Touches::PointerPosition());
        break;
    }
}

// Entering brush mode taps nothing by itself; the cell under the finger is painted by the next
// drag, by the edge repeat or at release.
void InputReceiver::CheckLongTap()
{
    if (m_downTime == Clock::TimePoint::min()) return;   // no press pending
    const std::chrono::duration<double> held = Clock::UtcNow() - m_downTime;
    if (held.count() <= m_longTapTime) return;
    SetBrushType(ColorizationModeModel::BrushType::Plural);
    m_currentTapState = TapState::BrushMode;
    if (CameraManager* camera = Cameras()) {
        camera->SwitchLoupeOnOff(true);
        camera->UpdateLoupe(Touches::PointerPosition());
    }
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->LongTapActivated();
}

void InputReceiver::RepeatTapNearEdges()
{
    // The view does not scroll by itself: near the workspace's edges the cell
    // under a finger held still is tapped again every frame.
    const Canvas* canvas = m_canvas.Get();
    CameraManager* camera = Cameras();
    const RectTransform* workspace = camera ? camera->GetWorkspaceRect() : nullptr;
    if (!canvas || !workspace || Screen::Width() <= 0 || Screen::Height() <= 0) return;
    const float scale = canvas->GetScaleFactor();
    if (scale <= 0.0f) return;

    const Vector2 canvasSize = canvas->GetSize();
    const Vector2 pointer = Touches::PointerPosition();
    // The pointer goes from screen pixels to canvas units: on a screen 1080 wide with a canvas of
    // 540, x 270 becomes 135.
    const Vector2 p{pointer.x / static_cast<float>(Screen::Width()) * canvasSize.x,
                    pointer.y / static_cast<float>(Screen::Height()) * canvasSize.y};
    const Loupe* loupe = camera->GetLoupe();
    const Vector2 loupeSize = loupe ? loupe->GetSize() : Vector2{};
    // The workspace's edges in canvas units from the canvas's lower-left corner
    // (a root canvas's world space is screen pixels). For a workspace anchored
    // at the canvas's top-left corner these are its offsets from the anchors.
    const std::array<Vector3, 4> corners = workspace->GetWorldCorners();
    const float left = corners[0].x / scale, bottom = corners[0].y / scale;
    const float right = corners[2].x / scale, top = corners[2].y / scale;
    const float height = top - bottom;

    // True within a quarter of the loupe's width of a side edge: 50 units for a loupe 200 wide.
    // Without a loupe the margin is zero.
    if (right < p.x + loupeSize.x / 4.0f || left > p.x - loupeSize.x / 4.0f) {
        camera->UpdateLoupe(pointer);
        TapAt(pointer);
    }
    // The upper margin is three quarters of the loupe's height, 150 units for 200, and the lower
    // one a tenth of the workspace's height. The test is separate from that for the sides, so in a
    // corner the cell is tapped twice in a frame.
    if (p.y + 3.0f * loupeSize.y / 4.0f > top || p.y < bottom + height / 10.0f) {
        camera->UpdateLoupe(pointer);
        TapAt(pointer);
    }
}

void InputReceiver::OnDrag(PointerEventData& eventData)
{
    switch (m_currentTapState) {
    case TapState::Down:
        // The finger moved before the hold time: a pan for the rest of the gesture.
        m_currentTapState = TapState::Drag;
        break;
    case TapState::Drag:
        // The event that ended Down left m_mousePrev at the press, so the first pan makes up that
        // distance: with a press at x 100 and events at 104 and 110, the first Move gets 10.
        if (CameraManager* camera = Cameras()) camera->Move(eventData.position - m_mousePrev);
        m_mousePrev = eventData.position;
        break;
    case TapState::Multitouch: {
        const std::vector<Touch> down = Touches::Down();
        if (down.size() < 2) break;
        const float distance = Vector2::Distance(down[0].position, down[1].position);
        // Fingers that were almost together would give a huge or undefined ratio, so that step
        // does not zoom but still sets the next base.
        if (m_touchesDelta >= Touches::LeastPinchPixels) {
            if (CameraManager* camera = Cameras()) camera->ChangeZoom(distance / m_touchesDelta);
            if (!m_currentZoomLogged) {
                m_currentZoomLogged = true;
                if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->ZoomDone();
            }
        }
        // The base moves on with each event, so the factors multiply: 200 to 220 to 242 pixels
        // sends 1.1 twice, 1.21 in all.
        m_touchesDelta = distance;
        break;
    }
    case TapState::BrushMode: {
        TouchPoints::ForEachStrokePoint(eventData.position, eventData.delta, [this](Vector2 point) { TapAt(point); });
        if (CameraManager* camera = Cameras()) camera->UpdateLoupe(eventData.position);
        break;
    }
    case TapState::None:
        break;
    }
}

void InputReceiver::OnPointerUp(PointerEventData& eventData)
{
    switch (m_currentTapState) {
    case TapState::BrushMode:
        // Tapped before leaving, while the brush type is still Plural.
        TapAt(eventData.position);
        LeaveBrushMode();
        break;
    case TapState::Multitouch:
        if (CameraManager* camera = Cameras()) camera->EndZoom();
        break;
    case TapState::Down:
        TapAt(eventData.position);   // a tap paints on release, never on press
        break;
    case TapState::Drag:
    case TapState::None:
        break;
    }
    // Any release ends the gesture, so after a pinch the remaining finger does not pan until it is
    // pressed again. Two fingers still down start a new pinch at the next Update.
    m_currentTapState = TapState::None;
}

void InputReceiver::OnScroll(PointerEventData& eventData)
{
    if (CameraManager* camera = Cameras()) camera->Scroll(eventData.scrollDelta.y);
}

void InputReceiver::OnApplicationPause(bool paused)
{
    if (!paused) return;
    if (m_currentTapState == TapState::BrushMode) LeaveBrushMode();
    // The toolkit forgets its pointers while the game is away, so no release
    // will end a gesture cut by the pause: it is over here.
    m_currentTapState = TapState::None;
    m_downTime = Clock::TimePoint::min();
}

// Leaves m_currentTapState alone; each caller sets the next state afterwards.
void InputReceiver::LeaveBrushMode()
{
    if (CameraManager* camera = Cameras()) camera->SwitchLoupeOnOff(false);
    SetBrushType(ColorizationModeModel::BrushType::Singular);
}

void InputReceiver::TapAt(Vector2 screenPoint)
{
    if (NumberColoring* coloring = Coloring()) coloring->TryClickPixel(screenPoint);
}
