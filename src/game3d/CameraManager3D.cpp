#include "src/game3d/CameraManager3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {
constexpr const char* CanvasName = "Canvas";
}  // namespace

void CameraManager3D::Init()
{
    Camera* camera = m_camera.Get();
    const RectTransform* space = m_cameraSpace.Get();
    const RectTransform* canvas = m_canvasRectTransform.Get();
    if (!camera || !space || !canvas) {
        Log::Error("game3d: the 3D camera has no view rectangle to fit; it keeps the whole screen");
        return;
    }
    // The space hangs from the top of the window: its vertical offset from
    // the canvas top is the sum of its own and its parents' offsets.
    float offset = 0.0f;
    for (const Transform* at = space; at && at->GetGameObject().GetName() != CanvasName; at = at->GetParent())
        if (const auto* rect = dynamic_cast<const RectTransform*>(at)) offset += rect->GetAnchoredPosition().y;
    const float height = space->GetRect().height;
    const float canvasHeight = canvas->GetRect().height;
    if (canvasHeight <= 0.0f) return;
    camera->SetRect({0.0f, 1.0f - (height - offset) / canvasHeight, 1.0f, height / canvasHeight});
}
