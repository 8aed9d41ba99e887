/*
 * Builds the 2D game's scene in one pass and returns pointers to its main parts. Layers are
 * registered first because the camera masks are made from their numbers; then come the canvas,
 * cameras and loupe, the camera manager that refers to them, and last the colouring engine and the
 * replay, which are handed the manager. The cameras share the work by depth and mask, and the
 * loupe's draws into a texture that the canvas shows. Content, replay, background camera and loupe
 * are left inactive for other code to switch on.
 */
#include "src/game2d/Scene2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "src/game2d/CameraManager.h"
#include "src/game2d/ColoringVideo.h"
#include "src/game2d/Loupe.h"
#include "src/game2d/NumberColoring.h"
#include "src/game2d/NumberColoringHelper.h"
#include "src/game2d/PackageImages.h"
#include "src/game2d/TextMesh.h"
#include "src/ui/kit/Theme.h"

#include <algorithm>
#include <memory>

namespace {
constexpr float CameraZ = -10.0f;
constexpr float LoupeCameraZ = -5.0f;
constexpr int LoupeTexturePixels = 256;
// One unit nearer to the replay camera at z -10 than the grid and the grey picture at 0, so the
// result lies in front of both.
constexpr float ReplayResultZ = -1.0f;

// A null parent leaves the camera at the top of the scene; with a parent, z is relative to it.
// Cameras of lower depth draw first, so the order here is loupe -2, background -1, picture 0,
// replay 1.
Camera* MakeCamera(const char* name, Transform* parent, float z, float depth, int cullingMask)
{
    GameObject* object = GameObject::Create(name);
    if (parent) object->GetTransform().SetParent(parent, false);
    object->GetTransform().SetLocalPosition({0.0f, 0.0f, z});
    auto* camera = object->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetDepth(depth);
    camera->SetCullingMask(cullingMask);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    // Around the picture the game shows the background every screen has.
    camera->SetBackgroundColor(Theme::Background);
    return camera;
}

// Each call makes its own mesh and material, so a texture set on one layer does not show on
// another.
MeshRenderer* MakeQuad(const char* name, GameObject& parent, float z, const char* shader, int layer)
{
    GameObject* object = GameObject::Create(name);
    object->GetTransform().SetParent(&parent.GetTransform(), false);
    object->GetTransform().SetLocalPosition({0.0f, 0.0f, z});
    object->SetLayer(layer);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMesh(Mesh::CreateQuad(1.0f));
    renderer->SetSharedMaterial(std::make_shared<Material>(Shader::Find(shader)));
    return renderer;
}

}  // namespace

float Scene2DLayout::CanvasHeightFor(const CanvasScaler& scaler)
{
    const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    const float scale = scaler.ComputeScaleFactor(screen);
    return scale > 0.0f ? screen.y / scale : scaler.GetReferenceResolution().y;
}

Scene2D Build2DScene()
{
    using namespace Scene2DLayout;
    Scene2D scene;
    const int videoLayer = LayerMask::AddLayer(VideoLayer);
    const int loupeLayer = LayerMask::AddLayer(NumberColoringHelper::LoupeLayer);
    const int resLayer = LayerMask::AddLayer(NumberColoringHelper::ResTextureLayer);
    const int uiLayer = LayerMask::NameToLayer("UI");

    if (!FindObjectOfType<EventSystem>(true)) GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    // The canvas and the game window's rectangles.
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->SetLayer(uiLayer);
    RectTransform* canvasRect = canvasObject->AddComponent<RectTransform>();
    scene.canvas = canvasObject->AddComponent<Canvas>();
    const CanvasScaler* scaler = canvasObject->AddComponent<CanvasScaler>();
    scene.window = RectTransform::Create("workbook", canvasRect);
    scene.window->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    scene.window->SetSizeDelta({0.0f, 0.0f});
    scene.workspace = RectTransform::Create("workspace", scene.window);
    // Anchored to the top edge with its pivot there, the rectangle hangs down from under the top
    // bar and takes the window's full width.
    scene.workspace->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    scene.workspace->SetPivot({0.5f, 1.0f});
    scene.workspace->SetAnchoredPosition({0.0f, -TopBarUnits});
    // A canvas 1920 units high leaves 1920 - 150 - 470 = 1300. The floor of 1 keeps the height
    // positive on a very low screen. It is worked out once, from the screen size at build time.
    scene.workspace->SetSizeDelta({0.0f, std::max(1.0f, Scene2DLayout::CanvasHeightFor(*scaler) - TopBarUnits - BottomPanelUnits)});

    // Cameras: the background under everything, the picture camera over the
    // workspace, and the loupe camera drawing into the loupe's image.
    const int pictureMask = LayerMask::Everything & ~(1 << videoLayer) & ~(1 << loupeLayer) & ~(1 << uiLayer);
    // With an empty mask it draws no objects and only clears to its background colour.
    scene.backCamera = MakeCamera("BackCamera", nullptr, CameraZ, -1.0f, LayerMask::Nothing);
    scene.backCamera->GetGameObject().SetActive(false);
    scene.mainCamera = MakeCamera("Main Camera", nullptr, CameraZ, 0.0f, pictureMask);
    scene.mainCamera->GetGameObject().SetTag("MainCamera");
    // Layer 0, the result and the loupe backing; the picture camera leaves the backing out. If the
    // two named layers were 8 and 9, the mask would be 1 + 256 + 512 = 769.
    const int loupeMask = (1 << 0) | (1 << resLayer) | (1 << loupeLayer);
    // The lowest depth has the loupe's texture drawn before the cameras that draw the rest of the
    // frame.
    scene.loupeCamera = MakeCamera("LoupeCamera", nullptr, LoupeCameraZ, -2.0f, loupeMask);
    auto loupeTexture = std::make_shared<RenderTexture>(LoupeTexturePixels, LoupeTexturePixels, 24);
    loupeTexture->name = "loupe";
    scene.loupeCamera->SetTargetTexture(loupeTexture);
    scene.loupeCamera->SetBackgroundColor(Color::white);

    RectTransform* loupeRect = RectTransform::Create("loupe", scene.window);
    loupeRect->SetSizeDelta({LoupeUnits, LoupeUnits});
    RawImage* loupeImage = loupeRect->GetGameObject().AddComponent<RawImage>();
    loupeImage->SetTexture(loupeTexture);
    // Half-transparent layers (the highlight, wrong marks) leave the target's
    // alpha below one; drawn as it is, the picture under the loupe would show through.
    loupeImage->SetMaterial(std::make_shared<Material>(Shader::Find("UI/Opaque")));
    scene.loupe = loupeRect->GetGameObject().AddComponent<Loupe>();
    scene.loupe->SetLoupeCamera(scene.loupeCamera);
    scene.loupe->SetCanvas(scene.canvas);
    scene.loupe->SetLoupeRect(loupeRect);

    GameObject* managerObject = GameObject::Create("CameraManager");
    scene.cameraManager = managerObject->AddComponent<CameraManager>();
    scene.cameraManager->SetCanvasRectTransform(canvasRect);
    scene.cameraManager->SetCamera(scene.mainCamera);
    scene.cameraManager->SetBackCamera(scene.backCamera);
    scene.cameraManager->SetCameraSpace(scene.workspace);
    scene.cameraManager->SetLoupe(scene.loupe);

    // The colouring engine: its layers live under "content", shown one frame after the picture opens.
    GameObject* engineObject = GameObject::Create("NumberColoring");
    scene.numberColoring = engineObject->AddComponent<NumberColoring>();
    GameObject* content = GameObject::Create("content");
    content->GetTransform().SetParent(&engineObject->GetTransform(), false);
    const NumberColoringObjects layers = NumberColoringHelper::InitObject(*content);
    scene.numberColoring->SetLayers(layers);
    scene.numberColoring->SetHighlightedGridRenderer(NumberColoringHelper::CreateHighLightedGrid(*content));
    scene.numberColoring->SetCameraManager(scene.cameraManager);
    scene.numberColoring->SetLoupeCamera(scene.loupeCamera);
    scene.numberColoring->SetContent(content);
    if (layers.numberPrefab) scene.numberColoring->SetNumbersText(layers.numberPrefab->GetComponent<TextMesh>());
    content->SetActive(false);

    // The replay: its own picture, grid and result on the video layer, drawn by its own camera over the picture's.
    GameObject* replayObject = GameObject::Create("ColoringVideo");
    replayObject->SetLayer(videoLayer);
    scene.coloringVideo = replayObject->AddComponent<ColoringVideo>();
    MeshRenderer* replayGrid = MakeQuad("video_grid", *replayObject, 0.0f, "Custom/TilingShader", videoLayer);
    if (std::shared_ptr<Texture2D> cell = PackageImages::Load("grid_cell", "the replay shows no cell outlines")) {
        // Load returns a new texture each time, so these settings change only the replay's copy.
        // Repeat lets one cell image tile over the whole grid; bilinear replaces the point
        // filtering Load chose.
        cell->SetWrapMode(TextureWrapMode::Repeat);
        cell->SetFilterMode(FilterMode::Bilinear);
        replayGrid->sharedMaterial()->SetMainTexture(cell);
    }
    MeshRenderer* replayGray = MakeQuad("video_gray_texture", *replayObject, 0.0f, "Custom/GrayShader", videoLayer);
    MeshRenderer* replayRes = MakeQuad("video_res_texture", *replayObject, ReplayResultZ, "BlendVertexColor", videoLayer);
    // The grey picture goes first here, although the grid was made first.
    scene.coloringVideo->SetRenderers(replayGray, replayGrid, replayRes);
    // As a child of the replay object it is switched off along with it below, and at depth 1 it
    // draws after the picture camera.
    scene.videoCamera = MakeCamera("VideoCamera", &replayObject->GetTransform(), CameraZ, 1.0f, 1 << videoLayer);
    scene.videoCamera->GetGameObject().SetLayer(videoLayer);
    scene.coloringVideo->SetVideoCamera(scene.videoCamera);
    scene.coloringVideo->SetCameraManager(scene.cameraManager);
    replayObject->SetActive(false);

    // The loupe and its camera show only while brush mode paints.
    loupeRect->GetGameObject().SetActive(false);
    // The camera is not a child of the loupe's rectangle, so it has to be switched off on its own.
    scene.loupeCamera->GetGameObject().SetActive(false);
    return scene;
}
