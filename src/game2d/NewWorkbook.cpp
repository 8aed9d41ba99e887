#include "src/game2d/NewWorkbook.h"

#include "engine/core/Log.h"
#include "src/game2d/ColorsPanel.h"
#include "src/game2d/NewWorkbookManager.h"
#include "src/game2d/NumberColoring.h"
#include "src/services/AdsWrapper.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/AudioManager.h"
#include "src/ui/WindowManager.h"

namespace {
constexpr const char* WorkbookChild = "workbook";   // the resident child WindowManager opens
}  // namespace

NumberColoring* NewWorkbook::Engine() const
{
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
    if (engine->GetCompleted()) StartPlate();
    if (NumberColoring* previous = m_engine.Get()) previous->OnComplete.Unsubscribe(m_completeToken);
    m_engine = engine;
    const Handle<NewWorkbook> self(this);
    m_completeToken = engine->OnComplete.Subscribe([self] {
        NewWorkbook* window = self.Get();
        if (!window) return;
        window->StartPlate();
        // DailyGame.Complete closes the daily puzzle here once the daily overlay exists.
    });
}

void NewWorkbook::OnDestroy()
{
    if (NumberColoring* engine = m_engine.Get()) engine->OnComplete.Unsubscribe(m_completeToken);
}

void NewWorkbook::OkButtonClick()
{
    NewWorkbookManager* session = NewWorkbookManager::Instance();
    // The forced save makes sure even a work never saved before is stored.
    // The filter window (WindowManager.OpenFilterWindow, FilterWindow.Init with
    // this save, the largest zoom and an empty rectangle) takes over from here
    // once it exists; until then the finished work goes back to the menu.
    if (session) session->SaveWork(true);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
    if (AdsWrapper* ads = AdsWrapper::Instance()) ads->ShowInterOrRate("end_level");
    if (session) session->ReturnToLibrary();
}

void NewWorkbook::BackButtonClick()
{
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->BackButtonClicked();
    if (NewWorkbookManager* session = NewWorkbookManager::Instance()) session->Exit();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
}

void NewWorkbook::CloseCompletedPlateButtonClick()
{
    HidePlate();
    if (AdsWrapper* ads = AdsWrapper::Instance()) ads->ShowInterOrRate("end_level");
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->BackButtonClicked();
}

NewWorkbook* WindowManager::OpenWorkbook()
{
    return dynamic_cast<NewWorkbook*>(OpenResident(WorkbookChild, m_workbook, "NewWorkbook"));
}
