/*
 * Keeps a marker object in step with the bomb mode held by the shared SpecBoostersModel. A click
 * only asks the model for a change; the marker is updated through the model's event.
 */
#include "src/game2d/BombButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "src/game2d/SpecBoostersModel.h"
#include "src/game2d/WorkbookModel.h"

void BombButton::SetImage(Image* image) { m_image = image; }
void BombButton::SetActivePointer(GameObject* pointer) { m_activePointer = pointer; }

void BombButton::Start()
{
    const std::shared_ptr<WorkbookModel> models = WorkbookModel::SharedInstance();
    if (!models) return;
    m_models = models;
    // The callback holds a handle instead of this, so an event arriving after the button is gone
    // does nothing.
    Handle<BombButton> self(this);
    SpecBoostersModel& boosters = models->GetSpecBoostersModel();
    m_token = boosters.OnBombModeChanged.Subscribe([self](SpecBoostersModel& model) {
        if (BombButton* button = self.Get()) button->OnBombModeChangedHandler(model);
    });
    // Subscribing reports later changes only, so the present mode is shown here.
    OnBombModeChangedHandler(boosters);
}

void BombButton::OnDestroy()
{
    if (const std::shared_ptr<WorkbookModel> models = m_models.lock())
        models->GetSpecBoostersModel().OnBombModeChanged.Unsubscribe(m_token);
}

void BombButton::OnBombModeChangedHandler(SpecBoostersModel& model)
{
    if (GameObject* pointer = m_activePointer.Get()) pointer->SetActive(model.GetBombMode());
}

void BombButton::Click()
{
    if (WorkbookModel* models = WorkbookModel::Instance()) models->GetSpecBoostersModel().ChangeBombMode(false);
}
