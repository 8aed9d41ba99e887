/*
 * Keeps the state of an open tutorial. SetParts stores handles to the paging view, pages and dots,
 * and has to run before Awake, which returns without subscribing when there is no paging view yet.
 * Init then starts a showing from page 0, and from there the view's index signal moves
 * m_currentIndex and UpdatePoint redraws the dots. Both buttons end in Leave, which reports the
 * page reached and asks WindowManager to close the window.
 */
#include "src/ui/TutorialWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/core/AppData.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/AudioManager.h"
#include "src/ui/WindowManager.h"
#include "src/ui/kit/PositScrollRect.h"
#include "src/ui/kit/UIExtents.h"

namespace {
constexpr float CurrentPointAlpha = 1.0f;
constexpr float OtherPointAlpha = 0.3f;
}  // namespace

void TutorialPage::EnableCloseButton()
{
    if (GameObject* button = m_closeButton.Get()) button->SetActive(true);
}

void TutorialWindow::SetParts(PositScrollRect* scroll, std::vector<TutorialPage*> pages, std::vector<Image*> points)
{
    m_positScrollRect = scroll;
    m_pages.clear();
    for (TutorialPage* page : pages) m_pages.emplace_back(page);
    m_points.clear();
    for (Image* point : points) m_points.emplace_back(point);
}

void TutorialWindow::Awake()
{
    PositScrollRect* scroll = m_positScrollRect.Get();
    if (!scroll) return;
    // The callback holds a handle, not a bare pointer, so a signal that arrives after the window
    // is gone does nothing.
    Handle<TutorialWindow> self = this;
    m_selectToken = scroll->OnSelectIndex.Subscribe([self](int index) {
        if (TutorialWindow* window = self.Get()) window->OnSelectIndex(index);
    });
    m_listening = true;
}

void TutorialWindow::OnDestroy()
{
    // m_selectToken starts at 0, which says nothing about a subscription; m_listening tells
    // whether Awake really made one.
    if (PositScrollRect* scroll = m_positScrollRect.Get(); scroll && m_listening) scroll->OnSelectIndex.Unsubscribe(m_selectToken);
}

void TutorialWindow::Init(const std::string& placement, const std::string& type)
{
    m_currentIndex = 0;
    m_placement = placement;
    m_type = type;
    // Pages take the window's present size before Reinit runs below, so the paging view restarts
    // with them already at their new width.
    if (const RectTransform* own = GetRectTransform()) {
        const Rect area = own->GetRect();
        for (const Handle<TutorialPage>& page : m_pages)
            if (TutorialPage* live = page.Get())
                if (RectTransform* rect = live->GetGameObject().GetComponent<RectTransform>())
                    rect->SetSizeDelta({area.width, area.height});
    }
    if (PositScrollRect* scroll = m_positScrollRect.Get()) scroll->Reinit();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->TutorOpened(placement, type);
    UpdatePoint();
    AppData::SetTutorialCompleted(true);
}

void TutorialWindow::OnSelectIndex(int index)
{
    // Init sets the index to 0 beforehand, so a report of page 0 stops here; that is why Init
    // calls UpdatePoint itself.
    if (index == m_currentIndex) return;
    m_currentIndex = index;
    UpdatePoint();
}

void TutorialWindow::UpdatePoint()
{
    // An index outside the pages leaves the dots as they were. The loop ends at the shorter list,
    // so spare dots stay untouched.
    if (m_currentIndex < 0 || m_currentIndex >= PageCount()) return;
    for (std::size_t i = 0; i < m_pages.size() && i < m_points.size(); ++i)
        UIExtents::SetAlpha(m_points[i].Get(),
                            static_cast<int>(i) == m_currentIndex ? CurrentPointAlpha : OtherPointAlpha);
}

void TutorialWindow::Leave()
{
    // Pages are reported counting from 1: leaving at index 4 sends 5.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->TutorClosed(m_placement, m_type, m_currentIndex + 1);
    if (WindowManager* windows = WindowManager::Instance()) windows->CloseMe(this);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
}

void TutorialWindow::CloseButtonClick() { Leave(); }

void TutorialWindow::StartButtonClick() { Leave(); }
