/*
 * Opens a 3D model for colouring, from the navigation arguments to a playable window.
 * OpenCoroutine resets the shared state, subscribes to the controller and loads the model; the
 * loader's callbacks pass colours and cubes to the controller, whose colour event comes back here
 * and starts the window routine. A failed load starts the same routine with no colours. Cameras
 * are placed as soon as the cubes exist, but the main view is fitted to the window only after that
 * window has opened.
 */
#include "src/game3d/GameScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "src/core/AppData.h"
#include "src/core/BackButtonManager.h"
#include "src/core/navigation/NavigationArgs.h"
#include "src/data/CashImage3D.h"
#include "src/data/DataManager.h"
#include "src/data/SavedWorkData3D.h"
#include "src/game2d/WorkbookModel.h"
#include "src/game3d/CamShot.h"
#include "src/game3d/CameraManager3D.h"
#include "src/game3d/GameController.h"
#include "src/game3d/InputReceiver3D.h"
#include "src/game3d/Loader3D.h"
#include "src/game3d/MVImporter.h"
#include "src/game3d/NewWorkbook3D.h"
#include "src/game3d/ProgressManager.h"
#include "src/game3d/VoxCubeItem.h"
#include "src/services/AnalyticsManager.h"
#include "src/ui/TutorialWindow.h"
#include "src/ui/WindowManager.h"

void GameScene::Start()
{
    s_instance = this;
    // The share window hides the model while it covers the game and shows it again as it closes.
    WindowManager::ShowGameScene = [](bool visible) {
        // Looks the scene up at each call instead of capturing it, so a call with no scene does
        // nothing.
        if (GameScene* scene = GameScene::Instance()) scene->GetGameObject().SetActive(visible);
    };
    BaseScene::Start();
    StartRoutine(ReleaseCoroutine());
}

void GameScene::OnDestroy()
{
    WindowManager::ShowGameScene = nullptr;
    // The controller may already be gone while the scene is torn down, so it is asked for only if
    // it exists.
    if (GameController::HasInstance()) GameController::Instance()->VoxLoadComplete.Unsubscribe(m_loadToken);
}

Routine GameScene::ReleaseCoroutine()
{
    // OpenCoroutine waits frame by frame for as long as this flag is set.
    m_stopInit = false;
    co_return;
}

void GameScene::OnNavigatedTo(const std::shared_ptr<NavigationArgs>& args)
{
    // Arguments of another type, or none, open nothing.
    const auto* game = dynamic_cast<const GameNavigationArgs*>(args.get());
    if (!game) return;
    StartRoutine(OpenCoroutine(game->ImageInfo, game->Data, game->SavedWorkData, game->ImageOpenType));
}

void GameScene::OnNavigatedFrom() { RemoveBackAction(); }

void GameScene::BackButtonActions() { Log::Info(" Touch BackButtonActions"); }

// The parameters are taken by value: they live in the coroutine's frame and so outlast the
// navigation arguments across the waits. A reference here could dangle after the first one.
Routine GameScene::OpenCoroutine(ImageInfo picture, std::shared_ptr<CashImage3D> model,
                                 std::shared_ptr<SavedWorkData3D> savedWork, ::ImageOpenType openType)
{
    m_imageInfo = picture;
    co_await WaitFrame();
    while (m_stopInit) co_await WaitFrame();

    // The fresh models must be in place before the window opens, because a later Init would drop
    // the listeners attached to them.
    WorkbookModel::Init();
    ProgressManager::Instance()->Init(picture, saveCamera.Get(), std::move(savedWork));
    ClearVoxMeshes();
    GameController* controller = GameController::Instance();
    const Handle<GameScene> self(this);
    // A second opening would otherwise leave the earlier subscription in place and have the
    // handler called twice.
    controller->VoxLoadComplete.Unsubscribe(m_loadToken);
    // Must come before LoadCustomVox, since the colours are reported during the load. The handle
    // keeps the callback harmless once the scene is gone.
    m_loadToken = controller->VoxLoadComplete.Subscribe([self](const std::vector<Color>& colors) {
        if (GameScene* scene = self.Get()) scene->VoxLoadCompleteHandler(colors);
    });
    controller->VideoCamera = videoCamera.Get();
    // Kept in a member because WindowCoroutine reads it later to decide whether the tutorial may
    // open.
    m_loaded = LoadCustomVox(model);
    if (!m_loaded) {
        // Nothing to play, but the window and its back button still come, so
        // the player is never left on an empty screen; the copy in the cache
        // is dropped so the next opening fetches the model afresh.
        OnFailLoad();
        if (DataManager* data = DataManager::Instance()) data->ForgetCachedModel(picture);
        StartRoutine(WindowCoroutine({}));
        co_return;
    }
    // Read only after a successful load, by which time the model has been given its statistics.
    const std::shared_ptr<CashImage3D>& data = controller->CustomData();
    const std::map<int, int>* counts = data ? data->ColorsCount() : nullptr;
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->ImageOpened(picture, static_cast<std::int32_t>(data ? data->CubesCount() : 0),
                               static_cast<std::int32_t>(counts ? counts->size() : 0), openType);
}

void GameScene::ClearVoxMeshes()
{
    // The cubes of an earlier model, if this scene object ever held one.
    std::vector<GameObject*> old;
    // Collected first and destroyed afterwards, so that nothing is removed while the children are
    // being walked.
    for (VoxCubeItem* cube : GetGameObject().GetComponentsInChildren<VoxCubeItem>(true))
        old.push_back(&cube->GetGameObject());
    for (GameObject* object : old) Object::DestroyImmediate(object);
}

bool GameScene::LoadCustomVox(const std::shared_ptr<CashImage3D>& model)
{
    // Set before loading, because the load already calls into the controller, which reads its
    // counts from this model.
    GameController::Instance()->SetCustomData(model);
    if (!model || !VoxLoad(model->Vox())) return false;
    const std::optional<MVMainChunk>& built = load3D->MV();
    // A file that parses but yields no cubes counts as a failure too, as there would be nothing to
    // colour.
    if (!built || GameController::Instance()->CubeItemCount() == 0) return false;
    // Only valid after the build: the size comes from the built chunk, and the used entries and
    // their counts from the importer's shared arrays.
    model->InitWithStatistics(built->sizeX, built->sizeY, built->sizeZ, MVImporter::usedPallate,
                              MVImporter::colorCountArray);
    PlaceCameras(*model);
    return true;
}

bool GameScene::VoxLoad(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.empty()) {
        Log::Error("[MVVoxModel] Invalid file path or data");
        return false;
    }
    load3D = std::make_unique<Loader3D>();
    // The callbacks hold a handle, not this, because the loader keeps no claim on the scene's
    // lifetime.
    const Handle<GameScene> self(this);
    load3D->Init(
        [self](const std::vector<Color>& colors) {
            if (GameScene* scene = self.Get()) scene->LoadPalleteComplete(colors);
        },
        [self](const std::vector<VoxCubeItem*>& cubes) {
            if (GameScene* scene = self.Get()) scene->LoadVoxCubeComplete(cubes);
        });
    // Both callbacks are expected to have run when this returns: LoadCustomVox checks the
    // controller's cube count straight afterwards.
    load3D->Load(bytes);
    return load3D->MV().has_value();
}

void GameScene::PlaceCameras(const CashImage3D& model)
{
    const float camSize = model.GetCamSize();
    const SerializableVector3 position = model.Position();
    const SerializableQuaternion rotation = model.Rotation();
    // All three cameras share the model's position and rotation and differ only in orthographic
    // size. A camera that is not there is skipped.
    const auto place = [&](Camera* camera, float size) {
        if (!camera) return;
        camera->GetTransform().SetPosition(position.ToVector3());
        camera->GetTransform().SetRotation(rotation.ToQuaternion());
        camera->SetOrthographicSize(size);
    };
    if (GameObject* save = saveCamera.Get()) place(save->GetComponent<Camera>(), camSize * SaveCameraShare);
    place(videoCamera.Get(), camSize * SaveCameraShare);
    Camera* main = m_mainCamera.Get();
    place(main, camSize * CameraDistanceShare);
    if (!main) return;
    // Taken from the size just set, so the cubes and the listeners start with the fade of the
    // opening zoom instead of waiting for the first change.
    const float fade = InputReceiver3D::FadeFor(main->orthographicSize());
    GameController::Instance()->SetTransparentColorByOffsetZ(fade);
    GameController::Instance()->OnDepthCameraChange(fade);
}

void GameScene::LoadPalleteComplete(const std::vector<Color>& colors) { GameController::Instance()->Initilized(colors); }

void GameScene::LoadVoxCubeComplete(const std::vector<VoxCubeItem*>& cubes)
{
    GameController::Instance()->SetVoxCubeItems(cubes);
}

void GameScene::VoxLoadCompleteHandler(const std::vector<Color>& colors)
{
    StartRoutine(WindowCoroutine(colors));
}

Routine GameScene::WindowCoroutine(std::vector<Color> colors)
{
    // The colours are reported in the middle of the load, before the cubes are handed over; this
    // wait lets the load finish first.
    co_await WaitFrame();
    // A load that reports its colours and then fails starts this routine twice. The first to get
    // here opens the window and the other ends.
    if (m_windowOpened) co_return;
    m_windowOpened = true;
    WindowManager* windows = WindowManager::Instance();
    NewWorkbook3D* window = windows ? windows->OpenWorkbook3D() : nullptr;
    if (!window) {
        Log::Error("game3d: the 3D scene has no game window; the model cannot be played");
        co_return;
    }
    window->Init(colors);
    // CameraManager3D measures the window's rectangles, so it runs a frame after the window has
    // been filled.
    co_await WaitFrame();
    if (CameraManager3D* cameras = m_cameraManager.Get()) cameras->Init();
    // With nothing loaded the tutorial is left out, and the player gets the bare window with its
    // back button.
    if (AppData::GetTutorialCompleted() || !m_loaded) co_return;
    TutorialWindow* tutorial = windows->OpenTutorial3D();
    if (!tutorial) co_return;
    tutorial->Init("picture", "3D");
    // The model would show through the tutorial's pages: hidden until it starts closing.
    GetGameObject().SetActive(false);
    const Handle<GameScene> self(this);
    tutorial->OnStartClose.Subscribe([self] {
        if (GameScene* scene = self.Get()) scene->GetGameObject().SetActive(true);
    });
}

void GameScene::CheatColorAll()
{
    GameController* controller = GameController::Instance();
    // Walks the scene's children, not the controller's list; SetCubeItemProgress then finds the
    // flag belonging to each cube.
    for (VoxCubeItem* cube : GetGameObject().GetComponentsInChildren<VoxCubeItem>(true)) {
        cube->CheatTochCubeItem();
        controller->SetCubeItemProgress(*cube);
    }
}

void GameScene::OnFailLoad() { Log::Error("[MVVoxModel] Invalid load data from StreamingAssets"); }
