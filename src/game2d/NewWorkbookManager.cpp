/*
 * Runs a colouring session from fetching the picture to leaving the scene, as a chain of
 * coroutines and callbacks. Init starts OpeningCoroutine, which waits for Start and for any ad to
 * end; the fetched texture goes through OnPictureFetched to LoadCoroutine, which opens the engine,
 * restores the saved work, and starts the autosave. All saving passes through SaveWork, which
 * replaces m_savedWorkData with the store's answer, so later saves continue the same work. Two
 * flags guard the order: m_savedWorkPending blocks saves while the restored progress is not in
 * yet, and m_leaving lets the session leave only once.
 */
#include "src/game2d/NewWorkbookManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/PendingReplaces.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "src/core/AppData.h"
#include "src/core/navigation/AppRoot.h"
#include "src/core/navigation/MainMenuReturn.h"
#include "src/data/DataManager.h"
#include "src/data/History.h"
#include "src/data/ISavedWorkData.h"
#include "src/data/SavedWorksList.h"
#include "src/game2d/CameraManager.h"
#include "src/game2d/ColoringVideo.h"
#include "src/game2d/CurrentColorModel.h"
#include "src/game2d/NewWorkbook.h"
#include "src/game2d/NumberColoring.h"
#include "src/game2d/WorkbookModel.h"
#include "src/services/AdsWrapper.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/DialogToolWrapper.h"
#include "src/services/OruPluginWrapper.h"
#include "src/ui/ShareWindow.h"
#include "src/ui/TutorialWindow.h"
#include "src/ui/WindowManager.h"

#include <chrono>
#include <string>

namespace {
constexpr int TargetFramesPerSecond = 30;
constexpr float AutosaveSeconds = 30.0f;
// Frames longer than this right after the load hold the tutorial and the session start back.
constexpr float LongFrameSeconds = 0.1f;

}  // namespace

void NewWorkbookManager::SetNumberColoring(NumberColoring* numberColoring) { m_numberColoring = numberColoring; }
void NewWorkbookManager::SetColoringVideo(ColoringVideo* coloringVideo) { m_coloringVideo = coloringVideo; }
void NewWorkbookManager::SetCameraManager(CameraManager* cameraManager) { m_cameraManager = cameraManager; }
void NewWorkbookManager::SetWorkbook(NewWorkbook* workbook) { m_workbook = workbook; }

void NewWorkbookManager::Awake()
{
    s_instance = this;
    // The models must exist before the next lines, which take a reference to them and subscribe
    // without a null check.
    WorkbookModel::Init();
    const Handle<NewWorkbookManager> self(this);
    m_models = WorkbookModel::SharedInstance();
    m_colorToken = WorkbookModel::Instance()->GetCurrentColorModel().OnStateChanged.Subscribe(
        [self](CurrentColorModel& model, bool val) {
            if (NewWorkbookManager* session = self.Get()) session->OnCurrentColorChangedHandler(model, val);
        });
    // The share window's OK leaves the game: the work is saved first.
    m_leavingToken = ShareWindow::OnLeavingWorkbook.Subscribe([self] {
        if (NewWorkbookManager* session = self.Get()) session->SaveWork(false);
    });
    if (AdsWrapper* ads = AdsWrapper::Instance()) ads->RequestVideo();
}

// Releases OpeningCoroutine, which waits on this flag, so Init may be called before Start has run.
void NewWorkbookManager::Start() { m_stopInit = false; }

void NewWorkbookManager::Init(ImageInfo imageInfo, ImageOpenType imageOpenType,
                              std::shared_ptr<ISavedWorkData> savedWorkData)
{
    // A second call would start another opening over the running one and replace the work being
    // saved, so it is refused and the first picture stays.
    if (m_inited) {
        Log::Error("game2d: the session is already open on \"" + m_imageInfo.IdText() + "\"; \"" +
                   imageInfo.IdText() + "\" is not opened over it");
        return;
    }
    m_inited = true;
    Time::SetTargetFrameRate(TargetFramesPerSecond);
    m_imageInfo = std::move(imageInfo);
    m_imageOpenType = imageOpenType;
    m_savedWorkData = std::move(savedWorkData);
    StartRoutine(OpeningCoroutine());
}

Routine NewWorkbookManager::OpeningCoroutine()
{
    // Holds the fetch back until Start has run and no ad covers the screen.
    co_await WaitWhile([this] { return m_stopInit || OruPluginWrapper::IsAdShown(); });
    const Handle<NewWorkbookManager> self(this);
    // The fetch can finish after the scene is gone, so the callback reaches the session through a
    // handle.
    auto fetched = [self](bool success, std::shared_ptr<Texture2D> texture) {
        if (NewWorkbookManager* session = self.Get()) session->OnPictureFetched(success, std::move(texture));
    };
    // A picture with a URL is fetched as an image asset; one without is looked up by its id as a
    // photo.
    if (m_imageInfo.HasUrl())
        DataManager::Instance()->GetImageAsset(m_imageInfo, fetched);
    else
        DataManager::Instance()->GetPhotoAsset(m_imageInfo.IdText(), fetched);
}

void NewWorkbookManager::OnPictureFetched(bool success, std::shared_ptr<Texture2D> texture)
{
    if (m_leaving) return;   // the user left while the picture was on its way
    if (!success || !texture) {
        Log::Warning("game2d: picture \"" + m_imageInfo.IdText() + "\" could not be fetched; back to the menu");
        // No picture has been opened yet, so the session leaves without a save.
        ReturnToLibrary();
        DialogToolWrapper::ShowNoInternetDialog();
        return;
    }
    m_tex = std::move(texture);
    StartRoutine(LoadCoroutine());
}

Routine NewWorkbookManager::LoadCoroutine()
{
    NumberColoring* numberColoring = m_numberColoring.Get();
    if (!numberColoring) {
        Log::Error("game2d: the 2D scene has no colouring engine; \"" + m_imageInfo.IdText() + "\" is not opened");
        co_return;
    }
    const Handle<NewWorkbookManager> self(this);
    // Lets the engine ask for a save itself. The handler answers null once the session is gone.
    numberColoring->SetSaveWorkHandler([self](bool force) -> std::shared_ptr<ISavedWorkData> {
        NewWorkbookManager* session = self.Get();
        return session ? session->SaveWork(force) : nullptr;
    });
    // From here until the saved work is back in the engine its result layer is blank.
    m_savedWorkPending = m_savedWorkData != nullptr;
    // The pending flag is set before this call, so a save that the engine asks for during its
    // opening is already held back.
    numberColoring->Init(m_imageInfo, m_imageOpenType, m_tex);
    // With no work to restore, no progress will arrive, so the engine is told not to wait for it.
    if (!m_savedWorkData) numberColoring->CancelSavedWorkWait();
    co_await WaitFrame();

    // The scene may have changed during the frame waited, so the engine is looked up afresh; the
    // old pointer could be dangling.
    numberColoring = m_numberColoring.Get();
    if (!numberColoring) co_return;
    if (CameraManager* cameras = m_cameraManager.Get()) cameras->EnableBackCamera();
    NewWorkbook* window = OpenWindow();
    // The work goes back before the window's Init below, because Init asks the engine whether the
    // picture is complete and shows the plate if so.
    if (m_savedWorkData) ApplySavedWork(*numberColoring);
    // Cleared only after the work is applied: a save made during Apply still answers the stored
    // work untouched.
    m_savedWorkPending = false;
    if (window)
        window->Init(numberColoring->GetColors());
    else
        Log::Error("game2d: the 2D scene has no game window; \"" + m_imageInfo.IdText() + "\" opens without its palette");
    // The camera is fitted to the picture's size in cells or pixels as the engine reports it,
    // which is known only after the engine's Init.
    if (CameraManager* cameras = m_cameraManager.Get()) cameras->Init(numberColoring->GetWidth(), numberColoring->GetHeight());

    while (Time::UnscaledDeltaTime() > LongFrameSeconds) co_await WaitFrame();

    if (!AppData::GetTutorialCompleted())
        if (WindowManager* windows = WindowManager::Instance())
            if (TutorialWindow* tutorial = windows->OpenTutorial()) tutorial->Init("picture", "2D");

    // The clock starts after the long frames of loading, so they do not count as time played.
    m_startSession = Clock::LocalNow();
    // OnDestroy reports a session's length only if this is set; a scene left during loading has no
    // valid start time.
    m_sessionStarted = true;
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->StartColoringSession();
    m_playing = true;
    StartRoutine(AutosaveCoroutine());
}

NewWorkbook* NewWorkbookManager::OpenWindow()
{
    WindowManager* windows = WindowManager::Instance();
    if (!windows) {
        Log::Error("game2d: the 2D scene has no window manager; the game window opens outside the window stack");
        NewWorkbook* window = m_workbook.Get();
        if (window) {
            // With no manager to open the window, its canvas is set up here by hand before it
            // opens.
            window->InitCanvas(Canvas::FindFor(window->GetGameObject()), true);
            window->Open();
        }
        return window;
    }
    // The manager opens the resident "workbook" window; until it hands back
    // NewWorkbook itself the scene's own reference to the window serves.
    if (NewWorkbook* opened = windows->OpenWorkbook()) return opened;
    return m_workbook.Get();
}

void NewWorkbookManager::ApplySavedWork(NumberColoring& numberColoring)
{
    // Apply is expected to hand the progress to the engine, which ends the engine's waiting; the
    // check below catches a work that did not.
    m_savedWorkData->Apply(numberColoring);
    // A record that hands no progress over (a 3D work given to the 2D game) opens the picture blank.
    if (numberColoring.IsAwaitingSavedWork()) {
        Log::Warning("game2d: work " + m_savedWorkData->GetId() + " gave no progress; the picture opens blank");
        numberColoring.CancelSavedWorkWait();
    }
}

Routine NewWorkbookManager::AutosaveCoroutine()
{
    for (;;) {
        // The wait comes first, so the first autosave happens 30 seconds after play begins.
        co_await WaitSeconds(AutosaveSeconds);
        SaveWork(false);
    }
}

std::shared_ptr<ISavedWorkData> NewWorkbookManager::SaveWork(bool force)
{
    Log::Info("save");
    NumberColoring* numberColoring = m_numberColoring.Get();
    const bool needToSave = numberColoring && !numberColoring->IsEmpty();
    // Gives up only if there is no earlier work, nothing painted and no force. A continued work is
    // therefore saved even when its picture is empty, and a forced save goes on with an untouched
    // one.
    if (!m_savedWorkData && !needToSave && !force) return nullptr;
    // The engine still shows a blank layer here. Even a forced save stops, and the caller gets the
    // work as it was loaded.
    if (m_savedWorkPending) {
        Log::Warning("game2d: the saved work is not back in the picture yet; work " +
                     (m_savedWorkData ? m_savedWorkData->GetId() : std::string("(none)")) + " is kept as stored");
        return m_savedWorkData;
    }
    std::optional<std::vector<std::uint8_t>> preview;
    if (numberColoring) preview = numberColoring->GetRes();
    // Without an engine or a result there is nothing new to store, so the last known work is
    // answered, which may be null. Past this line the engine is known to exist, as the preview
    // came from it.
    if (!preview) return m_savedWorkData;

    SavedWorksList* store = AppRoot::SavedWorks();
    if (!store) {
        Log::Error("game2d: no saved-works store; the work on \"" + m_imageInfo.IdText() + "\" is not saved");
        return m_savedWorkData;
    }
    // The previous work goes along with the new preview, so the store can tell a continued work
    // from a first save, where it is null.
    SaveOutcome<ISavedWorkData> outcome =
        store->Save(m_imageInfo, std::move(*preview), m_savedWorkData, numberColoring->GetCompleted());
    // Kept for the next save and for PlayVideo, which both start from the work stored last.
    m_savedWorkData = std::move(outcome.work);
    return m_savedWorkData;
}

void NewWorkbookManager::Exit()
{
    // ReturnToLibrary sets this flag, so a press after leaving by that way does not save again
    // either.
    if (m_leaving) return;
    SaveWork(false);
    PendingReplaces::WaitForAll();   // leaving the picture: its work is on the disk first* ads = AdsWrapper::Instance()) ads->ShowInter("gamescreen_exit");
    ReturnToLibrary();
}

void NewWorkbookManager::ReturnToLibrary()
{
    if (m_leaving) return;
    // Set before the scene change starts, so a call arriving while it runs is turned away, and a
    // picture fetched late is dropped in OnPictureFetched.
    m_leaving = true;
    if (AppRoot* root = AppRoot::Instance())
        root->StartLibrary(MainMenuReturn::LastPage);
    else
        Log::Error("game2d: no application root to go back to the menu with; the 2D scene stays");
}

void NewWorkbookManager::PlayVideo()
{
    // Saving first brings the latest painting into the work that is played. An untouched new
    // picture leaves no work, and the video does not start.
    SaveWork(false);
    if (!m_savedWorkData) return;
    NumberColoring* numberColoring = m_numberColoring.Get();
    ColoringVideo* video = m_coloringVideo.Get();
    if (!numberColoring || !video) return;
    video->Init(numberColoring->GetFullTexture(), m_savedWorkData);
}

void NewWorkbookManager::OnCurrentColorChangedHandler(CurrentColorModel& model, bool /*val*/)
{
    // The handler can run while no engine is wired; the colour is then not passed on.
    if (NumberColoring* numberColoring = m_numberColoring.Get()) numberColoring->SetColor(model.GetColor());
}

void NewWorkbookManager::OnApplicationPause(bool paused)
{
    if (!paused) return;
    // A pause can come at any stage, even while loading; SaveWork itself decides whether there is
    // something to store.
    SaveWork(false);
    PendingReplaces::WaitForAll();   // a paused game may be ended without another word
}

void NewWorkbookManager::OnDestroy()
{
    // The event is static and does not end with the session, so the subscription has to be removed
    // here.
    ShareWindow::OnLeavingWorkbook.Unsubscribe(m_leavingToken);
    if (AdsWrapper* ads = AdsWrapper::Instance()) ads->OnWorkbookUnload();
    if (m_sessionStarted)
        if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
            // A duration of double counts in seconds with fractions: a minute and a half is
            // reported as 90.0. Time spent paused is not taken off.
            const std::chrono::duration<double> played = Clock::LocalNow() - m_startSession;
            analytics->ColoringSession(played.count());
        }
    // Closes the history of the work stored last; a session that never had a work has none to
    // close.
    if (m_savedWorkData)
        if (History* history = m_savedWorkData->GetHistory2()) history->Close();
    // The session holds the models weakly, so they may be gone first, and their event with them.
    if (const std::shared_ptr<WorkbookModel> models = m_models.lock())
        models->GetCurrentColorModel().OnStateChanged.Unsubscribe(m_colorToken);
}
