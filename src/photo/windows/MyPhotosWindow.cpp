/*
 * Runs the photos grid, from the list of pages to what happens after a tap. Reinit reads the pages
 * from the saved works, puts an empty entry in front and sizes the content; scrolling is then
 * turned into a row index, and the pooled rows are placed around it. A tap on a page shows the big
 * preview and a sheet, whose answer starts, continues or deletes. m_lock spans that exchange:
 * while it is set, scrolling moves no rows and no second sheet opens. Callbacks hold a handle to
 * the window, so a late answer to a destroyed window is dropped.
 */
#include "src/daily/DailyGame.h"
#include "src/photo/windows/MyPhotosWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/core/MainMenuPage.h"
#include "src/core/navigation/AppRoot.h"
#include "src/core/navigation/MainMenuReturn.h"
#include "src/data/ISavedWorkData.h"
#include "src/data/ImageInfo.h"
#include "src/data/SavedWorksList.h"
#include "src/photo/windows/CreationWindow.h"
#include "src/photo/windows/GroupOfMyPhotos.h"
#include "src/photo/windows/PhotoPreview.h"
#include "src/services/ActionSheetWrapper.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/DialogToolWrapper.h"
#include "src/ui/BigPreview.h"
#include "src/ui/RowPool.h"
#include "src/ui/WindowManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {
// Four rows before, the current one and five after make ten, the same number as PoolRows. Change
// these together.
constexpr int RowsBefore = 4;
constexpr int RowsAfter = 5;
constexpr float SideMargins = 40.0f;

RectTransform* RectOf(const Component& component) { return dynamic_cast<RectTransform*>(&component.GetTransform()); }

// A photo page as a picture: its id, and its source's name in lower case.
ImageInfo PictureOf(const PhotoInfo& photo)
{
    std::string source = PhotoSourceName(photo.Source);
    std::transform(source.begin(), source.end(), source.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ImageInfo(photo.Id, source);
}

// Finds the photo's last save and loads it. Returns null when there is no list of saves, no save
// for the photo, or the save does not load. saveId is written only on success, so a non-empty id
// tells the caller that the work was readable.
std::shared_ptr<ISavedWorkData> LatestWorkOf(const std::string& photoId, std::string* saveId)
{
    SavedWorksList* saves = AppRoot::SavedWorks();
    if (!saves) return nullptr;
    const std::optional<std::string> id = saves->LastSaveOfImageId(photoId);
    if (!id) return nullptr;
    std::shared_ptr<ISavedWorkData> work = saves->LoadById(*id);
    if (work && saveId) *saveId = *id;
    return work;
}
}  // namespace

void MyPhotosWindow::SetParts(const GridParts& parts)
{
    m_scrollRect = parts.scrollRect;
    m_groupOfMyPhotosPrefab = parts.rowTemplate;
    m_groupOfPreviewsParent = parts.rowsParent;
    m_bigPreview = parts.bigPreview;
    m_blockPlane = parts.blockPlane;
}

// The first call only asks for a rebuild, which the next Update carries out. Later calls go back
// to row 0; the index is reset to -1 first, or OnSelectIndexHandler would return early when row 0
// is already current.
void MyPhotosWindow::Init()
{
    m_currentGroupIndex = -1;
    if (!m_inited) {
        m_inited = true;
        m_needReinit = true;
        return;
    }
    OnSelectIndexHandler(0, false);
}

// False until the first Reinit has filled the pool, then decided by the first pooled row alone.
bool MyPhotosWindow::Inited() const
{
    if (m_imageGroups.empty()) return false;
    const GroupOfMyPhotos* first = m_imageGroups.front().Get();
    return first && first->Loaded();
}

// One gap on top, then a tile and a gap for each row. With tiles of 510 and three rows this is 20
// + 3 * 530 = 1610.
float MyPhotosWindow::ContentHeight() const
{
    return Gap + static_cast<float>(std::max(m_pairsCount, 0)) * (m_previewSize + Gap);
}

void MyPhotosWindow::Update()
{
    if (m_needReinit) {
        m_needReinit = false;
        Reinit();
    }
    RowPool::BlockWhileFast(m_blockPlane.Get(), m_scrollRect.Get(), FastScrollUnitsPerSecond);
}

void MyPhotosWindow::Reinit()
{
    // The list starts with one default entry. Its empty id is what marks the new-photo tile, both
    // for PhotoPreview and for OnImageClick.
    m_photoInfos.assign(1, PhotoInfo{});
    if (SavedWorksList* saves = AppRoot::SavedWorks()) {
        const std::vector<PhotoInfo>& photos = saves->GetPhotos();
        m_photoInfos.insert(m_photoInfos.end(), photos.begin(), photos.end());
    }
    // Rounds up, so an odd last entry still gets a row: four photos and the new-photo entry are
    // five, and (5 + 1) / 2 gives three rows.
    m_pairsCount = static_cast<int>((m_photoInfos.size() + 1) / 2);
    m_delta = Gap;
    const RectTransform* own = RectOf(*this);
    const float windowWidth = own ? own->GetRect().width : 0.0f;
    const float contentWidth = windowWidth - SideMargins;
    // Two tiles and three gaps fill the window's width. For a width of 1080 a tile is (1080 - 60)
    // / 2 = 510, and two tiles with the gap between them take 1040, which equals contentWidth.
    m_previewSize = (windowWidth - 3.0f * Gap) / 2.0f;
    RectTransform* content = m_groupOfPreviewsParent.Get();
    // Has to follow the row count and tile size above, as ContentHeight is worked out from both.
    if (content) content->SetSizeDelta({contentWidth, ContentHeight()});

    Handle<MyPhotosWindow> self = this;
    RowPool::Make(m_imageGroups, PoolRows, m_groupOfMyPhotosPrefab, content, "photos", [self](GroupOfMyPhotos& row) {
        row.OnImageClick.Subscribe([self](const PhotoInfo& photo, PhotoPreview* tile, GroupOfMyPhotos* clicked) {
            if (MyPhotosWindow* window = self.Get()) window->OnImageClick(photo, tile, clicked);
        });
    });
    RowPool::Resize(m_imageGroups, {contentWidth, m_previewSize});
    // With -1 the selection of row 0 below is never taken for a repeat, so the rows are filled
    // from the new list.
    m_currentGroupIndex = -1;
    OnSelectIndexHandler(0, true);
    if (ScrollRect* scroll = m_scrollRect.Get()) {
        scroll->StopMovement();
        // A vertical position of 1 is the top of the list, matching row 0 selected above.
        scroll->SetNormalizedPosition({0.0f, 1.0f});
    }
}

void MyPhotosWindow::OnScrollRectScrolled(Vector2 position)
{
    if (m_lock || m_imageGroups.empty()) return;
    // The inverse of PlaceRow's formula. With three rows and tiles of 510 the height is 1610:
    // position 1 gives -20 / 530, which rounds to row 0; position 0.5 gives 785 / 530, about 1.48,
    // so row 1; position 0 gives 3, which is capped below to the last row, 2.
    const float row = ((1.0f - position.y) * ContentHeight() - Gap) / (Gap + m_previewSize);
    // Converting an infinite or NaN float to int is undefined in C++, so such a result is dropped
    // before the cast.
    if (!std::isfinite(row)) return;
    OnSelectIndexHandler(std::min(static_cast<int>(std::nearbyint(row)), m_pairsCount - 1), false);
}

// Makes a row current and has the pool show the rows around it. An index out of range, or any call
// while the window is locked, leaves the current row as it is; when there are no rows at all, the
// pooled ones are cleared.
void MyPhotosWindow::OnSelectIndexHandler(int index, bool force)
{
    if (index < 0 || index >= m_pairsCount || m_lock) {
        if (m_pairsCount <= 0)
            for (const Handle<GroupOfMyPhotos>& group : m_imageGroups)
                if (GroupOfMyPhotos* row = group.Get()) row->Clear();
        return;
    }
    // Scrolling within the same row does no work. A caller that needs the rows filled again sets
    // m_currentGroupIndex to -1 beforehand, as force is not looked at before this test.
    if (index == m_currentGroupIndex) return;
    const int previous = m_currentGroupIndex;
    m_currentGroupIndex = index;
    RowPool::ShowAround(m_imageGroups, m_photoInfos, index, previous, RowsBefore, RowsAfter, force,
                        [this](GroupOfMyPhotos& row, int r) { PlaceRow(row, r); });
}

void MyPhotosWindow::PlaceRow(GroupOfMyPhotos& row, int r)
{
    // Rows go downwards, hence the minus sign: with tiles of 510, row 2 lies at -(20 + 2 * 530) =
    // -1080.
    if (RectTransform* rect = RectOf(row))
        rect->SetAnchoredPosition({0.0f, -(Gap + static_cast<float>(r) * (m_previewSize + Gap))});
}

void MyPhotosWindow::OnImageClick(const PhotoInfo& photo, PhotoPreview* tile, GroupOfMyPhotos* row)
{
    DailyGame::ResetState(false);   // a photo is never the daily puzzle
    if (photo.Id.empty()) {
        if (!m_lock) OpenCreationWindow();
        return;
    }
    m_currentGroupIndex = -1;
    for (std::size_t i = 0; i < m_imageGroups.size(); ++i)
        if (m_imageGroups[i].Get() == row) m_currentGroupIndex = static_cast<int>(i);
    std::string saveId;
    std::shared_ptr<ISavedWorkData> work = LatestWorkOf(photo.Id, &saveId);
    if (BigPreview* preview = m_bigPreview.Get(); preview && tile)
        preview->Init(tile->GetRectTransform(), tile->GetTexture(), work);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->ImageSelected(PictureOf(photo));
    // No sheet opens while an earlier exchange is pending, or when the clicked row was not found
    // in the pool.
    if (m_lock || m_currentGroupIndex < 0) return;
    m_lock = true;
    Handle<MyPhotosWindow> self = this;
    // The photo and save id are captured by value, because the answer can come after this call and
    // its arguments are gone.
    auto answer = [self, photo, saveId](ActionSheetResult result) {
        if (MyPhotosWindow* window = self.Get()) window->OnSheetAnswer(static_cast<int>(result), photo, saveId);
    };
    if (work) ActionSheetWrapper::ShowSavedWorkActionSheet(answer);
    else ActionSheetWrapper::ShowEmptyPhotoActionSheet(answer);
}

void MyPhotosWindow::OnSheetAnswer(int answer, const PhotoInfo& photo, const std::string& saveId)
{
    // Unlocked before the choice is handled; starting or continuing a work takes the lock again
    // for the time of the start.
    m_lock = false;
    switch (static_cast<ActionSheetResult>(answer)) {
    case ActionSheetResult::New:
        // An empty saveId means no work could be loaded for the photo, so this is a first start;
        // otherwise the picture is being started over.
        NewImageButtonClick(photo, saveId.empty() ? ImageOpenType::New : ImageOpenType::Reopened);
        break;
    case ActionSheetResult::Continue:
        if (!saveId.empty()) LoadButtonClick(saveId);
        break;
    case ActionSheetResult::Share:
        CloseBigPreview();
        if (WindowManager* windows = WindowManager::Instance()) windows->OpenShareWindow();
        // ShareWindow.InitFromLibrary shows the work here once the share window exists.
        break;
    case ActionSheetResult::Delete: DeleteButtonClick(photo.Id); break;
    case ActionSheetResult::Cancel: CloseBigPreview(); break;
    }
}

void MyPhotosWindow::NewImageButtonClick(const PhotoInfo& photo, ImageOpenType openType)
{
    AppRoot* root = AppRoot::Instance();
    if (!root) return;
    // Held while the workbook starts; OnStartFailed releases it if that does not succeed.
    m_lock = true;
    Handle<MyPhotosWindow> self = this;
    root->StartWorkbook(PictureOf(photo), openType, MainMenuPage::Photos, [self] {
        if (MyPhotosWindow* window = self.Get()) window->OnStartFailed();
    });
}

void MyPhotosWindow::LoadButtonClick(const std::string& saveId)
{
    AppRoot* root = AppRoot::Instance();
    SavedWorksList* saves = AppRoot::SavedWorks();
    std::shared_ptr<ISavedWorkData> work = saves ? saves->LoadById(saveId) : nullptr;
    // All three are needed below. A save that was readable when the sheet opened is loaded again
    // here and may fail now, so it is checked anew.
    if (!root || !work || !work->GetImageInfo()) {
        Log::Warning("ui: the saved work \"" + saveId + "\" cannot be read; the photo can be started anew or deleted");
        OnStartFailed();
        return;
    }
    m_lock = true;
    MainMenuReturn::LastPage = MainMenuPage::MyWorks;
    MainMenuReturn::ImageId = work->GetImageInfo()->GetId();
    MainMenuReturn::WorkId = work->GetId();
    Handle<MyPhotosWindow> self = this;
    root->StartWorkbook(work, ImageOpenType::Continued, [self] {
        if (MyPhotosWindow* window = self.Get()) window->OnStartFailed();
    });
}

void MyPhotosWindow::DeleteButtonClick(const std::string& photoId)
{
    CloseBigPreview();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->DeleteButtonClick();
    Handle<MyPhotosWindow> self = this;
    // Nothing is removed until the dialog is confirmed; declining leaves the list untouched.
    DialogToolWrapper::ShowDeleteDialog([self, photoId](bool confirmed) {
        MyPhotosWindow* window = self.Get();
        if (!window || !confirmed) return;
        if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->DeleteSuccess();
        if (SavedWorksList* saves = AppRoot::SavedWorks()) saves->DeletePhoto(photoId);
        window->m_currentGroupIndex = -1;
        // The lock must be off before Reinit, since OnSelectIndexHandler ignores calls while it is
        // set and the rows would keep their old photos. The photo is deleted earlier still,
        // because Reinit reads the list again.
        window->m_lock = false;
        window->Reinit();
    });
}

void MyPhotosWindow::OpenCreationWindow()
{
    WindowManager* windows = WindowManager::Instance();
    CreationWindow* creation = windows ? windows->OpenCreationWindow() : nullptr;
    if (!creation) return;
    m_creationWindow = creation;
    Handle<MyPhotosWindow> self = this;
    creation->Init([self](const PhotoInfo& photo) {
        if (MyPhotosWindow* window = self.Get()) window->OnPhotoCreated(photo);
    });
}

// The photo passed in is only logged. The grid gets the new page by reading the saved works again
// in Reinit.
void MyPhotosWindow::OnPhotoCreated(const PhotoInfo& photo)
{
    Log::Info("photo: the photo page \"" + photo.Id + "\" is made");
    // The new page shows in the grid at once; the window goes back to the tab.
    if (CreationWindow* creation = m_creationWindow.Get()) creation->LeaveForGood();
    m_currentGroupIndex = -1;
    Reinit();
}

// The way back from a start that did not work: the enlarged picture goes and the grid takes
// scrolling and taps again.
void MyPhotosWindow::OnStartFailed()
{
    CloseBigPreview();
    m_lock = false;
}

void MyPhotosWindow::CloseBigPreview()
{
    if (BigPreview* preview = m_bigPreview.Get()) preview->Close();
}
