#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "src/core/ImageOpenType.h"
#include "src/data/PhotoInfo.h"
#include "src/ui/BaseWindow.h"
#include "src/ui/GridParts.h"

class BigPreview;
class CreationWindow;
class GameObject;
class GroupOfMyPhotos;
class PhotoPreview;
class RectTransform;
class ScrollRect;

// The photos tab ("mainMenu_createTab"): the new-photo tile, then the
// player's photo pages in the order they were made, two a row, from a pool
// of ten recycled rows. The new-photo tile opens the photo page window; a
// page shows the enlarged preview and the continue / new / share / delete
// sheet, or new / delete for a page never coloured.
class MyPhotosWindow : public BaseWindow {
public:
    static constexpr int PoolRows = 10;
    static constexpr float Gap = 20.0f;
    static constexpr float FastScrollUnitsPerSecond = 500.0f;

    void SetParts(const GridParts& parts);

    std::string WindowName() const override { return "mainMenu_createTab"; }

    void Init();
    bool Inited() const;
    void OnScrollRectScrolled(Vector2 position);

    // The sheet's actions, by the names the tiles' answers use.
    void NewImageButtonClick(const PhotoInfo& photo, ImageOpenType openType);
    void LoadButtonClick(const std::string& saveId);
    void DeleteButtonClick(const std::string& photoId);

    const std::vector<PhotoInfo>& PhotoInfos() const { return m_photoInfos; }
    const std::vector<Handle<GroupOfMyPhotos>>& Groups() const { return m_imageGroups; }
    int CurrentGroupIndex() const { return m_currentGroupIndex; }
    int PairsCount() const { return m_pairsCount; }
    float PreviewSize() const { return m_previewSize; }
    bool IsLocked() const { return m_lock; }
    RectTransform* GetGroupOfPreviewsParent() const { return m_groupOfPreviewsParent.Get(); }
    BigPreview* GetBigPreview() const { return m_bigPreview.Get(); }
    // The photo page window the new-photo tile opened last, if it is still there.
    CreationWindow* GetCreationWindow() const { return m_creationWindow.Get(); }

protected:
    void Update() override;

private:
    void Reinit();
    void OnSelectIndexHandler(int index, bool force);
    void PlaceRow(GroupOfMyPhotos& row, int r);
    void OnImageClick(const PhotoInfo& photo, PhotoPreview* tile, GroupOfMyPhotos* row);
    void OnSheetAnswer(int answer, const PhotoInfo& photo, const std::string& saveId);
    void OpenCreationWindow();
    void OnPhotoCreated(const PhotoInfo& photo);
    void CloseBigPreview();
    void OnStartFailed();
    float ContentHeight() const;

    std::vector<PhotoInfo> m_photoInfos;
    std::vector<Handle<GroupOfMyPhotos>> m_imageGroups;
    int m_currentGroupIndex = -1;
    bool m_inited = false;
    bool m_lock = false;
    bool m_needReinit = false;
    float m_delta = 20.0f;
    float m_previewSize = 0.0f;
    int m_pairsCount = 0;
    Handle<ScrollRect> m_scrollRect;
    std::string m_groupOfMyPhotosPrefab;
    Handle<RectTransform> m_groupOfPreviewsParent;
    Handle<BigPreview> m_bigPreview;
    Handle<GameObject> m_blockPlane;
    Handle<CreationWindow> m_creationWindow;
};
