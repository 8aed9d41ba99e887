#include "src/game2d/ColouringWindow.h"

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "src/core/AppData.h"
#include "src/game2d/ColorsPanel.h"
#include "src/ui/kit/UIExtents.h"

#include <algorithm>

namespace {
// The bars wait this long before they slide in, so the first frames of the
// picture (its layers being set up) happen behind the cover.
constexpr float OpeningDelaySeconds = 0.1f;
constexpr float SlideSeconds = 0.5f;
constexpr float PlateFadeSeconds = 0.1f;
// A slow frame moves an animation by no more than this much time's worth.
constexpr float MaxStepSeconds = 0.05f;

float StepSeconds() { return std::min(MaxStepSeconds, Time::DeltaTime()); }

float SumOfHeights(const std::vector<Handle<RectTransform>>& panels)
{
    float sum = 0.0f;
    for (const Handle<RectTransform>& panel : panels)
        if (const RectTransform* rect = panel.Get()) sum += rect->GetRect().height;
    return sum;
}

bool AnyFingerDown() { return Input::TouchCount() > 0 || Input::GetMouseButton(0); }
}  // namespace

void ColouringWindow::SetParts(const Parts& parts)
{
    m_content = parts.content;
    m_topPanels.assign(parts.topPanels.begin(), parts.topPanels.end());
    m_bottomPanels.assign(parts.bottomPanels.begin(), parts.bottomPanels.end());
    m_colorPanelAnimator = parts.colorPanelAnimator;
    m_colorsPanel = parts.colorsPanel;
    m_blockPlane = parts.blockPlane;
    m_completedPlane = parts.completedPlane;
    m_completePlateElements.assign(parts.completePlateElements.begin(), parts.completePlateElements.end());
    // The alphas the plate is built with are the ones its fade ends on, also
    // for a fade that was cut short and begun again.
    m_plateAlphas.clear();
    for (const Graphic* element : parts.completePlateElements) m_plateAlphas.push_back(element ? element->GetColor().a : 0.0f);
    m_workspace = parts.workspace;
}

void ColouringWindow::Open()
{
    GetGameObject().SetActive(true);
    StopRoutine(m_opening);
    m_opening = StartRoutine(OpeningCoroutine());
}

Routine ColouringWindow::OpeningCoroutine()
{
    SendActiveScreenEvent();
    co_await WaitSeconds(OpeningDelaySeconds);

    if (GameObject* block = m_blockPlane.Get()) block->SetActive(false);
    RectTransform* content = m_content.Get();
    if (!content) co_return;
    const float top = SumOfHeights(m_topPanels);
    const float bottom = SumOfHeights(m_bottomPanels);
    // A content taller than the screen by both bars, centred so that each bar
    // stands just beyond its own edge; both shrink to nothing over the slide.
    content->SetSizeDelta({0.0f, top + bottom});
    content->SetAnchoredPosition({0.0f, (top - bottom) / 2.0f});
    const float sizeSpeed = -(top + bottom) / SlideSeconds;
    const float positionSpeed = -((top - bottom) / 2.0f) / SlideSeconds;
    co_await WaitFrame();

    for (;;) {
        content = m_content.Get();
        if (!content) co_return;
        const float dt = StepSeconds();
        const Vector2 size = content->GetSizeDelta();
        const Vector2 position = content->GetAnchoredPosition();
        // Bars of no height have nothing to travel: the slide is over at once.
        if (size.y <= 0.0f || size.y + sizeSpeed * dt <= 0.0f) {
            content->SetSizeDelta({0.0f, 0.0f});
            content->SetAnchoredPosition({0.0f, 0.0f});
            if (!AppData::GetSpecPageOpened() && AppData::GetTutorialCompleted())
                if (Animator* hint = m_colorPanelAnimator.Get()) hint->SetCullingMode(AnimatorCullingMode::AlwaysAnimate);
            co_return;
        }
        content->SetSizeDelta({size.x, size.y + sizeSpeed * dt});
        content->SetAnchoredPosition({position.x, position.y + positionSpeed * dt});
        co_await WaitFrame();
    }
}

void ColouringWindow::FitWorkspace()
{
    for (const Handle<RectTransform>& panel : m_bottomPanels)
        if (RectTransform* rect = panel.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    RectTransform* workspace = m_workspace.Get();
    const RectTransform* own = GetRectTransform();
    if (!workspace || !own) return;
    const float top = SumOfHeights(m_topPanels);
    const float bottom = SumOfHeights(m_bottomPanels);
    const float height = std::max(0.0f, own->GetRect().height - top - bottom);
    workspace->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    workspace->SetPivot({0.5f, 1.0f});
    workspace->SetAnchoredPosition({0.0f, -top});
    workspace->SetSizeDelta({0.0f, height});
}

void ColouringWindow::StartPlate()
{
    if (!GetGameObject().IsActiveInHierarchy()) {
        // A window that is not open shows the plate at once when it is.
        if (GameObject* plate = m_completedPlane.Get()) plate->SetActive(true);
        return;
    }
    StopRoutine(m_plate);
    m_plate = StartRoutine(PlateCoroutine());
}

void ColouringWindow::HidePlate()
{
    StopRoutine(m_plate);
    m_plate = {};
    if (GameObject* plate = m_completedPlane.Get()) plate->SetActive(false);
}

Routine ColouringWindow::PlateCoroutine()
{
    while (AnyFingerDown()) co_await WaitFrame();

    if (GameObject* plate = m_completedPlane.Get()) plate->SetActive(true);
    for (const Handle<Graphic>& element : m_completePlateElements) UIExtents::SetAlpha(element.Get(), 0.0f);
    float timer = PlateFadeSeconds;
    co_await WaitFrame();

    for (;;) {
        timer -= StepSeconds();
        const bool done = timer < 0.0f;
        for (std::size_t i = 0; i < m_completePlateElements.size(); ++i) {
            const float alpha = done ? m_plateAlphas[i] : m_plateAlphas[i] * (PlateFadeSeconds - timer) / PlateFadeSeconds;
            UIExtents::SetAlpha(m_completePlateElements[i].Get(), alpha);
        }
        if (done) co_return;
        co_await WaitFrame();
    }
}
