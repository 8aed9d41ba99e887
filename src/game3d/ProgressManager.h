#pragma once
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "src/core/SceneSingleton.h"
#include "src/data/ImageInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CamShot;
class GameObject;
class SavedWorkData3D;

// Saves the open 3D work: a 400 x 400 snapshot from the save camera, the
// completed flag and one coloured flag per cube, through the saved-works
// store. Every 30 seconds while the model is played, at completion, when the
// game window leaves or opens the share window, and when the app goes to the
// background. Nothing is saved before the saved progress is back on the cubes.
class ProgressManager : public SceneSingleton<ProgressManager> {
public:
    using SaveCallback = std::function<void(const std::shared_ptr<SavedWorkData3D>&)>;

    float TimeDelayForSave = 30.0f;

    // Once, by the scene's opening. No picture stands for the work "test".
    void Init(std::optional<ImageInfo> info, GameObject* saveCamera, std::shared_ptr<SavedWorkData3D> savedWorkData);
    // The periodic save, from the restore on.
    void StartSaveProcess();
    void StopSaveProcess();
    // Snapshot and save now (when there is progress to save), then the
    // callback with the work as it stands: the record just saved, the record
    // the scene opened with, or none.
    void SaveWork(SaveCallback callback);
    void SetComplete() { completed = true; }
    bool IsCompleted() const { return completed; }
    std::shared_ptr<SavedWorkData3D> LoadProgressTest() const { return m_savedWorkData; }
    const ImageInfo& GetImageInfo() const { return _info; }

protected:
    void OnApplicationPause(bool paused) override;

private:
    Routine SaveCoroutine();
    void OnShot(std::vector<std::uint8_t> jpeg);

    ImageInfo _info;
    Handle<CamShot> camShot;
    bool isStartSaveWork = false;
    std::shared_ptr<SavedWorkData3D> m_savedWorkData;
    SaveCallback saveWaiter;
    bool completed = false;
    RoutineHandle m_saving;
};
