/*
 * Puts the 3D game's scene together in code: the model and its state, three cameras, the canvas
 * and the game window. Build makes the things others depend on first: layers before camera masks,
 * cameras before the touch surface, the canvas before the window. The touch surface carries
 * InputReceiver3D, which is handed the TouchManager beside it, while button clicks reach the
 * window through a handle. The window is left inactive for WindowManager to open, and the scene
 * component goes back to the caller.
 */
#include "src/game3d/NewWorkbook3DTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/daily/DailyGameTemplate.h"
#include "src/game2d/NewWorkbookTemplate.h"
#include "src/game2d/Scene2D.h"
#include "src/game2d/WorkbookArt.h"
#include "src/game3d/CamShot.h"
#include "src/game3d/CameraManager3D.h"
#include "src/game3d/GameController.h"
#include "src/game3d/GameScene.h"
#include "src/game3d/InputReceiver3D.h"
#include "src/game3d/NewWorkbook3D.h"
#include "src/game3d/ProgressManager.h"
#include "src/game3d/TouchManager.h"
#include "src/game3d/VoxCubes.h"
#include "src/ui/WindowManager.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/UiBuild.h"

#include <algorithm>

namespace {
constexpr float ReferenceCanvasWidth = 1080.0f;
constexpr float ReferenceCanvasHeight = 1920.0f;
constexpr float BarInsetUnits = 36.0f;
// The snapshot's background: the library shows the preview on white cards.
constexpr Color SnapshotBackground{1.0f, 1.0f, 1.0f, 1.0f};

// Makes an orthographic camera that clears to one colour and draws only the layers in cullingMask.
// It is enabled as made; Build switches off the ones that must not draw by themselves.
Camera* MakeCamera(const char* name, int cullingMask, Color background)
{
    GameObject* object = GameObject::Create(name);
    Camera* camera = object->AddComponent<Camera>();
    camera->SetOrthographic(true);
    // The near plane lies behind the camera, because the camera sits inside the model: a cube 40
    // units behind it is still within -500 to 500 and is drawn.
    camera->SetNearClipPlane(-NewWorkbook3DTemplate::DepthRange);
    camera->SetFarClipPlane(NewWorkbook3DTemplate::DepthRange);
    camera->SetCullingMask(cullingMask);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(background);
    return camera;
}

}  // namespace

GameScene* NewWorkbook3DTemplate::Build()
{
    NewWorkbookTemplate::RegisterTemplates();
    // The same layer number goes to VoxCubes and into the camera masks below. If they differed,
    // the save camera would look at a layer the cubes do not use.
    const int saveLayer = LayerMask::AddLayer(SaveLayer);
    const int uiLayer = LayerMask::NameToLayer("UI");
    // An event system that already exists is kept, so building the scene does not add a second
    // one.
    if (!FindObjectOfType<EventSystem>(true)) GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    // The scene component carries the model: hiding its object hides the model only.
    GameObject* sceneObject = GameObject::Create("GameScene");
    GameScene* scene = sceneObject->AddComponent<GameScene>();
    // The colouring state and the saver sit on an object of their own, so hiding the model's
    // object leaves them active.
    GameObject* state = GameObject::Create("GameController");
    state->AddComponent<GameController>();
    state->AddComponent<ProgressManager>();
    // TouchManager falls back on finding this object by the name "3DVox", and the main camera by
    // "Main Camera", so the names must stay the same in both places.
    GameObject* vox = GameObject::Create("3DVox");
    vox->GetTransform().SetParent(&sceneObject->GetTransform(), false);
    vox->AddComponent<VoxCubes>()->SetSaveLayer(saveLayer);

    // Three cameras at the model's centre; GameScene turns and sizes them.
    const int modelMask = LayerMask::Everything & ~(1 << saveLayer) & ~(1 << uiLayer);
    // The mask is every layer with two bits cleared. Were the save layer 8 and the UI layer 5,
    // bits 256 and 32 would be off, so neither the snapshot's cubes nor the canvas would show in
    // this view.
    Camera* mainCamera = MakeCamera("Main Camera", modelMask, Theme::Background);
    mainCamera->GetGameObject().SetTag("MainCamera");
    // The save and video cameras draw only when asked.
    Camera* saveCamera = MakeCamera("SaveCamera", 1 << saveLayer, SnapshotBackground);
    saveCamera->SetEnabled(false);
    // ProgressManager::Init looks for CamShot on the save camera's object, so the two must share
    // one object.
    saveCamera->GetGameObject().AddComponent<CamShot>()->SetCamera(saveCamera);
    Camera* videoCamera = MakeCamera("VideoCamera", modelMask, Theme::Background);
    videoCamera->SetEnabled(false);
    scene->SetSaveCamera(&saveCamera->GetGameObject());
    scene->SetVideoCamera(videoCamera);
    scene->SetMainCamera(mainCamera);

    // The canvas, its window stack and the game window.
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->SetLayer(uiLayer);
    RectTransform* canvasRect = canvasObject->AddComponent<RectTransform>();
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    const CanvasScaler* scaler = canvasObject->AddComponent<CanvasScaler>();
    WindowManager* windows = canvasObject->AddComponent<WindowManager>();
    windows->SetUiParent(&canvasObject->GetTransform());
    windows->SetCanvas(canvas);
    const Vector2 canvasSize = canvas->GetSize();
    // The palette and the workspace are sized from these numbers, so a side that is zero or less
    // gets a stand-by value: a canvas of 0 x 0 counts as 1080 wide, with its height worked out
    // from the scaler.
    const float canvasWidth = canvasSize.x > 0.0f ? canvasSize.x : ReferenceCanvasWidth;
    const float canvasHeight = canvasSize.y > 0.0f ? canvasSize.y : Scene2DLayout::CanvasHeightFor(*scaler);

    // The name must equal WorkbookChild in NewWorkbook3D.cpp, which WindowManager passes on when
    // it opens this window.
    RectTransform* windowRect = RectTransform::Create("workbook", canvasRect);
    windowRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // With the anchors on opposite corners, a size delta of zero makes the window exactly as large
    // as the canvas.
    windowRect->SetSizeDelta({0.0f, 0.0f});
    NewWorkbook3D* window = windowRect->GetGameObject().AddComponent<NewWorkbook3D>();
    window->SetOpenStyle(BaseWindow::WindowOpenStyle::None);

    // The part of the window between the bars, where the model is seen.
    RectTransform* workspace = RectTransform::Create("workspace", windowRect);
    workspace->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    workspace->SetPivot({0.5f, 1.0f});
    workspace->SetAnchoredPosition({0.0f, -NewWorkbookTemplate::TopBarUnits});
    // Hung from the top edge, the workspace starts below the top bar and takes the remaining
    // height. The lower limit of 1 keeps the height positive: a canvas of 100 under a bar of 150
    // would otherwise give -50.
    workspace->SetSizeDelta({0.0f, std::max(1.0f, canvasHeight - NewWorkbookTemplate::TopBarUnits)});

    // Under the bars: the surface whose touches turn, zoom and colour the model.
    RectTransform* surface = UiBuild::Stretched("InputSurface", *windowRect);
    UiBuild::AddImage(*surface, nullptr, Color::clear, {.raycast = true});
    TouchManager* touch = surface->GetGameObject().AddComponent<TouchManager>();
    touch->SetCamera(mainCamera);
    touch->SetCubes(vox->GetComponent<VoxCubes>());
    InputReceiver3D* input = surface->GetGameObject().AddComponent<InputReceiver3D>();
    input->SetCamera(mainCamera);
    input->SetTouchManager(touch);

    CameraManager3D* cameras = GameObject::Create("CameraManager3D")->AddComponent<CameraManager3D>();
    cameras->SetCanvasRectTransform(canvasRect);
    cameras->SetCamera(mainCamera);
    // The camera manager gets the workspace rather than the whole canvas, so it can tell the
    // visible part from the area under the top bar.
    cameras->SetCameraSpace(workspace);
    scene->SetCameraManager(cameras);

    RectTransform* content = UiBuild::Stretched("Content", *windowRect);
    RectTransform* topBar = NewWorkbookTemplate::BuildTopBarFrame(*content);
    // The button handlers hold a handle instead of a pointer, so a click that comes after the
    // window is destroyed finds none and does nothing.
    const Handle<NewWorkbook3D> owner(window);
    NewWorkbookTemplate::BarButton("BackButton", *topBar, -1.0f, WorkbookArt::BackIcon())->onClick.Subscribe([owner] {
        if (NewWorkbook3D* live = owner.Get()) live->BackButtonClick();
    });
    NewWorkbookTemplate::BarButton("ShareButton", *topBar, BarInsetUnits, WorkbookArt::ShareIcon())
        ->onClick.Subscribe([owner] {
            if (NewWorkbook3D* live = owner.Get()) live->ShareButtonClick();
        });
    const NewWorkbookTemplate::PaletteBuild palette = NewWorkbookTemplate::BuildPalette(*content, canvasWidth, canvasHeight);

    // Covers the first frames while the bars take their places, and takes the touches meanwhile.
    RectTransform* block = UiBuild::Stretched("BlockPlane", *windowRect);
    UiBuild::AddImage(*block, nullptr, Color::clear, {.raycast = true});

    const NewWorkbookTemplate::PlateBuild plate = NewWorkbookTemplate::BuildCompletionPlate(*windowRect);
    // Over the plate, so a daily model's stars show on it.
    DailyGameTemplate::Build(*windowRect, NewWorkbookTemplate::TopBarUnits + 30.0f);
    plate.ok->onClick.Subscribe([owner] {
        if (NewWorkbook3D* live = owner.Get()) live->OkButtonClick();
    });
    plate.close->onClick.Subscribe([owner] {
        if (NewWorkbook3D* live = owner.Get()) live->CloseCompletedPlateButtonClick();
    });

    // Has to wait until the bars, palette, block plane, plate and workspace all exist, as it hands
    // them to the window together.
    window->SetParts(NewWorkbookTemplate::PartsOf(*content, *topBar, palette, block->GetGameObject(), plate, workspace));
    // Switched off last, once everything in it is wired; the window then waits for
    // WindowManager::OpenWorkbook3D.
    windowRect->GetGameObject().SetActive(false);
    return scene;
}
