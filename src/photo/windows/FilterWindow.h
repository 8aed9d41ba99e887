#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "src/photo/FilterInfo.h"
#include "src/ui/BaseWindow.h"

#include <memory>
#include <string>
#include <vector>

class FilterElement;
class FilterWIndowInputReceiver;
class ISavedWorkData;
class Material;
class PositScrollRect;
class RawImage;
class RectTransform;
class Text;
class Texture2D;

// Where a finished 2D work gets its filter and the part of the picture to
// export: the work in a square view that zooms and moves, the chosen filter
// over it with its name, and a strip of filter tiles that snaps to one tile at
// a time. OK stores the filter and the view in the work and opens the share
// window over this one; closing stores the filter alone. The window is made
// once per scene and reused: its strip and selection carry over.
class FilterWindow : public BaseWindow {
public:
    using BaseWindow::Close;
    using BaseWindow::Open;

    std::string WindowName() const override { return "filtersWindow"; }
    // Stores the selected filter in the work (not the view), then closes as
    // every window does: the close button and the back key come here.
    bool Close() override;

    // The 2D game passes the work just saved, its camera's largest zoom and
    // an empty rectangle, which like (0, 0, 1, 1) means the whole picture.
    void Init(std::shared_ptr<ISavedWorkData> savedWorkData, float maxZoom, Rect uvRect);
    void OkButtonClick();
    void CloseButtonClick();
    // Nothing calls these.
    void ApplyFilter(std::shared_ptr<Texture2D> /*texture*/) {}
    void OnScrollRectScrolled(float /*x*/, float /*y*/) {}

    // What the template hands the window.
    struct Parts {
        PositScrollRect* positScrollRect = nullptr;
        RawImage* image = nullptr;
        RawImage* filterImage = nullptr;
        Text* filterName = nullptr;
        // The strip tile's template, made under stripContent once per filter.
        std::string filterElementPrefab;
        RectTransform* stripContent = nullptr;
        std::shared_ptr<Texture2D> emptyFilter;
        FilterWIndowInputReceiver* inputReceiver = nullptr;
    };
    void SetParts(const Parts& parts);

    int GetCurrentIndex() const { return m_currentIndex; }
    float GetCurrentImageZoom() const { return m_currentImageZoom; }
    float GetMaxZoom() const { return m_maxZoom; }
    // The part of the picture the view shows, in fractions of it.
    Rect GetViewRect() const;
    const std::shared_ptr<ISavedWorkData>& GetSavedWorkData() const { return m_savedWorkData; }
    RawImage* GetImage() const { return m_image.Get(); }
    RawImage* GetFilterImage() const { return m_filterImage.Get(); }
    Text* GetFilterName() const { return m_filterName.Get(); }
    PositScrollRect* GetPositScrollRect() const { return m_positScrollRect.Get(); }
    std::vector<FilterElement*> GetFilterElements() const;
    Material* GetImageMaterial() const { return m_imageMaterial.get(); }
    Material* GetFilterMaterial() const { return m_filterMaterial.get(); }

    // The view zoomed by 1.1 per wheel step, by a pinch's ratio, and moved by a drag.
    void Scroll(float delta);
    void Zoom(float ratio);
    void Drag(Vector2 screenDelta);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LoadImages(Rect initialRect);
    void OnPictureArrived(bool success, std::shared_ptr<Texture2D> texture, Rect initialRect);
    void Select(int index);
    void ShowFilter(const std::shared_ptr<Texture2D>& filter);
    void OnTileClick(FilterElement& tile);
    void OnScaleElement(int index, float scale, float maxScale);
    void ZoomTo(float zoom);
    void SetViewRect(Rect rect);
    std::string FilterNameForAnalytics() const;

    std::shared_ptr<ISavedWorkData> m_savedWorkData;
    std::vector<FilterInfo> m_filters;
    std::vector<Handle<FilterElement>> m_filterElements;
    int m_currentIndex = -1;
    float m_maxZoom = 1.0f;
    float m_currentImageZoom = 1.0f;
    Handle<PositScrollRect> m_positScrollRect;
    Handle<RawImage> m_image;
    Handle<RawImage> m_filterImage;
    Handle<Text> m_filterName;
    std::string m_filterElementPrefab;
    Handle<RectTransform> m_stripContent;
    std::shared_ptr<Texture2D> m_emptyFilter;
    Handle<FilterWIndowInputReceiver> m_inputReceiver;
    Vector2 _imageSize{1.0f, 1.0f};

    bool m_stripBuilt = false;
    std::shared_ptr<Material> m_imageMaterial;
    std::shared_ptr<Material> m_filterMaterial;
    std::shared_ptr<Texture2D> m_progress;
    std::shared_ptr<Texture2D> m_picture;
    std::uint64_t m_request = 0;
};
