/*
 * Runs the window of the 3D colouring game: it gives the palette its colours, shows the completion
 * plate and leads the player out or on to sharing. Init subscribes to GameController's completion
 * event and OnDestroy drops that subscription. Leaving and the plate's OK pass
 * ProgressManager::SaveWork a callback that carries on with the saved record; without a saver it
 * runs at once with none. The back, share and OK paths check m_leaving first, so they start no
 * further save once leaving has begun.
 */
#include "src/game3d/NewWorkbook3D.h"

#include "engine/core/Log.h"
#include "src/core/navigation/AppRoot.h"
#include "src/core/navigation/MainMenuReturn.h"
#include "src/daily/DailyGame.h"
#include "src/data/SavedWorkData3D.h"
#include "src/game2d/ColorsPanel.h"
#include "src/game3d/GameController.h"
#include "src/game3d/ProgressManager.h"
#include "src/services/AdsWrapper.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/AudioManager.h"
#include "src/ui/ShareWindow.h"
#include "src/ui/WindowManager.h"

namespace {
constexpr const char* WorkbookChild = "workbook";   // the resident child WindowManager opens

void PlayClick()
{
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
}
}  // namespace

void NewWorkbook3D::Init(const std::vector<Color>& colors)
{
    // Subscribing comes before the panel's Init, because restoring a finished work can raise the
    // completion event there. The flag keeps a repeated Init from subscribing twice, which would
    // run OnCompleted twice for one completion.
    if (!m_subscribed) {
        m_subscribed = true;
        const Handle<NewWorkbook3D> self(this);
        m_completeToken = GameController::Instance()->OnComplete.Subscribe([self] {
            if (NewWorkbook3D* window = self.Get()) window->OnCompleted();
        });
    }
    // The panel restores the saved progress as it attaches to the colouring
    // state, so a finished work reaches the plate from here.
    if (ColorsPanel* panel = GetColorsPanel()) panel->Init(colors);
    FitWorkspace();
}

void NewWorkbook3D::OnDestroy()
{
    // The token means something only after Init has subscribed, and the controller may already be
    // gone when the scene is torn down.
    if (m_subscribed && GameController::HasInstance())
        GameController::Instance()->OnComplete.Unsubscribe(m_completeToken);
}

void NewWorkbook3D::OnCompleted()
{
    StartPlate();
    // A finished daily model opened again completes while its progress is put
    // back: it was scored when it was finished and is not scored again.
    if (GameController::Instance()->IsRestoring()) return;
    if (DailyGame::IsDailyArt())
        if (DailyGame* daily = DailyGame::Instance()) daily->Complete();
}

bool NewWorkbook3D::Close()
{
    SaveThenLeave();
    return false;
}

void NewWorkbook3D::SaveThenLeave()
{
    if (m_leaving) return;
    // Set before the save starts, so a second press during it finds the flag and returns.
    m_leaving = true;
    const Handle<NewWorkbook3D> self(this);
    const auto exit = [self](const std::shared_ptr<SavedWorkData3D>&) {
        if (NewWorkbook3D* window = self.Get()) window->Exit();
    };
    if (ProgressManager* saver = ProgressManager::Instance()) saver->SaveWork(exit);
    else exit(nullptr);
}

void NewWorkbook3D::Exit()
{
    // Set here too, since the plate's OK reaches this method without passing through
    // SaveThenLeave.
    m_leaving = true;
    if (AdsWrapper* ads = AdsWrapper::Instance()) ads->ShowInter("gamescreen_exit");
    if (AppRoot* root = AppRoot::Instance())
        root->StartLibrary(MainMenuReturn::LastPage);
    else
        Log::Error("game3d: no application root to go back to the library with; the 3D scene stays");
}

void NewWorkbook3D::BackButtonClick()
{
    // Leaving may already be under way when this returns, so the lines after it use no member of
    // the window.
    SaveThenLeave();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->BackButtonClicked();
    PlayClick();
}

bool NewWorkbook3D::OpenShare(const std::shared_ptr<SavedWorkData3D>& work)
{
    WindowManager* windows = WindowManager::Instance();
    if (!windows || !work) return false;
    ShareWindow* share = windows->OpenShareWindow();
    if (!share) return false;
    share->Init(work);
    return true;
}

void NewWorkbook3D::ShareButtonClick()
{
    if (m_leaving) return;
    // The answer of OpenShare is dropped: if no share window opens, the player simply stays in the
    // game.
    if (ProgressManager* saver = ProgressManager::Instance())
        saver->SaveWork([](const std::shared_ptr<SavedWorkData3D>& work) { OpenShare(work); });
}

void NewWorkbook3D::OkButtonClick()
{
    if (m_leaving) return;
    const Handle<NewWorkbook3D> self(this);
    const auto share = [self](const std::shared_ptr<SavedWorkData3D>& work) {
        PlayClick();
        if (AdsWrapper* ads = AdsWrapper::Instance()) ads->ShowInterOrRate("end_level");
        // Should the share window fail to open, the finished model goes back to the library.
        if (!OpenShare(work))
            if (NewWorkbook3D* window = self.Get()) window->Exit();
    };
    if (ProgressManager* saver = ProgressManager::Instance()) saver->SaveWork(share);
    else share(nullptr);
}

// Hides the plate and stays in the scene; nothing is saved or left here.
void NewWorkbook3D::CloseCompletedPlateButtonClick()
{
    HidePlate();
    if (AdsWrapper* ads = AdsWrapper::Instance()) ads->ShowInterOrRate("end_level");
    PlayClick();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->BackButtonClicked();
}

NewWorkbook3D* WindowManager::OpenWorkbook3D()
{
    return dynamic_cast<NewWorkbook3D*>(OpenResident(WorkbookChild, m_workbook3D, "NewWorkbook3D"));
}
