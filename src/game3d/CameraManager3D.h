#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

// Fits the main camera's viewport to the part of the screen the 3D game
// window leaves free for the model, between its top and bottom bars.
class CameraManager3D : public Component {
public:
    void Init();

    void SetCanvasRectTransform(RectTransform* canvas) { m_canvasRectTransform = canvas; }
    void SetCamera(Camera* camera) { m_camera = camera; }
    void SetCameraSpace(RectTransform* space) { m_cameraSpace = space; }

private:
    Handle<RectTransform> m_canvasRectTransform;
    Handle<Camera> m_camera;
    Handle<RectTransform> m_cameraSpace;
};
