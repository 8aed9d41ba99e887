#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "src/core/ImageOpenType.h"
#include "src/data/ImageInfo.h"
#include "src/data/ImagesInfo.h"
#include "src/ui/BaseWindow.h"
#include "src/ui/GridParts.h"

class BigPreview;
class GameObject;
class GroupOfPreviews;
class ImagePreview;
class ISavedWorkData;
class RectTransform;
class ScrollRect;


// The library tab: the whole catalogue in a vertical grid of two pictures a
// row, built from a pool of ten recycled rows. Tapping a picture opens it at
// once, or, when it has a saved work, after the continue / new sheet. The
// main menu's today tile opens its picture through here too.
class NewLibraryWindow : public BaseWindow {
public:
    static constexpr int PoolRows = 10;
    static constexpr float Gap = 20.0f;
    static constexpr float FastScrollUnitsPerSecond = 500.0f;

    // What the template hands the window.
    void SetParts(const GridParts& parts);

    static NewLibraryWindow* instance() { return s_instance.Get(); }

    std::string WindowName() const override { return "mainMenu_libraryTab"; }

    // Shows the catalogue; one of the same length as the one shown changes nothing.
    void Init(const ImagesInfo& imagesInfo);
    // The first row of the pool has all its icons.
    bool Inited() const;

    // The today tile's tap: bound to OpenImage, or to nothing.
    static void UpdateDailyClick(bool hasClick);
    // Opens the day's picture as the daily puzzle, without a tile.
    static void ExecutePuzzle(const ImageInfo& imageInfo);
    void OpenImage(const ImageInfo& imageInfo, ImagePreview* tile);
    void OnScrollRectScrolled(Vector2 position);

    // Nothing calls these three.
    void ActivateWindowElement(GroupOfPreviews* row);
    void DesactivateWindowElement(GroupOfPreviews* row);
    void ClearPreviews() {}

    // What tests and the menu read.
    int CurrentGroupIndex() const { return m_currentGroupIndex; }
    int PairsCount() const { return m_pairsCount; }
    float PreviewSize() const { return m_previewSize; }
    float Delta() const { return m_delta; }
    bool IsLocked() const { return m_lock; }
    const std::vector<Handle<GroupOfPreviews>>& Groups() const { return m_imageGroups; }
    const std::vector<ImageInfo>& Images() const { return m_images; }
    ScrollRect* GetScrollRect() const { return m_scrollRect.Get(); }
    RectTransform* GetGroupOfPreviewsParent() const { return m_groupOfPreviewsParent.Get(); }
    BigPreview* GetBigPreview() const { return m_bigPreview.Get(); }
    GameObject* GetBlockPlane() const { return m_blockPlane.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowGroupIndex(int row, bool force);
    Routine ShowGroupIndexCoroutine(int row, bool force);
    void OnSelectIndexHandler(int index, bool force);
    void RetryFailedIcons();
    void RefillRow(GroupOfPreviews& row, int r);
    void PlaceRow(GroupOfPreviews& row, int r);
    void OnRowImageClick(const ImageInfo& imageInfo, ImagePreview* tile, GroupOfPreviews* row);
    void DrawAction(const ImageInfo& imageInfo, ImagePreview* tile);
    void RecordDailyStart(const ImagePreview& tile);
    Routine StartImageCoroutine(ImageInfo imageInfo, ImageOpenType openType);
    void LoadButtonClick(const ImageInfo& imageInfo, const std::string& saveId);
    void OnStartFailed();
    void CloseBigPreview();
    float ContentHeight() const;

    Handle<ScrollRect> m_scrollRect;
    std::string m_groupOfPreviewsPrefab;
    Handle<RectTransform> m_groupOfPreviewsParent;
    Handle<BigPreview> m_bigPreview;
    Handle<GameObject> m_blockPlane;

    std::optional<ImagesInfo> m_imagesInfo;
    std::vector<ImageInfo> m_images;
    std::vector<Handle<GroupOfPreviews>> m_imageGroups;
    int m_currentGroupIndex = -1;
    bool m_lock = false;
    bool m_needShowGroupIndex = false;
    int m_pendingShowIndex = 0;
    float m_delta = -1.0f;
    float m_previewSize = -1.0f;
    int m_pairsCount = -1;
    float m_retrySeconds = 0.0f;   // game time since failed icons were last asked again
    int m_internetToken = 0;
    bool m_subscribedToInternet = false;
    int m_todayTileToken = 0;
    int m_executePuzzleToken = 0;

    static inline Handle<NewLibraryWindow> s_instance;
};
