#pragma once
#include <optional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class Camera;
class Loupe;
class RectTransform;

// The orthographic camera of the 2D picture. The picture is a quad centred on
// the origin whose longer side is 2 world units. The camera fits it into the
// workspace (the game window between the top bar and the palette), keeps the
// zoom between 1 and a largest zoom at which a cell is about a finger wide,
// keeps the view inside bounds around the picture, and places the loupe.
// Zoom and position live as long as the picture is open; they are not saved.
// A change of the screen's size (a resized window) fits the picture again.
class CameraManager : public Component {
public:
    // The picture's size in cells; once per opened picture, after the game window is open.
    void Init(int width, int height);
    void EnableBackCamera();

    // Finger movement in screen pixels: the picture follows it pixel for pixel.
    void Move(Vector2 delta);
    // Multiplies the zoom by k, kept between 1 and the largest zoom. A factor
    // that is not a positive number changes nothing.
    void ChangeZoom(float k);
    // Wheel steps, up positive: each step zooms by 1.1.
    void Scroll(float delta);
    // After a pinch: eases a zoom left above the largest one (by a layout
    // change) back to it over three frames.
    void EndZoom();

    void SwitchLoupeOnOff(bool on);
    // Puts the loupe over the picture point under the screen point; off the picture, nothing.
    void UpdateLoupe(Vector2 screenPoint);

    // The one refresh every operation ends in: viewport, size, largest zoom,
    // then the view moved by cameraDelta (world units) and kept in its bounds.
    void InternalUpdate(Vector2 cameraDelta);

    // Zooms from 1 to the largest zoom over 0.3 seconds keeping worldPoint in place.
    Routine MoveZoomCoroutine(Vector3 worldPoint);

    float GetZoom() const { return m_zoom; }
    float GetMaxZoom() const { return m_maxZoom; }
    float GetRecommendMaxZoom() const { return m_maxZoom + 0.5f; }
    Vector2 GetCameraPos() const;
    RectTransform* GetWorkspaceRect() const { return m_cameraSpace.Get(); }
    Loupe* GetLoupe() const { return m_loupe.Get(); }
    // The orthographic size at zoom 1 and the viewport (normalised), as last set.
    float GetDefaultOrtoSize() const { return m_defaultOrtoSize; }
    Rect GetDefaultRect() const { return m_defaultRect; }
    // World rectangles: the one the view stays in while zoomed in, and the picture's.
    Rect GetBounds() const { return m_bounds; }
    Rect GetZeroBounds() const { return m_zeroBounds; }

    // Scene wiring, as the 2D scene builds it.
    void SetCanvasRectTransform(RectTransform* canvas);
    void SetCamera(Camera* camera);
    void SetBackCamera(Camera* camera);
    void SetCameraSpace(RectTransform* workspace);
    void SetLoupe(Loupe* loupe);
    Camera* GetCamera() const { return m_camera.Get(); }
    Camera* GetBackCamera() const { return m_backCamera.Get(); }

protected:
    void LateUpdate() override;

private:
    Routine RefreshNextFrameCoroutine();
    Routine EaseZoomCoroutine(float from, float to);
    float LoupePrecision() const;

    Rect m_bounds{};
    Rect m_zeroBounds{};
    float m_zoom = 1.0f;
    float m_maxZoom = 1.0f;
    Handle<RectTransform> m_canvasRectTransform;
    Handle<Camera> m_camera;
    Handle<Camera> m_backCamera;
    Handle<RectTransform> m_cameraSpace;
    Handle<Loupe> m_loupe;
    float m_defaultOrtoSize = 1.2f;
    Rect m_defaultRect{0.0f, 0.0f, 1.0f, 1.0f};
    // The loupe precision Init chose; the largest zoom reads it when no loupe is wired.
    float m_loupePrecision = 0.0f;
    RoutineHandle m_easeZoom;
    // The screen's size in pixels when the picture was last fitted; none before Init.
    std::optional<std::pair<int, int>> m_fittedScreen;
};
