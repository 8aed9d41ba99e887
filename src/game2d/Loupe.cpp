/*
 * Shows, sizes and places a magnified view of the picture, drawn by a second camera into a render
 * texture that a UI image displays. SwitchOnOff matches the texture to the image's size on screen
 * before it activates the element and its camera. UpdatePosition then moves both: the element in
 * canvas units around the touch, the camera in world units over the touched point. The camera,
 * canvas and image are wired from outside and may be absent, so each use checks them first.
 */
#include "src/game2d/Loupe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "src/core/AppData.h"

#include <algorithm>
#include <cmath>
#include <string>

void Loupe::SetLoupePrecision(float camSize)
{
    // Kept even while no camera is wired; SetLoupeCamera applies it later, and 0 there means that
    // no size was set.
    m_precision = camSize;
    if (Camera* camera = m_loupeCamera.Get()) camera->SetOrthographicSize(camSize);
}

void Loupe::SetLoupePrecision(const Camera& mainCamera, float factor)
{
    const RectTransform* image = m_loupeRect.Get();
    const Canvas* canvas = m_canvas.Get();
    Camera* camera = m_loupeCamera.Get();
    if (!image || !canvas || !camera) {
        Log::Warning("loupe: no image, canvas or loupe camera wired; the loupe keeps its size");
        return;
    }
    // The camera's size is the main one's, reduced by the share of the viewport height the image
    // takes. An image 200 units high on a canvas of 1000, with a full-height viewport, main size 5
    // and factor 1, gives 200 / 1000 * 5 = 1.
    const float viewportUnits = canvas->GetSize().y * mainCamera.rect().height;
    if (viewportUnits <= 0.0f) return;   // no laid-out canvas yet: nothing to match
    camera->SetOrthographicSize(image->GetRect().height / viewportUnits * mainCamera.orthographicSize() * factor);
}

void Loupe::SwitchOnOff(bool on)
{
    // Hiding ignores the setting: a loupe shown before the setting went off must still go.
    if (on && !AppData::GetLoupeEnabled()) return;
    // The texture is fitted only on showing, so a window resized while the loupe is up is matched
    // at the next show.
    if (on) FitTargetToScreen();
    GetGameObject().SetActive(on);
    if (Camera* camera = m_loupeCamera.Get()) camera->GetGameObject().SetActive(on);
}

void Loupe::FitTargetToScreen()
{
    Camera* camera = m_loupeCamera.Get();
    const RectTransform* rect = m_loupeRect.Get();
    const Canvas* canvas = m_canvas.Get();
    RawImage* image = rect ? rect->GetGameObject().GetComponent<RawImage>() : nullptr;
    if (!camera || !canvas || !image) return;
    // Canvas units times the scale factor are screen pixels: an image of 200 by 150 at scale 1.5
    // needs a target of 300 by 225.
    const Vector2 size = Vector2{rect->GetRect().width, rect->GetRect().height} * canvas->GetScaleFactor();
    const int width = std::max(1, static_cast<int>(std::lround(size.x)));
    const int height = std::max(1, static_cast<int>(std::lround(size.y)));
    const std::shared_ptr<RenderTexture>& current = camera->targetTexture();
    // A target of the right size is kept, so repeated shows do not allocate a new one each time.
    if (current && current->width() == width && current->height() == height) return;
    auto target = std::make_shared<RenderTexture>(width, height, current ? current->depth() : 24);
    target->name = "loupe";
    // Camera and image must get the same new target, or the image would go on showing the old
    // texture.
    camera->SetTargetTexture(target);
    image->SetTexture(target);
}

void Loupe::UpdatePosition(Vector2 screenPoint, Vector3 worldPoint)
{
    const Canvas* canvas = m_canvas.Get();
    if (!canvas) {
        Log::Warning("loupe: no canvas wired; the loupe stays where it is");
        return;
    }
    const float scale = canvas->GetScaleFactor();
    const Vector2 canvasSize = canvas->GetSize();
    const float wc = canvasSize.x, hc = canvasSize.y;
    const Vector2 size = GetSize();
    const float lw = size.x, lh = size.y;

    // Screen pixels become canvas units, then the origin moves to the canvas centre. On a canvas
    // 800 wide at scale 2, a touch at x = 1000 becomes 500 and then 100. A scale of 0 is not
    // divided by.
    const Vector2 p = scale > 0.0f ? screenPoint / scale : screenPoint;
    const float fx = p.x - wc / 2.0f;
    const float fy = p.y - hc / 2.0f;

    // Standing on the finger: its lower edge at the finger.
    float x = fx;
    float y = fy + lh / 2.0f;
    if (fy + lh > hc / 2.0f) {
        // Pinned to the top, and moved sideways so the finger lies on its rim.
        y = hc / 2.0f - lh / 2.0f;
        // e is the height of the loupe's centre above the finger, and g the sideways distance to
        // the rim of a circle lw wide at that height. With hc = 800, lw = lh = 200 and fy = 360, y
        // is 300, e is -60 and g is 80.
        const float e = lh / 2.0f - (fy + lh - hc / 2.0f);
        // A loupe taller than wide has no rim point at that height: it then stays over the finger.
        const float g = std::sqrt(std::max(0.0f, lw * lw / 4.0f - e * e));
        // The loupe goes to the left of the finger first, and to the right when its left edge
        // would pass the canvas edge.
        x = fx - g;
        if (x - lw / 2.0f < -wc / 2.0f) x = fx + g;
    }
    // At most a quarter of the loupe leaves the canvas at either side.
    if (x + lw / 4.0f > wc / 2.0f)
        x = wc / 2.0f - lw / 4.0f;
    else if (x - lw / 4.0f < -wc / 2.0f)
        x = -wc / 2.0f + lw / 4.0f;

    Transform& element = GetTransform();
    element.SetLocalPosition({x, y, element.GetLocalPosition().z});
    if (Camera* camera = m_loupeCamera.Get()) {
        Transform& cameraTransform = camera->GetTransform();
        // Only x and y follow the point; the camera keeps its own depth.
        cameraTransform.SetPosition({worldPoint.x, worldPoint.y, cameraTransform.GetPosition().z});
    }
}

Vector2 Loupe::GetSize() const
{
    const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
    // An element without a RectTransform counts as size zero, which puts its centre right on the
    // finger.
    return rect ? rect->GetSizeDelta() : Vector2{};
}

void Loupe::SetLoupeCamera(Camera* camera)
{
    m_loupeCamera = camera;
    if (camera && m_precision > 0.0f) camera->SetOrthographicSize(m_precision);
}

void Loupe::SetCanvas(Canvas* canvas) { m_canvas = canvas; }

void Loupe::SetLoupeRect(RectTransform* rect) { m_loupeRect = rect; }
