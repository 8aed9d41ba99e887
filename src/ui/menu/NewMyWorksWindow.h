#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "src/ui/BaseWindow.h"
#include "src/ui/GridParts.h"

class BigPreview;
class GameObject;
class GroupOfMyWorks;
class ISavedWorkData;
class MyWorkPreview;
class RectTransform;
class ScrollRect;

// The my-works tab: the user's saved works, newest first, two a row, from a
// pool of ten recycled rows, or the empty-state block when there are none.
// Tapping a work shows the enlarged preview and the continue / new / delete
// sheet. The list is read by the rebuild only (the first Init, a deletion).
class NewMyWorksWindow : public BaseWindow {
public:
    static constexpr int PoolRows = 10;
    static constexpr float Gap = 20.0f;
    static constexpr float FastScrollUnitsPerSecond = 500.0f;

    // What the template hands the window, and the block it shows while there are no works.
    void SetParts(const GridParts& parts, GameObject* noWorksBlock);

    std::string WindowName() const override { return "mainMenu_worksTab"; }

    void Init();
    bool Inited() const;
    void OnScrollRectScrolled(Vector2 position);
    // Nothing calls these two.
    void ShareButtonClick(const std::string& saveId);
    bool GetStateBigmPreview() const;

    const std::vector<std::string>& SaveIds() const { return m_saveIds; }
    const std::vector<Handle<GroupOfMyWorks>>& Groups() const { return m_imageGroups; }
    int CurrentGroupIndex() const { return m_currentGroupIndex; }
    int PairsCount() const { return m_pairsCount; }
    float PreviewSize() const { return m_previewSize; }
    bool IsLocked() const { return m_lock; }
    RectTransform* GetGroupOfPreviewsParent() const { return m_groupOfPreviewsParent.Get(); }
    GameObject* GetNoWorksBlock() const { return m_noWorksBlock.Get(); }
    BigPreview* GetBigPreview() const { return m_bigPreview.Get(); }

protected:
    void Update() override;

private:
    void Reinit();
    void OnSelectIndexHandler(int index, bool force);
    void PlaceRow(GroupOfMyWorks& row, int r);
    void OnRowImageClick(const std::string& saveId, MyWorkPreview* tile, GroupOfMyWorks* row);
    void OnSheetAnswer(int answer, const std::string& saveId);
    void CloseBigPreview();
    void OnStartFailed();
    float ContentHeight() const;

    Handle<ScrollRect> m_scrollRect;
    std::string m_groupOfMyWorksPrefab;
    Handle<RectTransform> m_groupOfPreviewsParent;
    Handle<GameObject> m_noWorksBlock;
    Handle<BigPreview> m_bigPreview;
    Handle<GameObject> m_blockPlane;

    std::vector<std::string> m_saveIds;
    std::vector<Handle<GroupOfMyWorks>> m_imageGroups;
    int m_currentGroupIndex = -1;
    bool m_inited = false;
    bool m_lock = false;
    bool m_needReinit = false;
    int m_needSelectIndex = -1;
    float m_delta = -1.0f;
    float m_previewSize = -1.0f;
    int m_pairsCount = -1;
};
