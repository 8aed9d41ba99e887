#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/RecordingScreenInfo.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "src/core/AppData.h"
#include "src/core/MySystemInfo.h"
#include "src/game2d/CameraManager.h"
#include "src/game2d/Loupe.h"
#include "tests/src/core/CoreFixture.h"

#include <gtest/gtest.h>

// The 2D game's view on a 540 x 960 window: the 1080 x 1920 canvas (scale
// 0.5), a game window whose workspace starts 200 units under the top and is
// WorkspaceHeight units tall, the picture camera, the picture quad with its
// collider (sides of 2 world units for the longer side), and a 300 x 300 loupe
// with its camera. With the default workspace the camera's viewport is 540 x
// 810 pixels: 1.5 times as tall as wide.
class CameraTestScene : public CoreFixture {
protected:
    static constexpr float TopBarUnits = 200.0f;
    static constexpr float WorkspaceHeight = 1470.0f;
    static constexpr float LoupeSide = 300.0f;
    static constexpr float CanvasScale = 0.5f;

    void SetUp() override
    {
        CoreFixture::SetUp();
        UsePhone();

        GameObject* canvasObject = GameObject::Create("Canvas");
        canvasRect = canvasObject->AddComponent<RectTransform>();
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();

        window = RectTransform::Create("workbook", canvasRect);
        window->SetAnchors({0, 0}, {1, 1});
        window->SetSizeDelta({0, 0});
        workspace = RectTransform::Create("workspace", window);
        // Anchored and pivoted at the canvas's top-left corner, as wide as the canvas.
        workspace->SetAnchors({0, 1}, {0, 1});
        workspace->SetPivot({0, 1});
        workspace->SetAnchoredPosition({0, -TopBarUnits});
        workspace->SetSizeDelta({1080, WorkspaceHeight});

        GameObject* cameraObject = GameObject::Create("Main Camera");
        camera = cameraObject->AddComponent<Camera>();
        camera->SetOrthographic(true);
        cameraObject->GetTransform().SetPosition({0, 0, -10});

        loupeRect = RectTransform::Create("loupe", window);
        loupeRect->SetSizeDelta({LoupeSide, LoupeSide});
        loupe = loupeRect->GetGameObject().AddComponent<Loupe>();
        GameObject* loupeCameraObject = GameObject::Create("Loupe Camera");
        loupeCamera = loupeCameraObject->AddComponent<Camera>();
        loupeCamera->SetOrthographic(true);
        loupeCameraObject->GetTransform().SetPosition({0, 0, -5});
        loupe->SetLoupeCamera(loupeCamera);
        loupe->SetCanvas(canvas);
        loupe->SetLoupeRect(loupeRect);
        loupeRect->GetGameObject().SetActive(false);
        loupeCameraObject->SetActive(false);

        GameObject* managerObject = GameObject::Create("CameraManager");
        cameras = managerObject->AddComponent<CameraManager>();
        cameras->SetCanvasRectTransform(canvasRect);
        cameras->SetCamera(camera);
        cameras->SetCameraSpace(workspace);
        cameras->SetLoupe(loupe);
        canvas->RefreshScreenSize();
    }

    // A picture quad for width x height cells, shaped as the colouring engine shapes it.
    GameObject* MakePicture(int width, int height)
    {
        GameObject* picture = GameObject::Create("gray_texture");
        picture->AddComponent<BoxCollider>()->SetSize({2, 2, 0});
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        if (width > height) picture->GetTransform().SetLocalScale({1, h / w, 1});
        if (height > width) picture->GetTransform().SetLocalScale({w / h, 1, 1});
        return picture;
    }

    // A 1080 x 1920 screen at 420 dpi is a 5.2-inch phone; at 200 dpi an 11-inch tablet.
    void UsePhone() { UseDensity(420); }
    void UseTablet() { UseDensity(200); }

    // Where a world point of the picture plane shows on the screen, in pixels.
    Vector2 OnScreen(float x, float y) const
    {
        const Vector3 p = camera->WorldToScreenPoint({x, y, 0});
        return {p.x, p.y};
    }

    RectTransform* canvasRect = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    RectTransform* window = nullptr;
    RectTransform* workspace = nullptr;
    Camera* camera = nullptr;
    RectTransform* loupeRect = nullptr;
    Loupe* loupe = nullptr;
    Camera* loupeCamera = nullptr;
    CameraManager* cameras = nullptr;

private:
    void UseDensity(float dpi)
    {
        Devices().screen.SetDpi(dpi);
        MySystemInfo::ResetForNewScreen();
    }
};
