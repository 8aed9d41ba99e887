#pragma once
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "src/core/ImageOpenType.h"
#include "src/data/ImageInfo.h"

class CameraManager;
class ColoringVideo;
class CurrentColorModel;
class ISavedWorkData;
class NewWorkbook;
class NumberColoring;
class Texture2D;
class WorkbookModel;

// One 2D colouring session, the scene component of "2DScene": it is handed
// the picture (and the work being continued), fetches the picture, opens it
// in the colouring engine, opens the game window, puts the saved work back,
// fits the camera, opens the tutorial on first use, and saves the work every
// 30 seconds, when the app goes to the background and when the user leaves.
//
// Nothing is saved from the moment the engine opens the blank picture until
// the saved work has been put back into it: a save in between (a pause in that
// very frame, say) would store the blank layer over the user's work.
class NewWorkbookManager : public Component {
public:
    // The session of the open 2D scene; null outside it.
    static NewWorkbookManager* Instance() { return s_instance.Get(); }

    // Once, by the application root, after "2DScene" has loaded. savedWorkData
    // is the work being continued, or null.
    void Init(ImageInfo imageInfo, ImageOpenType imageOpenType, std::shared_ptr<ISavedWorkData> savedWorkData);
    // Saves the work and answers its save; null while nothing has been saved
    // and there is nothing to save (unless forced).
    std::shared_ptr<ISavedWorkData> SaveWork(bool force);
    // Saves and goes back to the menu page the picture was opened from. Only
    // the first call leaves; later ones (a second back press) do nothing.
    void Exit();
    // Saves, then plays the work back; nothing without a save.
    void PlayVideo();
    // Goes back to the menu page the picture came from without saving again.
    void ReturnToLibrary();
    void OnCurrentColorChangedHandler(CurrentColorModel& model, bool val);

    NumberColoring* GetNumberColoring() const { return m_numberColoring.Get(); }
    CameraManager* GetCameraManager() const { return m_cameraManager.Get(); }
    ColoringVideo* GetColoringVideo() const { return m_coloringVideo.Get(); }
    const std::shared_ptr<ISavedWorkData>& GetSavedWorkData() const { return m_savedWorkData; }
    const ImageInfo& GetImageInfo() const { return m_imageInfo; }
    ImageOpenType GetImageOpenType() const { return m_imageOpenType; }
    // The picture is open, the saved work applied and the autosave running.
    bool IsPlaying() const { return m_playing; }
    bool IsLeaving() const { return m_leaving; }

    // Scene wiring, as the 2D scene builds it.
    void SetNumberColoring(NumberColoring* numberColoring);
    void SetColoringVideo(ColoringVideo* coloringVideo);
    void SetCameraManager(CameraManager* cameraManager);
    void SetWorkbook(NewWorkbook* workbook);

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    Routine OpeningCoroutine();
    Routine LoadCoroutine();
    Routine AutosaveCoroutine();
    void OnPictureFetched(bool success, std::shared_ptr<Texture2D> texture);
    void ApplySavedWork(NumberColoring& numberColoring);
    NewWorkbook* OpenWindow();

    ImageInfo m_imageInfo;
    ImageOpenType m_imageOpenType = ImageOpenType::New;
    std::shared_ptr<ISavedWorkData> m_savedWorkData;
    std::shared_ptr<Texture2D> m_tex;
    Clock::TimePoint m_startSession{};
    bool m_stopInit = true;
    Handle<NumberColoring> m_numberColoring;
    Handle<ColoringVideo> m_coloringVideo;
    Handle<CameraManager> m_cameraManager;
    Handle<NewWorkbook> m_workbook;

    bool m_inited = false;
    // Set from the engine's opening of the blank picture until the saved work is back in it.
    bool m_savedWorkPending = false;
    bool m_playing = false;
    bool m_leaving = false;
    bool m_sessionStarted = false;
    std::weak_ptr<WorkbookModel> m_models;
    int m_colorToken = 0;
    int m_leavingToken = 0;

    static inline Handle<NewWorkbookManager> s_instance;
};
