#include "src/game2d/BrushTypeSwitcher.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "src/game2d/ColorizationModeModel.h"
#include "src/game2d/WorkbookModel.h"
#include "src/services/AudioManager.h"

namespace {
// A full travel, out or back, at normal frame rates.
constexpr float SlideSeconds = 0.1f;
// A slow frame moves the icon by no more than this much time's worth.
constexpr float MaxStepSeconds = 0.05f;

float StepSeconds() { return std::min(MaxStepSeconds, Time::DeltaTime()); }
}  // namespace

void BrushTypeSwitcher::SetContent(RectTransform* content) { m_content = content; }
void BrushTypeSwitcher::SetSingularImage(GameObject* image) { m_singualarImage = image; }
void BrushTypeSwitcher::SetPluralImage(GameObject* image) { m_pluralImage = image; }

void BrushTypeSwitcher::OnEnable()
{
    if (m_subscribed) return;
    const std::shared_ptr<WorkbookModel> models = WorkbookModel::SharedInstance();
    if (!models) return;   // no colouring screen yet: the next enabling tries again
    m_subscribed = true;
    m_models = models;
    Handle<BrushTypeSwitcher> self(this);
    m_token = models->GetColorizationModeModel().OnSpaceTypeChanged.Subscribe([self](ColorizationModeModel& model) {
        if (BrushTypeSwitcher* switcher = self.Get()) switcher->OnStateChangedHandler(model);
    });
}

void BrushTypeSwitcher::OnDestroy()
{
    if (const std::shared_ptr<WorkbookModel> models = m_models.lock())
        models->GetColorizationModeModel().OnSpaceTypeChanged.Unsubscribe(m_token);
}

void BrushTypeSwitcher::Click()
{
    if (WorkbookModel* models = WorkbookModel::Instance()) models->GetColorizationModeModel().ChangeBrushType();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
}

void BrushTypeSwitcher::OnStateChangedHandler(ColorizationModeModel& /*model*/)
{
    StopRoutine(m_slide);
    m_slide = {};
    // A hidden switcher cannot slide: it shows the new type in place.
    if (!GetGameObject().IsActiveInHierarchy()) {
        if (RectTransform* content = m_content.Get()) content->SetAnchoredPosition({0.0f, 0.0f});
        ShowCurrentIcon();
        return;
    }
    m_slide = StartRoutine(SlideCoroutine());
}

void BrushTypeSwitcher::ShowCurrentIcon()
{
    bool plural = false;
    if (WorkbookModel* models = WorkbookModel::Instance())
        plural = models->GetColorizationModeModel().GetCurrentSpaceType() == ColorizationModeModel::BrushType::Plural;
    if (GameObject* singular = m_singualarImage.Get()) singular->SetActive(!plural);
    if (GameObject* pluralImage = m_pluralImage.Get()) pluralImage->SetActive(plural);
}

float BrushTypeSwitcher::Travel() const
{
    const auto* own = dynamic_cast<const RectTransform*>(&GetTransform());
    return own ? own->GetSizeDelta().y : 0.0f;
}

Routine BrushTypeSwitcher::SlideCoroutine()
{
    const float closedY = Travel();
    const float speed = closedY / SlideSeconds;
    co_await WaitFrame();

    // Out: until the next step would pass the closed position. Without any
    // travel (a switcher of height 0) every step is zero and would never pass
    // it, so the icon is put there at once.
    for (;;) {
        RectTransform* content = m_content.Get();
        if (!content) co_return;
        const Vector2 position = content->GetAnchoredPosition();
        const float step = speed * StepSeconds();
        if (closedY == 0.0f || position.y + step > closedY) {
            content->SetAnchoredPosition({0.0f, closedY});
            break;
        }
        content->SetAnchoredPosition({position.x, position.y + step});
        co_await WaitFrame();
    }

    // The icon of the type as it is now, which may have changed again meanwhile.
    ShowCurrentIcon();
    co_await WaitFrame();

    for (;;) {
        RectTransform* content = m_content.Get();
        if (!content) co_return;
        const Vector2 position = content->GetAnchoredPosition();
        const float step = -speed * StepSeconds();
        if (closedY == 0.0f || position.y + step < 0.0f) {
            content->SetAnchoredPosition({0.0f, 0.0f});
            co_return;
        }
        content->SetAnchoredPosition({position.x, position.y + step});
        co_await WaitFrame();
    }
}
