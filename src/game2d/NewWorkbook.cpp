/*
 * Connects the game window's buttons and completion plate to the running session and its colouring
 * engine. Init fills the palette and subscribes to the engine's completion event, which starts the
 * plate and completes the daily picture if this is one. Leaving is handed to the session, which
 * does the saving, while the OK button passes the saved work on to the filter window. Managers are
 * looked up at each use and may be null.
 */
#include "src/game2d/NewWorkbook.h"

#include "engine/core/Log.h"
#include "src/daily/DailyGame.h"
#include "src/data/ISavedWorkData.h"
#include "src/game2d/CameraManager.h"
#include "src/game2d/ColorsPanel.h"
#include "src/game2d/NewWorkbookManager.h"
#include "src/game2d/NumberColoring.h"
#include "src/photo/windows/FilterWindow.h"
#include "src/services/AdsWrapper.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/AudioManager.h"
#include "src/ui/WindowManager.h"

namespace {
constexpr const char* WorkbookChild = "workbook";   // the resident child WindowManager opens
}  // namespace

NumberColoring* NewWorkbook::Engine() const
{
    // Until Init has stored an engine, or once that one is gone, the session's engine is used.
    if (NumberColoring* engine = m_engine.Get()) return engine;
    NewWorkbookManager* session = NewWorkbookManager::Instance();
    return session ? session->GetNumberColoring() : nullptr;
}

bool NewWorkbook::Close()
{
    if (NewWorkbookManager* session = NewWorkbookManager::Instance()) session->Exit();
    return false;
}

void NewWorkbook::Init(const std::vector<Color>& colors)
{
    if (ColorsPanel* panel = GetColorsPanel()) panel->Init(colors);
    FitWorkspace();

    NumberColoring* engine = Engine();
    if (!engine) {
        Log::Error("game2d: the game window finds no colouring engine; the completion plate will not show");
        return;
    }
    // A completion from before the subscription below would not reach this window, so a picture
    // restored as finished gets its plate here.
    if (engine->GetCompleted()) StartPlate();
    // Init may run again: without this the old subscription would stay and one completion would be
    // handled twice.
    if (NumberColoring* previous = m_engine.Get()) previous->OnComplete.Unsubscribe(m_completeToken);
    m_engine = engine;
    // The event belongs to the engine, so the callback holds a handle and does nothing once the
    // window is gone.
    const Handle<NewWorkbook> self(this);
    m_completeToken = engine->OnComplete.Subscribe([self] {
        NewWorkbook* window = self.Get();
        if (!window) return;
        window->StartPlate();
        if (DailyGame::IsDailyArt())
            if (DailyGame* daily = DailyGame::Instance()) daily->Complete();
    });
}

void NewWorkbook::OnDestroy()
{
    if (NumberColoring* engine = m_engine.Get()) engine->OnComplete.Unsubscribe(m_completeToken);
}

void NewWorkbook::OkButtonClick()
{
    NewWorkbookManager* session = NewWorkbookManager::Instance();
    WindowManager* windows = WindowManager::Instance();
    FilterWindow* filters = windows ? windows->OpenFilterWindow() : nullptr;
    if (!filters) {
        // Without the filter window the finished work still goes home safely.
        Log::Error("game2d: the filter window could not be opened; the finished work goes back to the menu");
        // ReturnToLibrary does not save, so the save has to come first.
        if (session) session->SaveWork(true);
        if (session) session->ReturnToLibrary();
    } else {
        // The picture's layers hide under the filter window and come back with its close.
        NumberColoring* engine = Engine();
        const Handle<GameObject> picture(engine ? &engine->GetGameObject() : nullptr);
        const Handle<FilterWindow> window(filters);
        // Handlers left from an earlier opening would act on that opening's picture, so the event
        // is emptied before subscribing.
        filters->OnOpen.Clear();
        filters->OnOpen.Subscribe([picture] {
            if (GameObject* layers = picture.Get()) layers->SetActive(false);
        });
        filters->OnClose.Clear();
        filters->OnClose.Subscribe([picture, window] {
            // The picture may have been destroyed while the filter window was up; the handle then
            // gives null and only the window's events are cleared.
            if (GameObject* layers = picture.Get()) layers->SetActive(true);
            if (FilterWindow* closed = window.Get()) {
                closed->OnClose.Clear();
                closed->OnStartOpen.Clear();
            }
        });
        // The forced save makes sure even a work never saved before is stored.
        std::shared_ptr<ISavedWorkData> work = session ? session->SaveWork(true) : nullptr;
        const CameraManager* camera = session ? session->GetCameraManager() : nullptr;
        // Without a session the window gets a null work, and without a camera manager a maximum
        // zoom of 1.
        filters->Init(std::move(work), camera ? camera->GetMaxZoom() : 1.0f, Rect{0.0f, 0.0f, 0.0f, 0.0f});
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
    // Both branches arrive here, so the click sound and the ad request also follow the fallback to
    // the menu.
    if (AdsWrapper* ads = AdsWrapper::Instance()) ads->ShowInterOrRate("end_level");
}

void NewWorkbook::BackButtonClick()
{
    // Counted before Exit, which ignores repeated calls, so each press is reported even when the
    // session is already leaving.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->BackButtonClicked();
    if (NewWorkbookManager* session = NewWorkbookManager::Instance()) session->Exit();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
}

void NewWorkbook::CloseCompletedPlateButtonClick()
{
    // Only the plate goes away; the session stays open and the picture stays on screen.
    HidePlate();
    if (AdsWrapper* ads = AdsWrapper::Instance()) ads->ShowInterOrRate("end_level");
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->BackButtonClicked();
}

NewWorkbook* WindowManager::OpenWorkbook()
{
    // The cast needs the complete NewWorkbook type. It gives null when the resident child is of
    // another class, and the session's OpenWindow then falls back to the window wired in the
    // scene.
    return dynamic_cast<NewWorkbook*>(OpenResident(WorkbookChild, m_workbook, "NewWorkbook"));
}
