/*
 * Mirrors the lasso mode of the shared boosters model in a marker object and turns a click into a
 * mode change. Start subscribes to the model's event, and the handler is the one place here that
 * switches the marker, so a click reaches it only by way of the model. The subscription token and
 * a weak reference to the models are kept for the unsubscribing in OnDestroy.
 */
#include "src/game2d/LassoButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "src/game2d/SpecBoostersModel.h"
#include "src/game2d/WorkbookModel.h"
#include "src/services/AnalyticsManager.h"

void LassoButton::SetImage(Image* image) { m_image = image; }
void LassoButton::SetActivePointer(GameObject* pointer) { m_activePointer = pointer; }

void LassoButton::Start()
{
    const std::shared_ptr<WorkbookModel> models = WorkbookModel::SharedInstance();
    if (!models) return;
    m_models = models;
    Handle<LassoButton> self(this);
    SpecBoostersModel& boosters = models->GetSpecBoostersModel();
    m_token = boosters.OnLassoModeChanged.Subscribe([self](SpecBoostersModel& model) {
        if (LassoButton* button = self.Get()) button->OnLassoModeChangedHandler(model);
    });
    // The event tells of later changes only, so the mode already set is applied once by hand.
    OnLassoModeChangedHandler(boosters);
}

void LassoButton::OnDestroy()
{
    // The lock fails when Start found no models or they are gone already; there is then nothing to
    // unsubscribe from.
    if (const std::shared_ptr<WorkbookModel> models = m_models.lock())
        models->GetSpecBoostersModel().OnLassoModeChanged.Unsubscribe(m_token);
}

void LassoButton::OnLassoModeChangedHandler(SpecBoostersModel& model)
{
    if (GameObject* pointer = m_activePointer.Get()) pointer->SetActive(model.GetLassoMode());
}

void LassoButton::Click()
{
    if (WorkbookModel* models = WorkbookModel::Instance()) {
        SpecBoostersModel& boosters = models->GetSpecBoostersModel();
        // The mode is read again after the change, so only a click that leaves the lasso on is
        // reported.
        boosters.ChangeLassoMode(false);
        // The tool has no limit, so there is no count of lassos left to report.
        if (boosters.GetLassoMode())
            if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->LassoClicked(0);
    }
}
