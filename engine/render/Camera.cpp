/*
 * Turns a camera's settings and its object's transform into a pixel viewport, matrices, converted
 * points and rays, and keeps the list of enabled cameras. Points pass from screen to viewport to
 * camera space to world, and back by the reverse steps. Sizes and transforms are read afresh on
 * each call, so a resized target or a moved object shows at once. Enabling and disabling maintain
 * the list that the two static lookups search.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace {
std::vector<Camera*>& Registry()
{
    // Built on first use, so it doesn't depend on the order in which static objects are
    // initialised. The pointers own nothing.
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

// A destroyed camera must not leave its pointer in the list. After OnDisable this does nothing.
Camera::~Camera() { Unregister(); }

void Camera::OnEnable() { Register(); }

void Camera::OnDisable() { Unregister(); }

void Camera::Register()
{
    if (m_registered) return;
    Registry().push_back(this);
    m_registered = true;
}

void Camera::Unregister()
{
    if (!m_registered) return;
    std::erase(Registry(), this);
    m_registered = false;
}

PixelRect Camera::pixelRect() const
{
    const int targetWidth = m_target ? m_target->width() : Screen::Width();
    const int targetHeight = m_target ? m_target->height() : Screen::Height();
    // Rounds edges, not sizes, so viewports that share a fraction meet without a gap or overlap:
    // on a target 5 wide, 0..0.5 gives pixels 0 to 3 and 0.5..1 gives 3 to 5.
    auto edge = [](float fraction, int size) {
        return static_cast<int>(std::lround(Mathf::Clamp01(fraction) * static_cast<float>(size)));
    };
    const int x0 = edge(m_rect.xMin(), targetWidth), x1 = edge(m_rect.xMax(), targetWidth);
    const int y0 = edge(m_rect.yMin(), targetHeight), y1 = edge(m_rect.yMax(), targetHeight);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

float Camera::aspect() const
{
    const PixelRect r = pixelRect();
    // An empty viewport counts as square, which keeps the divisions by aspect() finite.
    return r.width > 0 && r.height > 0 ? static_cast<float>(r.width) / static_cast<float>(r.height) : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const
{
    const Transform& t = GetTransform();
    return Matrix4x4::TRS(t.GetPosition(), t.GetRotation(), Vector3::One());
}

Matrix4x4 Camera::worldToCameraMatrix() const
{
    // The inverse of a rotation and a translation, without a general inverse.
    const Transform& t = GetTransform();
    // Undoing the pose gives R⁻¹(x - t) = R⁻¹x - R⁻¹t, hence the position is rotated first and
    // then negated.
    const Quaternion inverse = t.GetRotation().Inverse();
    const Vector3 p = inverse * t.GetPosition();
    return Matrix4x4::TRS(-p, inverse, Vector3::One());
}

Matrix4x4 Camera::projectionMatrix() const
{
    // Camera space is left-handed with +z forward, like clip space, so no
    // axis flips: x and y scale to -1..1 and z maps near..far to -1..1.
    Matrix4x4 m;
    const float n = m_near, f = m_far;
    const float depthRange = std::fabs(f - n) > 1e-6f ? f - n : 1e-6f;
    if (m_orthographic) {
        const float halfHeight = std::fabs(m_orthographicSize) > 1e-6f ? m_orthographicSize : 1e-6f;
        m.At(0, 0) = 1.0f / (halfHeight * aspect());
        m.At(1, 1) = 1.0f / halfHeight;
        // With near 1 and far 11 this is 0.2z - 1.2: -1 at z = 1 and 1 at z = 11.
        m.At(2, 2) = 2.0f / depthRange;
        m.At(2, 3) = -(f + n) / depthRange;
    } else {
        // The clamp keeps the tangent above zero and short of its pole at a half angle of 90
        // degrees.
        const float tangent = std::tan(Mathf::Clamp(m_fieldOfView, 0.01f, 179.0f) * 0.5f * Mathf::Deg2Rad);
        m.At(0, 0) = 1.0f / (tangent * aspect());
        m.At(1, 1) = 1.0f / tangent;
        m.At(2, 2) = (f + n) / depthRange;
        m.At(2, 3) = -2.0f * f * n / depthRange;
        // Clip w becomes z, so the GPU's divide makes distant things smaller. With near 1 and far
        // 3, depth is (2z - 3) / z: -1 at z = 1 and 1 at z = 3.
        m.At(3, 2) = 1.0f;
        m.At(3, 3) = 0.0f;
    }
    return m;
}

Vector3 Camera::ViewportToCamera(Vector3 v) const
{
    const float ndcX = v.x * 2.0f - 1.0f, ndcY = v.y * 2.0f - 1.0f;
    if (m_orthographic) return {ndcX * m_orthographicSize * aspect(), ndcY * m_orthographicSize, v.z};
    const float tangent = std::tan(m_fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {ndcX * tangent * aspect() * v.z, ndcY * tangent * v.z, v.z};
}

Vector3 Camera::CameraToViewport(Vector3 c) const
{
    float ndcX = 0.0f, ndcY = 0.0f;
    if (m_orthographic) {
        ndcX = c.x / (m_orthographicSize * aspect());
        ndcY = c.y / m_orthographicSize;
    } else {
        const float tangent = std::tan(m_fieldOfView * 0.5f * Mathf::Deg2Rad);
        // Keeps a point in the camera's own plane from dividing by zero. Points behind keep their
        // negative z and come out mirrored, so callers must check the returned z.
        const float z = std::fabs(c.z) > 1e-6f ? c.z : 1e-6f;
        ndcX = c.x / (tangent * aspect() * z);
        ndcY = c.y / (tangent * z);
    }
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, c.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const
{
    const PixelRect r = pixelRect();
    const float w = r.width > 0 ? static_cast<float>(r.width) : 1.0f;
    const float h = r.height > 0 ? static_cast<float>(r.height) : 1.0f;
    return {(p.x - static_cast<float>(r.x)) / w, (p.y - static_cast<float>(r.y)) / h, p.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const
{
    const PixelRect r = pixelRect();
    return {static_cast<float>(r.x) + v.x * static_cast<float>(r.width),
            static_cast<float>(r.y) + v.y * static_cast<float>(r.height), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewportPoint) const
{
    const Transform& t = GetTransform();
    return t.GetPosition() + t.GetRotation() * ViewportToCamera(viewportPoint);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Vector3 Camera::WorldToViewportPoint(Vector3 worldPoint) const
{
    const Transform& t = GetTransform();
    return CameraToViewport(t.GetRotation().Inverse() * (worldPoint - t.GetPosition()));
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

Ray Camera::ViewportPointToRay(Vector2 viewportPoint) const
{
    // Rays start on the near plane. In perspective the direction runs from the camera's position
    // to that point, so it needs a near distance above zero.
    const Vector3 origin = ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, m_near});
    if (m_orthographic) return {origin, GetTransform().Forward().Normalized()};
    return {origin, (origin - GetTransform().GetPosition()).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const
{
    const Vector3 v = ScreenToViewportPoint({screenPoint.x, screenPoint.y, 0.0f});
    return ViewportPointToRay({v.x, v.y});
}

bool Camera::Render() { return Renderer::RenderCamera(*this); }

Camera* Camera::Main()
{
    Camera* found = nullptr;
    for (Camera* camera : Registry()) {
        if (!camera->IsActiveAndEnabled() || !camera->GetGameObject().CompareTag("MainCamera")) continue;
        // The lowest id wins, so enabling cameras in another order doesn't change the answer.
        if (!found || camera->InstanceId() < found->InstanceId()) found = camera;
    }
    return found;
}

std::vector<Camera*> Camera::AllCameras()
{
    std::vector<Camera*> cameras;
    for (Camera* camera : Registry())
        if (camera->IsActiveAndEnabled()) cameras.push_back(camera);
    std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        const bool aTarget = static_cast<bool>(a->targetTexture()), bTarget = static_cast<bool>(b->targetTexture());
        if (aTarget != bTarget) return aTarget;
        if (a->depth() != b->depth()) return a->depth() < b->depth();
        // std::sort may reorder equals; the id keeps cameras of the same depth in a fixed order.
        return a->InstanceId() < b->InstanceId();
    });
    return cameras;
}
