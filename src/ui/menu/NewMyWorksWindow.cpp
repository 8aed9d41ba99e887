/*
 * Runs a scrolling two-column grid of saved works on a small set of reused rows. Init only raises
 * flags; Update acts on them, rebuilding through Reinit or going back to the top, and both paths
 * end in OnSelectIndexHandler, which scrolling reaches too. m_currentGroupIndex filters out
 * repeated selections, so it goes back to -1 before a refill that must happen. A tap sets m_lock,
 * which stops row changes until the sheet's answer is handled or the start of the work has failed.
 */
#include "src/ui/menu/NewMyWorksWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/core/MainMenuPage.h"
#include "src/core/navigation/AppRoot.h"
#include "src/daily/DailyGame.h"
#include "src/data/ISavedWorkData.h"
#include "src/data/SavedWorksList.h"
#include "src/services/ActionSheetWrapper.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/DialogToolWrapper.h"
#include "src/ui/BigPreview.h"
#include "src/ui/GroupOfMyWorks.h"
#include "src/ui/MyWorkPreview.h"
#include "src/ui/RowPool.h"
#include "src/ui/ShareWindow.h"
#include "src/ui/WindowManager.h"
#include "src/ui/menu/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {
// With the selected row itself these make 4 + 1 + 5 = 10, the same as PoolRows; change them
// together.
constexpr int RowsBefore = 4;
constexpr int RowsAfter = 5;
// Taken off the window's width once, so it is the sum of the margins and not the amount per side.
constexpr float SideMargins = 40.0f;

// Null when the transform is not a RectTransform; callers test for it.
RectTransform* RectOf(const Component& component) { return dynamic_cast<RectTransform*>(&component.GetTransform()); }
}  // namespace

void NewMyWorksWindow::SetParts(const GridParts& parts, GameObject* noWorksBlock)
{
    m_scrollRect = parts.scrollRect;
    m_groupOfMyWorksPrefab = parts.rowTemplate;
    m_groupOfPreviewsParent = parts.rowsParent;
    m_noWorksBlock = noWorksBlock;
    m_bigPreview = parts.bigPreview;
    m_blockPlane = parts.blockPlane;
}

// The first call asks for a rebuild, later ones only for a return to row 0, and with no works a
// later call asks for nothing. Resetting the index keeps that return from being dropped as a
// repeat.
void NewMyWorksWindow::Init()
{
    m_currentGroupIndex = -1;
    if (!m_inited) {
        m_needReinit = true;
        m_inited = true;
    } else if (!m_saveIds.empty()) {
        m_needSelectIndex = 0;
    }
}

bool NewMyWorksWindow::Inited() const
{
    if (m_imageGroups.empty()) return false;
    const GroupOfMyWorks* first = m_imageGroups.front().Get();
    return first && first->Loaded();
}

// One gap on top and one after each row: 3 rows of 300 give 20 + 3 * 320 = 980. The max covers the
// -1 that m_pairsCount holds before the first rebuild.
float NewMyWorksWindow::ContentHeight() const
{
    return Gap + static_cast<float>(std::max(m_pairsCount, 0)) * (m_previewSize + Gap);
}

void NewMyWorksWindow::Update()
{
    if (m_needReinit) {
        m_needReinit = false;
        Reinit();
    }
    // A value of -1 means no request. It is cleared before the work is done, so one request is
    // served once.
    if (m_needSelectIndex >= 0) {
        const int index = m_needSelectIndex;
        m_needSelectIndex = -1;
        // The refilled rows are the top ones: the view goes back to the top to show them.
        if (ScrollRect* scroll = m_scrollRect.Get()) {
            scroll->StopMovement();
            scroll->SetNormalizedPosition({0.0f, 1.0f});
        }
        OnSelectIndexHandler(index, true);
    }
    RowPool::BlockWhileFast(m_blockPlane.Get(), m_scrollRect.Get(), FastScrollUnitsPerSecond);
}

void NewMyWorksWindow::Reinit()
{
    m_saveIds.clear();
    // The set drops repeated ids while the vector keeps the first of each in the list's own order.
    if (SavedWorksList* saves = AppRoot::SavedWorks()) {
        std::unordered_set<std::string> seen;
        for (const std::string& id : saves->GetSaves())
            if (seen.insert(id).second) m_saveIds.push_back(id);
    }
    const RectTransform* own = RectOf(*this);
    const float windowWidth = own ? own->GetRect().width : 0.0f;
    const float contentWidth = windowWidth - SideMargins;
    m_delta = Gap;
    // A window 760 wide leaves 720 for the content, and two previews of 350 with a gap of 20
    // between them fill it.
    m_previewSize = (contentWidth - Gap) / 2.0f;
    // Rounds up, so 5 works take 3 rows and the last row is half full.
    m_pairsCount = static_cast<int>((m_saveIds.size() + 1) / 2);
    RectTransform* content = m_groupOfPreviewsParent.Get();
    if (content) content->SetSizeDelta({contentWidth, ContentHeight()});

    // The row callbacks hold a handle and not a bare pointer, so a click that comes after the
    // window is gone does nothing.
    Handle<NewMyWorksWindow> self = this;
    RowPool::Make(m_imageGroups, PoolRows, m_groupOfMyWorksPrefab, content, "my-works", [self](GroupOfMyWorks& row) {
        row.OnImageClick.Subscribe([self](const std::string& saveId, MyWorkPreview* tile, GroupOfMyWorks* clicked) {
            if (NewMyWorksWindow* window = self.Get()) window->OnRowImageClick(saveId, tile, clicked);
        });
    });
    RowPool::Resize(m_imageGroups, {contentWidth, m_previewSize});
    OnSelectIndexHandler(0, true);
    if (ScrollRect* scroll = m_scrollRect.Get()) {
        scroll->StopMovement();
        scroll->SetNormalizedPosition({0.0f, 1.0f});
    }
    if (GameObject* empty = m_noWorksBlock.Get()) empty->SetActive(m_saveIds.empty());
}

// Turns the scroll position, 1 at the top and 0 at the bottom, into the nearest row. With previews
// of 300 and 5 rows the content is 1620 high, so 0.5 gives (810 - 20) / 320 = 2.47, row 2. Pulling
// past the bottom is held at the last row; a negative row is turned away by OnSelectIndexHandler.
void NewMyWorksWindow::OnScrollRectScrolled(Vector2 position)
{
    if (m_lock || m_imageGroups.empty()) return;
    const float row = ((1.0f - position.y) * ContentHeight() - Gap) / (Gap + m_previewSize);
    // Converting NaN or infinity to int is undefined, so such a value stops here.
    if (!std::isfinite(row)) return;
    const int index = std::min(static_cast<int>(std::nearbyint(row)), m_pairsCount - 1);
    OnSelectIndexHandler(index, false);
}

void NewMyWorksWindow::OnSelectIndexHandler(int index, bool force)
{
    if (index < 0 || index >= m_pairsCount || m_lock) {
        // A bad index or a lock leaves the rows as they are; only an empty list clears them, so
        // deleted works do not stay on show.
        if (m_pairsCount <= 0)
            for (const Handle<GroupOfMyWorks>& group : m_imageGroups)
                if (GroupOfMyWorks* row = group.Get()) row->Clear();
        return;
    }
    // This holds for forced calls too: force has an effect only when the index differs from the
    // current one.
    if (index == m_currentGroupIndex) return;
    const int previous = m_currentGroupIndex;
    m_currentGroupIndex = index;
    RowPool::ShowAround(m_imageGroups, m_saveIds, index, previous, RowsBefore, RowsAfter, force,
                        [this](GroupOfMyWorks& row, int r) { PlaceRow(row, r); });
}

// Down is negative here. With previews of 300, row 2 lies at -(20 + 2 * 320) = -660, in step with
// ContentHeight and the scroll arithmetic.
void NewMyWorksWindow::PlaceRow(GroupOfMyWorks& row, int r)
{
    if (RectTransform* rect = RectOf(row))
        rect->SetAnchoredPosition({0.0f, -(Gap + static_cast<float>(r) * (m_previewSize + Gap))});
}

void NewMyWorksWindow::OnRowImageClick(const std::string& saveId, MyWorkPreview* tile, GroupOfMyWorks* row)
{
    DailyGame::ResetState(false);
    // The catalogue row the tap came from, whichever pool slot shows it.
    if (row) m_currentGroupIndex = row->Index();
    SavedWorksList* saves = AppRoot::SavedWorks();
    std::shared_ptr<ISavedWorkData> work = saves ? saves->LoadById(saveId) : nullptr;
    if (work && work->GetImageInfo())
        if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->ImageSelected(*work->GetImageInfo());
    if (BigPreview* preview = m_bigPreview.Get())
        if (tile) preview->Init(tile->GetRectTransform(), tile->GetTexture(), work);
    if (m_lock || m_currentGroupIndex < 0) return;
    m_lock = true;
    Handle<NewMyWorksWindow> self = this;
    // The sheet's callback keeps its own copy, as the reference passed in may not outlive this
    // call.
    const std::string chosen = saveId;
    ActionSheetWrapper::ShowSavedWorkActionSheet([self, chosen](ActionSheetResult result) {
        if (NewMyWorksWindow* window = self.Get()) window->OnSheetAnswer(static_cast<int>(result), chosen);
    });
}

// New and Continue keep the grid locked while the work opens. Delete unlocks it and asks for
// confirmation first, and any other answer just unlocks and closes the preview.
void NewMyWorksWindow::OnSheetAnswer(int answer, const std::string& saveId)
{
    const auto result = static_cast<ActionSheetResult>(answer);
    SavedWorksList* saves = AppRoot::SavedWorks();
    AppRoot* root = AppRoot::Instance();
    if (result == ActionSheetResult::New || result == ActionSheetResult::Continue) {
        std::shared_ptr<ISavedWorkData> work = saves ? saves->LoadById(saveId) : nullptr;
        if (!work || !work->GetImageInfo() || !root) {
            // An index entry without a readable record is no saved work: it can only be deleted.
            Log::Warning("ui: the saved work \"" + saveId + "\" cannot be read; it can be deleted but not opened");
            OnStartFailed();
            return;
        }
        Handle<NewMyWorksWindow> self = this;
        auto failed = [self] {
            if (NewMyWorksWindow* window = self.Get()) window->OnStartFailed();
        };
        // The grid stays locked while the work starts; a failed start unlocks it
        // and takes the enlarged preview away.
        m_lock = true;
        if (result == ActionSheetResult::New) {
            root->StartWorkbook(*work->GetImageInfo(), ImageOpenType::Reopened, MainMenuPage::MyWorks, failed);
        } else {
            MainMenu::LastPage = MainMenuPage::MyWorks;
            MainMenu::ImageId = work->GetImageInfo()->GetId();
            MainMenu::WorkId = work->GetId();
            root->StartWorkbook(work, ImageOpenType::Continued, failed);
        }
        return;
    }
    m_lock = false;
    if (result == ActionSheetResult::Delete) {
        CloseBigPreview();
        if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->DeleteButtonClick();
        Handle<NewMyWorksWindow> self = this;
        DialogToolWrapper::ShowDeleteDialog([self, saveId](bool confirmed) {
            NewMyWorksWindow* window = self.Get();
            if (!window || !confirmed) return;
            if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->DeleteSuccess();
            if (SavedWorksList* list = AppRoot::SavedWorks()) list->Delete(saveId);
            // Both resets must come before Reinit: OnSelectIndexHandler refuses a locked grid and
            // ignores an unchanged index, so the rows would go on showing the old list.
            window->m_currentGroupIndex = -1;
            window->m_lock = false;
            window->Reinit();
        });
        return;
    }
    CloseBigPreview();
}

void NewMyWorksWindow::OnStartFailed()
{
    CloseBigPreview();
    m_lock = false;
}

void NewMyWorksWindow::CloseBigPreview()
{
    if (BigPreview* preview = m_bigPreview.Get()) preview->Close();
}

void NewMyWorksWindow::ShareButtonClick(const std::string& saveId)
{
    CloseBigPreview();
    if (WindowManager* windows = WindowManager::Instance())
        if (ShareWindow* share = windows->OpenShareWindow()) share->InitFromLibrary(saveId);
}

bool NewMyWorksWindow::GetStateBigmPreview() const
{
    const BigPreview* preview = m_bigPreview.Get();
    return preview && preview->IsShown();
}
