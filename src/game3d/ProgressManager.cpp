/*
 * Takes the open 3D work from a snapshot to a stored record. A timer, SaveWork or a pause of the
 * app asks CamShot for a picture; CamShot hands the JPEG to OnShot, which stores it with the
 * cubes' progress and the completed flag. The record that comes back is kept in m_savedWorkData
 * and passed in again with the next save. Init must run first, as it connects the callback.
 */
#include "src/game3d/ProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/navigation/AppRoot.h"
#include "src/data/SavedWorkData3D.h"
#include "src/data/SavedWorksList.h"
#include "src/game3d/CamShot.h"
#include "src/game3d/GameController.h"

namespace {
constexpr const char* TestWorkId = "test";
}  // namespace

void ProgressManager::Init(std::optional<ImageInfo> info, GameObject* saveCamera,
                           std::shared_ptr<SavedWorkData3D> savedWorkData)
{
    _info = info ? std::move(*info) : ImageInfo(TestWorkId);
    if (saveCamera) camShot = saveCamera->GetComponent<CamShot>();
    else Log::Error("Save Camera not found!!!");
    CamShot* shot = camShot.Get();
    if (!shot) Log::Error("CamShot not found!!!");
    m_savedWorkData = std::move(savedWorkData);
    // Takes over the finished state of the opened record, so saving that work again does not store
    // it as unfinished.
    if (m_savedWorkData) completed = m_savedWorkData->IsCompleted();
    if (!shot) return;
    const Handle<ProgressManager> self(this);
    shot->ColorPalleteComplete = [self](std::vector<std::uint8_t> jpeg) {
        if (ProgressManager* saver = self.Get()) saver->OnShot(std::move(jpeg));
    };
}

void ProgressManager::OnShot(std::vector<std::uint8_t> jpeg)
{
    const GameController* controller = GameController::HasInstance() ? GameController::Instance() : nullptr;
    const std::vector<bool>* progress = controller ? controller->VoxCubeProgress() : nullptr;
    if (!progress) return;
    SavedWorksList* store = AppRoot::SavedWorks();
    if (!store) {
        Log::Error("game3d: no saved-works store; the work on \"" + _info.IdText() + "\" is not saved");
        return;
    }
    m_savedWorkData = store->Save3D(_info, std::move(jpeg), m_savedWorkData, completed, {}, *progress).work;
    isStartSaveWork = false;
}

void ProgressManager::StartSaveProcess()
{
    // A second start while the routine runs is ignored, so there is one timer at most.
    if (m_saving.IsRunning()) return;
    m_saving = StartRoutine(SaveCoroutine());
}

void ProgressManager::StopSaveProcess()
{
    StopRoutine(m_saving);
    m_saving = {};
}

Routine ProgressManager::SaveCoroutine()
{
    for (;;) {
        co_await WaitSeconds(TimeDelayForSave);
        // A cycle whose snapshot did not save makes the next one skip.
        if (isStartSaveWork) {
            isStartSaveWork = false;
            // With the delay at 30 seconds, a shot at 30 that was not saved makes the round at 60
            // only clear the flag; the next shot comes at 90.
            continue;
        }
        isStartSaveWork = true;
        if (CamShot* shot = camShot.Get()) shot->TakeHiResShot();
    }
}

void ProgressManager::SaveWork(SaveCallback callback)
{
    // Replaces the earlier callback even when the new one is null, so a save on pause does not run
    // an old one again.
    saveWaiter = std::move(callback);
    const GameController* controller = GameController::HasInstance() ? GameController::Instance() : nullptr;
    if (controller && controller->VoxCubeProgress())
        if (CamShot* shot = camShot.Get()) shot->TakeHiResShot();
    // Runs whether or not a picture was taken, so a caller waiting to leave is not held up when
    // there is no progress or no camera.
    if (saveWaiter) saveWaiter(m_savedWorkData);
}

void ProgressManager::OnApplicationPause(bool paused)
{
    if (paused) SaveWork(nullptr);
}
