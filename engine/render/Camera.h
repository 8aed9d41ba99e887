#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Layers.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderBackend.h"

#include <memory>
#include <optional>
#include <vector>

class RenderTexture;

enum class CameraClearFlags {
    SolidColor,   // colour and depth
    Depth,        // depth only: draws over the cameras before it
    Nothing,
};

// Looks along its object's +z (left-handed, y up) from the object's position
// and rotation; scale is ignored. It draws the renderers on the layers of its
// culling mask into its viewport: a rectangle in fractions of the target
// (0..1, from the bottom-left), clipped to the target. Enabled cameras draw
// every frame in order of depth, those with a target texture first.
//
// Screen points are pixels of the target from its bottom-left; z of a point
// is the distance in front of the camera in world units.
class Camera : public Component {
public:
    ~Camera() override;

    bool orthographic() const { return m_orthographic; }
    void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
    // Half the view's height in world units.
    float orthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size; }
    // The vertical field of view in degrees.
    float fieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    float nearClipPlane() const { return m_near; }
    void SetNearClipPlane(float distance) { m_near = distance; }
    float farClipPlane() const { return m_far; }
    void SetFarClipPlane(float distance) { m_far = distance; }

    Rect rect() const { return m_rect; }
    void SetRect(Rect normalisedViewport) { m_rect = normalisedViewport; }
    float depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    CameraClearFlags clearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    Color backgroundColor() const { return m_background; }
    void SetBackgroundColor(Color color) { m_background = color; }
    int cullingMask() const { return m_cullingMask; }
    void SetCullingMask(int mask) { m_cullingMask = mask; }

    const std::shared_ptr<RenderTexture>& targetTexture() const { return m_target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { m_target = std::move(target); }

    // The viewport in pixels of the target (the screen, or the target texture).
    PixelRect pixelRect() const;
    int pixelWidth() const { return pixelRect().width; }
    int pixelHeight() const { return pixelRect().height; }
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    // Camera space to clip space as the GPU takes it (depth -1 at near, 1 at far).
    Matrix4x4 projectionMatrix() const;

    Ray ScreenPointToRay(Vector2 screenPoint) const;
    Ray ViewportPointToRay(Vector2 viewportPoint) const;
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    Vector3 WorldToViewportPoint(Vector3 worldPoint) const;
    Vector3 ScreenToViewportPoint(Vector3 screenPoint) const;
    Vector3 ViewportToScreenPoint(Vector3 viewportPoint) const;

    // Draws this camera now, into its target texture or the screen, whether
    // it is enabled or not. False (logged) while another camera is drawing.
    bool Render();

    // The first enabled camera whose object is tagged "MainCamera", or none.
    static Camera* Main();
    // Enabled cameras on active objects, in the order they draw.
    static std::vector<Camera*> AllCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 ViewportToCamera(Vector3 viewportPoint) const;
    Vector3 CameraToViewport(Vector3 cameraPoint) const;
    void Register();
    void Unregister();

    bool m_orthographic = false;
    float m_orthographicSize = 5.0f;
    float m_fieldOfView = 60.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    Rect m_rect{0.0f, 0.0f, 1.0f, 1.0f};
    float m_depth = 0.0f;
    CameraClearFlags m_clearFlags = CameraClearFlags::SolidColor;
    Color m_background = Color::black;
    int m_cullingMask = LayerMask::Everything;
    std::shared_ptr<RenderTexture> m_target;
    bool m_registered = false;
};
