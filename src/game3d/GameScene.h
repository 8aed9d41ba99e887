#pragma once
#include "engine/core/Object.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "src/game3d/CameraManager3D.h"
#include "engine/routine/Routine.h"
#include "src/core/ImageOpenType.h"
#include "src/core/navigation/BaseScene.h"
#include "src/data/ImageInfo.h"
#include "src/game3d/Loader3D.h"

#include <memory>
#include <optional>
#include <vector>

class CashImage3D;
class SavedWorkData3D;
class VoxCubeItem;

// The scene component of "3DScene". Given a model by navigation, it sets up
// the colouring models and the saver, builds the model's cubes, places the
// three cameras from the model's size, then opens the game window (and the
// 3D tutorial on first use) one frame after the colours are known. A model
// that does not load still gets the window, with its back button, so the
// player always has a way back to the library.
class GameScene : public BaseScene {
public:
    static constexpr float CameraDistanceShare = 1.0f / 1.5f;
    static constexpr float SaveCameraShare = 0.5f;

    static GameScene* Instance() { return s_instance.Get(); }

    ::SceneType GetSceneType() const override { return ::SceneType::Game; }
    void BackButtonActions() override;
    void OnNavigatedTo(const std::shared_ptr<NavigationArgs>& args) override;
    void OnNavigatedFrom() override;

    // Colours every cube without counting it and marks its progress flag (a debug action).
    void CheatColorAll();
    void OnFailLoad();

    // Whether the last opening built a model.
    bool HasModel() const { return m_loaded; }

    // Scene wiring.
    void SetSaveCamera(GameObject* saveCamera) { this->saveCamera = saveCamera; }
    void SetVideoCamera(Camera* camera) { videoCamera = camera; }
    void SetMainCamera(Camera* camera) { m_mainCamera = camera; }
    void SetCameraManager(CameraManager3D* manager) { m_cameraManager = manager; }

    float sizePerVox = 1.0f;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Routine ReleaseCoroutine();
    Routine OpenCoroutine(ImageInfo picture, std::shared_ptr<CashImage3D> model,
                          std::shared_ptr<SavedWorkData3D> savedWork, ::ImageOpenType openType);
    Routine WindowCoroutine(std::vector<Color> colors);
    void ClearVoxMeshes();
    // Whether the model was built.
    bool LoadCustomVox(const std::shared_ptr<CashImage3D>& model);
    bool VoxLoad(const std::vector<std::uint8_t>& bytes);
    void LoadPalleteComplete(const std::vector<Color>& colors);
    void LoadVoxCubeComplete(const std::vector<VoxCubeItem*>& cubes);
    void VoxLoadCompleteHandler(const std::vector<Color>& colors);
    void PlaceCameras(const CashImage3D& model);

    static inline Handle<GameScene> s_instance;

    Handle<GameObject> saveCamera;
    Handle<Camera> videoCamera;
    Handle<Camera> m_mainCamera;
    Handle<CameraManager3D> m_cameraManager;
    std::unique_ptr<Loader3D> load3D;
    bool m_stopInit = true;
    std::optional<ImageInfo> m_imageInfo;
    bool m_loaded = false;
    bool m_windowOpened = false;
    int m_loadToken = 0;
};
