#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"

class Camera;
class Canvas;
class RectTransform;

// The magnifier over the finger while the brush paints: a UI element of the
// game window (this component sits on it) showing what the loupe camera sees,
// a few cells around the touched point. It shows only while the player has the
// "loupe" setting on; hiding it always works, so it can never be left on screen.
// The element's size delta is its size; it is expected to be no taller than wide.
class Loupe : public Component {
public:
    // The loupe camera's orthographic size: half the height of the world band shown.
    void SetLoupePrecision(float camSize);
    // The size that shows the main camera's view at the loupe image's scale,
    // times factor. Kept for pictures whose cells should be framed by the view.
    void SetLoupePrecision(const Camera& mainCamera, float factor);

    // Showing needs the "loupe" setting; hiding is always done.
    void SwitchOnOff(bool on);
    // Puts the element just above the finger (pinned inside the canvas) and the
    // loupe camera over worldPoint.
    void UpdatePosition(Vector2 screenPoint, Vector3 worldPoint);

    // The element's size in canvas units (its size delta).
    Vector2 GetSize() const;
    float GetPrecision() const { return m_precision; }

    // Scene wiring, as the 2D scene builds it.
    void SetLoupeCamera(Camera* camera);
    void SetCanvas(Canvas* canvas);
    void SetLoupeRect(RectTransform* rect);
    Camera* GetLoupeCamera() const { return m_loupeCamera.Get(); }
    RectTransform* GetLoupeRect() const { return m_loupeRect.Get(); }

private:
    // One texel of the loupe camera's target per screen pixel of the image, so
    // the cell outlines and digits reach the screen unresampled, crisp at any
    // window size.
    void FitTargetToScreen();

    Handle<Camera> m_loupeCamera;
    Handle<Canvas> m_canvas;
    Color m_color = Color::white;
    Handle<RectTransform> m_loupeRect;
    float m_precision = 0.0f;
};
