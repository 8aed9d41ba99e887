#include "src/game2d/CameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "src/core/MySystemInfo.h"
#include "src/game2d/Loupe.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
// World units of margin around the picture while zoomed in, and how far the bounds sit above it.
constexpr float BoundsMargin = 0.9f;
constexpr float BoundsLift = 0.2f;
// The loupe camera's half height in cells.
constexpr float TabletLoupeCells = 2.0f;
constexpr float PhoneLoupeCells = 1.92f;
// Canvas units per loupe-precision unit at the largest zoom: a cell is then
// 400 / (2 x 2) = 100 units on tablets and 500 / (2 x 1.92), about 130, on phones.
constexpr float TabletZoomUnits = 400.0f;
constexpr float PhoneZoomUnits = 500.0f;
// The view reaches this far above the workspace, under the top bar.
constexpr float ViewportOverTopUnits = 150.0f;
// At zoom 1 the view is 2 world units wide but never less than 2.4 tall.
constexpr float LeastOrtoSize = 1.2f;
constexpr float CameraZ = -10.0f;
constexpr float WheelStepFactor = 1.1f;
constexpr float ZoomOvershootAllowed = 0.5f;
constexpr int EaseZoomFrames = 3;
constexpr float MoveZoomSeconds = 0.3f;

// Moves [low, low + length] inside [boundsLow, boundsLow + boundsLength]; a
// longer span is centred on the bounds instead.
float KeepInside(float low, float length, float boundsLow, float boundsLength)
{
    if (length > boundsLength) return boundsLow + boundsLength / 2.0f - length / 2.0f;
    if (low < boundsLow) low += boundsLow - low;
    if (low + length > boundsLow + boundsLength) low -= low + length - (boundsLow + boundsLength);
    return low;
}
}  // namespace

void CameraManager::Init(int width, int height)
{
    if (width <= 0 || height <= 0) {
        Log::Error("camera: picture of " + std::to_string(width) + " x " + std::to_string(height) +
                   " cells cannot be fitted; the view stays as it is");
        return;
    }
    if (!m_camera.IsAlive() || !m_canvasRectTransform.IsAlive() || !m_cameraSpace.IsAlive())
        Log::Error("camera: the picture camera, canvas or workspace is not set; the picture is not fitted");

    const float a = static_cast<float>(std::max(width, height)) / 2.0f;
    const float w = static_cast<float>(width) / a;
    const float h = static_cast<float>(height) / a;
    m_zeroBounds = Rect{-w / 2.0f, -h / 2.0f, w, h};
    const float boundsWidth = w + 2.0f * BoundsMargin;
    const float boundsHeight = h + 2.0f * BoundsMargin;
    m_bounds = Rect{-boundsWidth / 2.0f, BoundsLift - boundsHeight / 2.0f, boundsWidth, boundsHeight};

    m_loupePrecision = (MySystemInfo::IsTablet() ? TabletLoupeCells : PhoneLoupeCells) / a;
    if (Loupe* loupe = m_loupe.Get()) loupe->SetLoupePrecision(m_loupePrecision);

    m_fittedScreen = std::pair{Screen::Width(), Screen::Height()};
    InternalUpdate({});
    // The window's layout settles during the next frame; fit again after it.
    StartRoutine(RefreshNextFrameCoroutine());
}

void CameraManager::LateUpdate()
{
    if (!m_fittedScreen) return;
    const std::pair screen{Screen::Width(), Screen::Height()};
    if (screen == *m_fittedScreen) return;
    // Fitted as a newly opened picture is: now, and again once the layout
    // has followed the new size.
    m_fittedScreen = screen;
    InternalUpdate({});
    StartRoutine(RefreshNextFrameCoroutine());
}

Routine CameraManager::RefreshNextFrameCoroutine()
{
    co_await WaitFrame();
    InternalUpdate({});
}

void CameraManager::EnableBackCamera()
{
    Camera* back = m_backCamera.Get();
    if (!back) return;
    back->GetGameObject().SetActive(true);
    back->SetEnabled(true);
}

void CameraManager::InternalUpdate(Vector2 cameraDelta)
{
    Camera* camera = m_camera.Get();
    const RectTransform* workspace = m_cameraSpace.Get();
    const RectTransform* canvas = m_canvasRectTransform.Get();
    if (!camera || !workspace || !canvas) return;
    const float canvasHeight = canvas->GetRect().height;
    if (canvasHeight <= 0.0f) return;   // the canvas is not laid out yet

    // The anchored heights of the workspace and its parents, up to the canvas.
    float anchoredY = 0.0f;
    for (const Transform* t = workspace; t && t->GetGameObject().GetName() != "Canvas"; t = t->GetParent())
        if (const auto* rect = dynamic_cast<const RectTransform*>(t)) anchoredY += rect->GetAnchoredPosition().y;
    const float workspaceHeight = workspace->GetSizeDelta().y;
    const Rect viewport{0.0f, 1.0f - (workspaceHeight - anchoredY) / canvasHeight, 1.0f,
                        (workspaceHeight + ViewportOverTopUnits) / canvasHeight};
    camera->SetRect(viewport);
    m_defaultRect = viewport;

    const PixelRect pixels = camera->pixelRect();
    if (pixels.width <= 0 || pixels.height <= 0) return;   // a minimised window shows nothing to fit
    const float pixelWidth = static_cast<float>(pixels.width);
    const float pixelHeight = static_cast<float>(pixels.height);
    m_defaultOrtoSize = std::max(pixelHeight / pixelWidth, LeastOrtoSize);
    const float orthoSize = m_defaultOrtoSize / m_zoom;
    camera->SetOrthographicSize(orthoSize);

    const float precision = LoupePrecision();
    if (precision > 0.0f && viewport.height > 0.0f) {
        const float units = MySystemInfo::IsTablet() ? TabletZoomUnits : PhoneZoomUnits;
        m_maxZoom = m_defaultOrtoSize * units / (precision * canvasHeight * viewport.height);
    }

    const float viewHeight = 2.0f * orthoSize;
    const float viewWidth = viewHeight * (pixelWidth / pixelHeight);
    Transform& transform = camera->GetTransform();
    const Vector3 position = transform.GetPosition();
    const float centreX = position.x + cameraDelta.x;
    const float centreY = position.y + cameraDelta.y;
    const Rect bounds = m_zoom > 1.0f ? m_bounds : m_zeroBounds;
    const float left = KeepInside(centreX - viewWidth / 2.0f, viewWidth, bounds.x, bounds.width);
    const float bottom = KeepInside(centreY - viewHeight / 2.0f, viewHeight, bounds.y, bounds.height);
    transform.SetPosition({left + viewWidth / 2.0f, bottom + viewHeight / 2.0f, CameraZ});
}

void CameraManager::Move(Vector2 delta)
{
    const Camera* camera = m_camera.Get();
    if (!camera) return;
    const int pixelHeight = camera->pixelHeight();
    if (pixelHeight <= 0) return;
    const float worldPerPixel = 2.0f * camera->orthographicSize() / static_cast<float>(pixelHeight);
    InternalUpdate(-delta * worldPerPixel);
}

void CameraManager::ChangeZoom(float k)
{
    if (!std::isfinite(k) || k <= 0.0f) {
        Log::Warning("camera: zoom factor " + std::to_string(k) + " ignored; the zoom stays at " +
                     std::to_string(m_zoom));
        return;
    }
    // The lower bound first, so a largest zoom below 1 wins.
    m_zoom = std::min(std::max(1.0f, m_zoom * k), m_maxZoom);
    InternalUpdate({});
}

void CameraManager::Scroll(float delta) { ChangeZoom(std::pow(WheelStepFactor, delta)); }

void CameraManager::EndZoom()
{
    const float target = m_maxZoom + ZoomOvershootAllowed;
    if (m_zoom <= target) return;
    StopRoutine(m_easeZoom);
    m_easeZoom = StartRoutine(EaseZoomCoroutine(m_zoom, target));
}

Routine CameraManager::EaseZoomCoroutine(float from, float to)
{
    for (int step = 1; step <= EaseZoomFrames; ++step) {
        co_await WaitFrame();
        m_zoom = from + (to - from) * static_cast<float>(step) / static_cast<float>(EaseZoomFrames);
        InternalUpdate({});
    }
}

Routine CameraManager::MoveZoomCoroutine(Vector3 worldPoint)
{
    const Vector2 point{worldPoint.x, worldPoint.y};
    const Vector2 start = GetCameraPos();
    float seconds = 0.0f;
    while (seconds < MoveZoomSeconds) {
        co_await WaitFrame();
        seconds += Time::DeltaTime();
        m_zoom = Mathf::Lerp(1.0f, m_maxZoom, seconds / MoveZoomSeconds);
        // The point keeps its place in the view: its offset from the centre shrinks with the zoom.
        const Vector2 centre = point - (point - start) / m_zoom;
        InternalUpdate(centre - GetCameraPos());
    }
}

void CameraManager::SwitchLoupeOnOff(bool on)
{
    if (Loupe* loupe = m_loupe.Get()) loupe->SwitchOnOff(on);
}

void CameraManager::UpdateLoupe(Vector2 screenPoint)
{
    const Camera* camera = m_camera.Get();
    Loupe* loupe = m_loupe.Get();
    if (!camera || !loupe) return;
    const std::optional<RaycastHit> hit = Physics::RaycastFromCamera(*camera, screenPoint);
    if (!hit) return;
    loupe->UpdatePosition(screenPoint, {hit->point.x, hit->point.y, 0.0f});
}

Vector2 CameraManager::GetCameraPos() const
{
    const Camera* camera = m_camera.Get();
    if (!camera) return {};
    const Vector3 position = camera->GetTransform().GetPosition();
    return {position.x, position.y};
}

float CameraManager::LoupePrecision() const
{
    const Loupe* loupe = m_loupe.Get();
    if (loupe && loupe->GetPrecision() > 0.0f) return loupe->GetPrecision();
    return m_loupePrecision;
}

void CameraManager::SetCanvasRectTransform(RectTransform* canvas) { m_canvasRectTransform = canvas; }

void CameraManager::SetCamera(Camera* camera) { m_camera = camera; }

void CameraManager::SetBackCamera(Camera* camera) { m_backCamera = camera; }

void CameraManager::SetCameraSpace(RectTransform* workspace) { m_cameraSpace = workspace; }

void CameraManager::SetLoupe(Loupe* loupe) { m_loupe = loupe; }
