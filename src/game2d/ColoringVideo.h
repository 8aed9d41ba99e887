#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/routine/Routine.h"

class Camera;
class CameraManager;
class ISavedWorkData;
class MeshRenderer;
class Texture2D;

// Plays a 2D work back as a time-lapse: from the blank picture it paints the
// cells of the work's history step by step in their right colours, showing a
// frame whenever about a 210th of the history has been painted, and hides
// itself at the end. It has its own layers and camera and changes nothing of
// the work. Cells of the history outside the picture are skipped; a second
// Init while a replay runs starts the replay again from the blank picture.
class ColoringVideo : public Component {
public:
    static constexpr int Frames = 210;

    // tex: the picture; savedWorkData: the work with its open history.
    void Init(std::shared_ptr<Texture2D> tex, std::shared_ptr<ISavedWorkData> savedWorkData);
    bool IsPlaying() const { return m_replay.IsRunning(); }
    // The replay's result layer (the blank picture before the first Init).
    std::shared_ptr<Texture2D> GetResultTexture() const;

    // Scene wiring, as the 2D scene builds it.
    void SetRenderers(MeshRenderer* gray, MeshRenderer* grid, MeshRenderer* res);
    void SetVideoCamera(Camera* camera);
    void SetCameraManager(CameraManager* cameraManager);
    MeshRenderer* GetGrayRenderer() const { return m_grayRenderer.Get(); }
    MeshRenderer* GetResRenderer() const { return m_resRenderer.Get(); }
    Camera* GetVideoCamera() const { return m_videoCamera.Get(); }

private:
    Routine ReplayCoroutine();

    Handle<MeshRenderer> m_grayRenderer;
    Handle<MeshRenderer> m_gridRenderer;
    Handle<MeshRenderer> m_resRenderer;
    Handle<Camera> m_videoCamera;
    int m_width = 0;
    int m_height = 0;
    std::vector<Color32> m_pixels;
    std::shared_ptr<ISavedWorkData> m_savedWorkData;
    Handle<CameraManager> m_cameraManager;
    std::shared_ptr<Texture2D> m_result;
    RoutineHandle m_replay;
};
