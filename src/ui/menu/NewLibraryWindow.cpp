/*
 * Shows the catalogue as a grid two pictures wide and opens the picture that is tapped. A small
 * pool of rows serves a list of any length: scrolling is turned into a row index, and
 * OnSelectIndexHandler refills and moves the rows that are free. Taps on the grid and on the today
 * tile meet in OpenImage and DrawAction, which start the picture anew or offer to continue a saved
 * work. m_lock is set while a picture is being opened and holds off further taps, scroll updates
 * and icon retries; a failed start or a dismissed sheet releases it. SetParts has to come before
 * Init, which builds the rows from those parts.
 */
#include "src/ui/menu/NewLibraryWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/core/MainMenuPage.h"
#include "src/core/PrefsStore.h"
#include "src/core/navigation/AppRoot.h"
#include "src/daily/DailyGame.h"
#include "src/daily/GetNameScript.h"
#include "src/daily/LevelProgressControl.h"
#include "src/data/DataManager.h"
#include "src/data/ISavedWorkData.h"
#include "src/data/InternetConnection.h"
#include "src/data/SavedWorksList.h"
#include "src/services/ActionSheetWrapper.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/DialogToolWrapper.h"
#include "src/ui/BigPreview.h"
#include "src/ui/GroupOfPreviews.h"
#include "src/ui/ImagePreview.h"
#include "src/ui/RowPool.h"
#include "src/ui/menu/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {
// Together with the current row this makes 4 + 1 + 5 = 10 rows kept filled. PoolRows has to cover
// that number, because filling stops when no free row is left.
constexpr int RowsBefore = 4;
constexpr int RowsAfter = 5;
// Both sides together: a window 1080 wide gets content 1040 wide, which leaves 20 on each side
// when the content is centred.
constexpr float SideMargins = 40.0f;
// As often as the connector looks at the network.
constexpr float IconRetrySeconds = 5.0f;

void ReportImageSelected(const ImageInfo& imageInfo)
{
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->ImageSelected(imageInfo);
}

// Null when the component's transform is not a RectTransform, so callers test the result before
// using it.
RectTransform* RectOf(const Component& component) { return dynamic_cast<RectTransform*>(&component.GetTransform()); }
}  // namespace

void NewLibraryWindow::SetParts(const GridParts& parts)
{
    m_scrollRect = parts.scrollRect;
    m_groupOfPreviewsPrefab = parts.rowTemplate;
    m_groupOfPreviewsParent = parts.rowsParent;
    m_bigPreview = parts.bigPreview;
    m_blockPlane = parts.blockPlane;
}

void NewLibraryWindow::Awake()
{
    // Set before the subscriptions, because the two static handlers find the window through it.
    s_instance = this;
    m_todayTileToken = GetNameScript::OnTodayTileBind.Subscribe([](bool hasClick) { UpdateDailyClick(hasClick); });
    m_executePuzzleToken = GetNameScript::OnExecutePuzzle.Subscribe([](const ImageInfo& picture) { ExecutePuzzle(picture); });
    if (DataManager::HasInstance()) {
        Handle<NewLibraryWindow> self = this;
        m_internetToken = DataManager::Instance()->OnInternetAppeared.Subscribe([self] {
            // Tiles whose icons failed ask again.
            if (NewLibraryWindow* window = self.Get()) window->OnSelectIndexHandler(window->m_currentGroupIndex, true);
        });
        // Remembers that a token was really received; with no DataManager at this point there is
        // nothing to unsubscribe later.
        m_subscribedToInternet = true;
    }
}

void NewLibraryWindow::OnDestroy()
{
    GetNameScript::OnTodayTileBind.Unsubscribe(m_todayTileToken);
    GetNameScript::OnExecutePuzzle.Unsubscribe(m_executePuzzleToken);
    // The DataManager is asked for again, as it may have gone before this window.
    if (m_subscribedToInternet && DataManager::HasInstance())
        DataManager::Instance()->OnInternetAppeared.Unsubscribe(m_internetToken);
}

void NewLibraryWindow::Start()
{
    // By Start the subscriptions made in Awake are already in place.
    if (MainMenu* menu = MainMenu::Instance()) menu->RefreshTodayArt();
}

float NewLibraryWindow::ContentHeight() const
{
    // One gap above the first row and one below each row. With a gap of 20 and tiles of 510, three
    // rows take 20 + 3 * 530 = 1610; an empty catalogue is one gap high.
    return Gap + static_cast<float>(std::max(m_pairsCount, 0)) * (m_previewSize + Gap);
}

void NewLibraryWindow::Init(const ImagesInfo& imagesInfo)
{
    Log::Info("New library Images count = " + std::to_string(imagesInfo.Count));
    // Catalogues are compared by their number of pictures alone: one of the same size as the last
    // leaves the grid and its scroll position untouched.
    if (m_imagesInfo && m_imagesInfo->Images().size() == imagesInfo.Images().size()) return;
    Log::Info("New library Create categories");
    m_imagesInfo = imagesInfo;
    m_images = imagesInfo.Images();
    m_currentGroupIndex = -1;

    const RectTransform* own = RectOf(*this);
    const float windowWidth = own ? own->GetRect().width : 0.0f;
    const float contentWidth = windowWidth - SideMargins;
    m_delta = Gap;
    // Two tiles and the gap between them fill the content's width: with 1040 and a gap of 20, a
    // tile is 510 wide, and as high.
    m_previewSize = (contentWidth - Gap) / 2.0f;
    // Rounded up, so an odd last picture gets a row of its own: 7 pictures make (7 + 1) / 2 = 4
    // rows.
    m_pairsCount = static_cast<int>((m_images.size() + 1) / 2);
    RectTransform* content = m_groupOfPreviewsParent.Get();
    if (content) content->SetSizeDelta({contentWidth, ContentHeight()});

    Handle<NewLibraryWindow> self = this;
    RowPool::Make(m_imageGroups, PoolRows, m_groupOfPreviewsPrefab, content, "library", [self](GroupOfPreviews& row) {
        row.OnImageClick.Subscribe([self](const ImageInfo& info, ImagePreview* tile, GroupOfPreviews* clicked) {
            if (NewLibraryWindow* window = self.Get()) window->OnRowImageClick(info, tile, clicked);
        });
    });
    RowPool::Resize(m_imageGroups, {contentWidth, m_previewSize});

    // Finds the row of the picture opened last, so that a return from a game lands on it: index 7
    // is in row 3. With nothing remembered, or a picture no longer in the catalogue, the list
    // starts at row 0.
    int row = 0;
    const std::optional<std::string>& lastOpened = MainMenu::ImageId;
    for (std::size_t i = 0; lastOpened && i < m_images.size(); ++i) {
        if (m_images[i].GetId() == *lastOpened) {
            row = static_cast<int>(i / 2);
            break;
        }
    }
    ShowGroupIndex(row, true);
}

// Judged by the first row of the pool alone; before Init has made the pool the answer is false.
bool NewLibraryWindow::Inited() const
{
    if (m_imageGroups.empty()) return false;
    const GroupOfPreviews* first = m_imageGroups.front().Get();
    return first && first->Loaded();
}

// Scrolls to a row at once if the window is active, or else leaves the request to Update. Only the
// latest waiting row is kept, and Update repeats it with force, whatever was asked for here.
void NewLibraryWindow::ShowGroupIndex(int row, bool force)
{
    if (GetGameObject().IsActiveInHierarchy()) {
        StartRoutine(ShowGroupIndexCoroutine(row, force));
        return;
    }
    // The row asked for is kept: a hidden library shows it once it is shown.
    m_needShowGroupIndex = true;
    m_pendingShowIndex = row;
}

Routine NewLibraryWindow::ShowGroupIndexCoroutine(int row, bool force)
{
    // The scrolling happens after this wait, so a caller still sees the old position and index
    // right after ShowGroupIndex returns.
    co_await WaitFrame();
    if (RectTransform* content = m_groupOfPreviewsParent.Get()) {
        // Row r lies one gap lower than this, so it appears with a gap above it. Row 3 with tiles
        // of 510 and a gap of 20 gives 1590.
        float y = static_cast<float>(row) * (m_previewSize + m_delta);
        // Never past the end: the last rows are shown from the bottom of the list.
        const ScrollRect* scroll = m_scrollRect.Get();
        // Without a viewport of its own, the scroll view is measured by the window's rectangle.
        const RectTransform* viewport = scroll && scroll->GetViewport() ? scroll->GetViewport() : RectOf(*this);
        // Content of 1610 in a viewport of 1400 can scroll by 210 at most. The inner maximum keeps
        // the limit at zero when the list is shorter than the viewport.
        if (viewport) y = std::min(y, std::max(0.0f, ContentHeight() - viewport->GetRect().height));
        const Vector2 position = content->GetAnchoredPosition();
        content->SetAnchoredPosition({position.x, std::max(0.0f, y)});
    }
    // A fling still under way would carry the list off the row just set.
    if (ScrollRect* scroll = m_scrollRect.Get()) scroll->StopMovement();
    // Called directly because setting the same position again might bring no scroll event, and a
    // scroll event would not pass on force.
    OnSelectIndexHandler(row, force);
}

void NewLibraryWindow::Update()
{
    RowPool::BlockWhileFast(m_blockPlane.Get(), m_scrollRect.Get(), FastScrollUnitsPerSecond);
    if (m_needShowGroupIndex) {
        // Cleared before the call, since ShowGroupIndex sets it again if the window turns out to
        // be inactive.
        m_needShowGroupIndex = false;
        ShowGroupIndex(m_pendingShowIndex, true);
    }
    // A server that stopped answering while the network stayed up raises no
    // news of the network coming back: tiles left without a picture ask again
    // as often as the network is watched.
    m_retrySeconds += Time::DeltaTime();
    if (m_retrySeconds >= IconRetrySeconds) {
        m_retrySeconds = 0.0f;
        RetryFailedIcons();
    }
}

void NewLibraryWindow::RetryFailedIcons()
{
    if (m_lock) return;
    for (const Handle<GroupOfPreviews>& group : m_imageGroups) {
        const GroupOfPreviews* row = group.Get();
        if (!row || !row->GetGameObject().IsActiveInHierarchy()) continue;
        // The loop has no count: it ends when Tile returns null. Inactive tiles are passed over
        // even if their icon failed.
        for (std::size_t slot = 0; ImagePreview* tile = row->Tile(slot); ++slot)
            if (tile->IconFailed() && tile->GetGameObject().IsActiveInHierarchy()) tile->LoadIcon();
    }
}

// Turns the scroll position, 1 at the top and 0 at the bottom, into a row index. With three rows,
// tiles of 510 and a gap of 20 the height is 1610: position 1 gives -20 / 530, rounded to row 0,
// and 0.5 gives 785 / 530, about 1.48, so row 1.
void NewLibraryWindow::OnScrollRectScrolled(Vector2 position)
{
    if (m_lock || m_imageGroups.empty()) return;
    const GroupOfPreviews* first = m_imageGroups.front().Get();
    const RectTransform* firstRect = first ? RectOf(*first) : nullptr;
    const float rowHeight = firstRect ? firstRect->GetRect().height : m_previewSize;
    const float row = ((1.0f - position.y) * ContentHeight() - Gap) / (rowHeight + Gap);
    // Converting an infinity or a NaN to int is undefined, so such a result is dropped first.
    if (!std::isfinite(row)) return;
    OnSelectIndexHandler(static_cast<int>(std::nearbyint(row)), false);
}

void NewLibraryWindow::OnSelectIndexHandler(int index, bool force)
{
    const bool inside = index >= 0 && index < m_pairsCount;
    // A scroll beyond either end is ignored. A forced call goes on even with -1, the value before
    // a row has been chosen, and the loop leaves out the rows that do not exist.
    if (!inside && !force) return;
    // Scroll events arrive far more often than the row changes, so the same index again costs
    // nothing. Force gets past both this test and the lock.
    if (inside && !force && (m_lock || index == m_currentGroupIndex)) return;
    try {
        const int previous = m_currentGroupIndex;
        std::vector<GroupOfPreviews*> reuse = RowPool::ByIndex(m_imageGroups);
        m_currentGroupIndex = index;
        for (int r = index - RowsBefore; r <= index + RowsAfter; ++r) {
            if (r < 0 || r >= m_pairsCount) continue;
            if (GroupOfPreviews* shown = RowPool::TakeShowing(reuse, r)) {
                // Without force the row keeps its pictures, which spares loading the icons again
                // on each step of a scroll.
                if (force) RefillRow(*shown, r);
                continue;
            }
            // The flag is true when the list moves towards higher rows, and so tells the pool the
            // direction of travel.
            GroupOfPreviews* row = RowPool::TakeFree(reuse, previous < index);
            if (!row) break;
            RefillRow(*row, r);
            PlaceRow(*row, r);
        }
        // A forced refill follows a new catalogue: rows left outside the
        // window may show pictures that have moved, so they start over empty.
        if (force)
            for (GroupOfPreviews* row : reuse) {
                row->Clear();
                row->SetIndex(-1);
            }
    } catch (const std::exception& failure) {
        // The new index is already stored by now, so after a failure the same row is not tried
        // again until the index changes or a call is forced.
        Log::Error(failure.what());
    }
}

// Row r holds pictures 2r and 2r + 1: row 3 shows 6 and 7. In a list of 7 pictures the second test
// fails for row 3, which then has a single tile. Clear comes before AddPreview so that nothing of
// the old row stays behind.
void NewLibraryWindow::RefillRow(GroupOfPreviews& row, int r)
{
    row.SetIndex(r);
    row.Clear();
    const auto first = static_cast<std::size_t>(2 * r);
    if (first < m_images.size()) row.AddPreview(m_images[first]);
    if (first + 1 < m_images.size()) row.AddPreview(m_images[first + 1]);
    row.LoadIcons();
}

// Positions go down from the content's top, hence the minus sign: with tiles of 510 and a gap of
// 20, row 2 lies at -(20 + 1060) = -1080. ContentHeight and the scroll arithmetic count on the
// same spacing.
void NewLibraryWindow::PlaceRow(GroupOfPreviews& row, int r)
{
    if (RectTransform* rect = RectOf(row))
        rect->SetAnchoredPosition({0.0f, -(Gap + static_cast<float>(r) * (m_previewSize + Gap))});
}

void NewLibraryWindow::OnRowImageClick(const ImageInfo& imageInfo, ImagePreview* tile, GroupOfPreviews* row)
{
    // The catalogue row the tap came from, whichever pool slot shows it.
    if (row) m_currentGroupIndex = row->Index();
    OpenImage(imageInfo, tile);
}

void NewLibraryWindow::UpdateDailyClick(bool hasClick)
{
    NewLibraryWindow* library = instance();
    MainMenu* menu = MainMenu::Instance();
    ImagePreview* today = menu ? menu->todayArt.Get() : nullptr;
    if (!library || !today) return;
    // Old subscribers go first, so binding the tile again does not open the picture twice, and
    // hasClick false leaves the tile without a reaction.
    today->OnClick.Clear();
    if (!hasClick) return;
    Handle<NewLibraryWindow> window = library;
    today->OnClick.Subscribe([window](const ImageInfo& info, ImagePreview* tile) {
        if (NewLibraryWindow* open = window.Get()) open->OpenImage(info, tile);
    });
}

// Opens a picture with no tile behind it. The daily state has to be set here, because DrawAction
// leaves it alone for a null tile; the enlarged preview and the daily record are left out too.
void NewLibraryWindow::ExecutePuzzle(const ImageInfo& imageInfo)
{
    NewLibraryWindow* library = instance();
    if (!library) return;
    DailyGame::ResetState(true);
    ReportImageSelected(imageInfo);
    library->DrawAction(imageInfo, nullptr);
}

void NewLibraryWindow::OpenImage(const ImageInfo& imageInfo, ImagePreview* tile)
{
    // A default only: for a tap with a tile, DrawAction sets the state again from the tile's
    // TodayArt.
    DailyGame::ResetState(false);
    ReportImageSelected(imageInfo);
    DrawAction(imageInfo, tile);
}

void NewLibraryWindow::DrawAction(const ImageInfo& imageInfo, ImagePreview* tile)
{
    // Offline, only a picture whose files are already on the device goes on. The test comes before
    // the lock, so a refusal leaves the grid usable.
    if (!InternetConnection::IsAvailable() && !DataManager::Instance()->CheckLocalAsset(imageInfo)) {
        DialogToolWrapper::ShowNoInternetDialog();
        return;
    }
    if (m_lock) return;
    m_lock = true;

    SavedWorksList* saves = AppRoot::SavedWorks();
    // With no list of saves there is no save id, and the picture starts as new.
    std::optional<std::string> saveId = saves ? saves->LastSaveOfImageId(imageInfo.IdText()) : std::nullopt;
    std::shared_ptr<ISavedWorkData> work = saveId ? saves->LoadById(*saveId) : nullptr;
    if (saveId && !work) {
        // An index entry without a readable record is no saved work: the picture starts anew.
        Log::Warning("ui: the saved work \"" + *saveId + "\" of \"" + imageInfo.IdText() +
                     "\" cannot be read; the picture opens as new");
        saveId.reset();
    }
    if (tile) {
        DailyGame::ResetState(tile->TodayArt());
        if (tile->TodayArt()) RecordDailyStart(*tile);
    }
    if (!saveId) {
        // New means the picture has no readable save; choosing to start over despite one is
        // reported as Reopened further down.
        StartRoutine(StartImageCoroutine(imageInfo, ImageOpenType::New));
        return;
    }
    if (tile)
        if (BigPreview* preview = m_bigPreview.Get()) preview->Init(tile->GetRectTransform(), tile->GetTexture(), work);
    Handle<NewLibraryWindow> self = this;
    // The sheet answers after this method has returned, so the lambda keeps its own copies of the
    // id and the picture, and a handle in case the window is gone.
    const std::string chosenSave = *saveId;
    ActionSheetWrapper::ShowImagePreviewActionSheet([self, imageInfo, chosenSave](ActionSheetResult result) {
        NewLibraryWindow* window = self.Get();
        if (!window) return;
        switch (result) {
        case ActionSheetResult::New:
            // The grid stays locked while the picture starts; a failed start unlocks it.
            window->StartRoutine(window->StartImageCoroutine(imageInfo, ImageOpenType::Reopened));
            return;
        case ActionSheetResult::Continue:
            window->LoadButtonClick(imageInfo, chosenSave);
            return;
        default:
            // Any other answer means that nothing is opened, so both the preview and the lock are
            // undone.
            window->CloseBigPreview();
            window->m_lock = false;
            return;
        }
    });
}

// Files a daily game under the day its tile shows. For a tile from yesterday DaysBetween gives 1
// and the offset becomes -1; for today's tile, or one without an identity, it stays 0.
void NewLibraryWindow::RecordDailyStart(const ImagePreview& tile)
{
    const std::string today = GetNameScript::GetDailyIdentity(0);
    std::string identity = tile.GetDailyIdentity().empty() ? today : tile.GetDailyIdentity();
    int dayOffset = 0;
    const std::optional<int> daysSince = GetNameScript::DaysBetween(identity, today);
    if (daysSince && *daysSince > 0) {
        // The tile still shows the day before midnight: the records move on to
        // the new day first, and the result is filed under the day played.
        GetNameScript::UpdateDailyRecords();
        dayOffset = -*daysSince;
    } else if (!daysSince || *daysSince < 0) {
        // A day that cannot be compared, or one that lies ahead, is replaced by today with offset
        // 0.
        identity = today;
    }
    if (LevelProgressControl* control = LevelProgressControl::control.Get()) {
        control->puzzleSrcType = LevelProgressControl::PuzzleSourceType::PUZZLE_DAILY;
        control->postcardOrigin = SceneManager::ActiveSceneName();
        control->puzzleBasename = identity;
        control->dailyDayOffset = dayOffset;
    }
    // Written even when there is no progress control, and with the same identity the control
    // receives, so the two agree.
    PrefsStore::SetString(GetNameScript::DataFileKey, identity);
}

// The picture is taken by value: a coroutine can outlive its caller's arguments, and a reference
// would then dangle.
Routine NewLibraryWindow::StartImageCoroutine(ImageInfo imageInfo, ImageOpenType openType)
{
    m_lock = true;
    Handle<NewLibraryWindow> self = this;
    if (AppRoot* root = AppRoot::Instance())
        root->StartWorkbook(imageInfo, openType, MainMenuPage::Library, [self] {
            if (NewLibraryWindow* window = self.Get()) window->OnStartFailed();
        });
    co_await WaitFrame();
}

// Reads the save again by its path instead of reusing the record loaded before the sheet was
// shown, as it may have changed or vanished in the meantime.
void NewLibraryWindow::LoadButtonClick(const ImageInfo& imageInfo, const std::string& saveId)
{
    m_lock = true;
    SavedWorksList* saves = AppRoot::SavedWorks();
    std::shared_ptr<ISavedWorkData> work = saves ? saves->Load(SavedWorksList::GetPathToSave(saveId)) : nullptr;
    AppRoot* root = AppRoot::Instance();
    if (!work || !work->GetImageInfo() || !root) {
        Log::Error("ui: the saved work \"" + saveId + "\" of \"" + imageInfo.IdText() +
                   "\" cannot be read any more; it is not continued");
        OnStartFailed();
        return;
    }
    // Set before the start, so the way back is known by the time the game opens. Init later looks
    // for ImageId to scroll to this picture's row.
    MainMenu::LastPage = MainMenuPage::Library;
    MainMenu::ImageId = work->GetImageInfo()->GetId();
    MainMenu::WorkId = work->GetId();
    Handle<NewLibraryWindow> self = this;
    root->StartWorkbook(work, ImageOpenType::Continued, [self] {
        if (NewLibraryWindow* window = self.Get()) window->OnStartFailed();
    });
}

// Shared by both ways of starting a picture: it brings the grid back to the state before the tap.
void NewLibraryWindow::OnStartFailed()
{
    CloseBigPreview();
    m_lock = false;
}

void NewLibraryWindow::CloseBigPreview()
{
    if (BigPreview* preview = m_bigPreview.Get()) preview->Close();
}

// A null row is ignored here and in the counterpart below.
void NewLibraryWindow::ActivateWindowElement(GroupOfPreviews* row)
{
    if (row) row->LoadIcons();
}

void NewLibraryWindow::DesactivateWindowElement(GroupOfPreviews* row)
{
    if (row) row->UnloadIcons();
}
