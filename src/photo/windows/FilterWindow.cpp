/*
 * Shows a saved work in one square as two stacked images, the picture and a filter over it, and
 * keeps both on the same uv rectangle so that they zoom and move as one. Awake reads the parts
 * that SetParts stores, so SetParts has to come first, and Init relies on the materials Awake
 * takes. Init starts loading the picture, builds the filter tiles on its first run and selects the
 * stored filter. From then on the strip's events change the selection and the touch receiver's
 * events change the view, until the OK button writes both into the work.
 */
#include "src/photo/windows/FilterWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/core/navigation/AppRoot.h"
#include "src/data/DataManager.h"
#include "src/data/ISavedWorkData.h"
#include "src/photo/FilterElement.h"
#include "src/photo/FilterManager.h"
#include "src/photo/windows/FilterWIndowInputReceiver.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/AudioManager.h"
#include "src/services/VibroWrapper.h"
#include "src/ui/ShareWindow.h"
#include "src/ui/WindowManager.h"
#include "src/ui/WorkDrawing.h"
#include "src/ui/kit/PositScrollRect.h"

#include <algorithm>
#include <cmath>

namespace {
// Has to equal FilterWindowTemplate::Name, the name the window's builder is registered under.
constexpr const char* FilterTemplate = "filter_window";
constexpr float ScrollStep = 1.1f;
constexpr Rect WholePicture{0.0f, 0.0f, 1.0f, 1.0f};

bool MeansWholePicture(Rect rect)
{
    return rect == Rect{0.0f, 0.0f, 0.0f, 0.0f} || rect == WholePicture;
}

// Moves the rectangle back inside the picture: left, right, bottom, top.
Rect KeptInside(Rect rect)
{
    // Only the position changes, never the size: x 0.75 with width 0.5 ends at 1.25, so x goes
    // back by 0.25 to 0.5. This needs sides of at most 1, since a wider rectangle would be pushed
    // to a negative x by the second step.
    if (rect.x < 0.0f) rect.x = 0.0f;
    if (rect.x + rect.width > 1.0f) rect.x -= rect.x + rect.width - 1.0f;
    if (rect.y < 0.0f) rect.y = 0.0f;
    if (rect.y + rect.height > 1.0f) rect.y -= rect.y + rect.height - 1.0f;
    return rect;
}

void Click()
{
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
}
}  // namespace

void FilterWindow::SetParts(const Parts& parts)
{
    m_positScrollRect = parts.positScrollRect;
    m_image = parts.image;
    m_filterImage = parts.filterImage;
    m_filterName = parts.filterName;
    m_filterElementPrefab = parts.filterElementPrefab;
    m_stripContent = parts.stripContent;
    m_emptyFilter = parts.emptyFilter;
    m_inputReceiver = parts.inputReceiver;
}

void FilterWindow::Awake()
{
    // LoadImages and ShowFilter dereference these materials without a check, so Awake must have
    // run before Init.
    WorkDrawing::WindowMaterials materials = WorkDrawing::GiveWindowMaterials(m_image.Get(), m_filterImage.Get());
    m_imageMaterial = std::move(materials.picture);
    m_filterMaterial = std::move(materials.filter);
    // The callbacks hold a handle instead of this, and each looks the window up again, so an event
    // that comes after the window is gone does nothing.
    const Handle<FilterWindow> self(this);
    if (PositScrollRect* strip = m_positScrollRect.Get()) {
        auto select = [self](int index) {
            if (FilterWindow* window = self.Get()) window->Select(index);
        };
        strip->OnSelectIndex.Subscribe(select);
        strip->OnDragSelectIndex.Subscribe(select);
        strip->OnScaleElement.Subscribe([self](int index, float scale, float maxScale) {
            if (FilterWindow* window = self.Get()) window->OnScaleElement(index, scale, maxScale);
        });
    }
    m_filterElements.clear();
    if (FilterWIndowInputReceiver* input = m_inputReceiver.Get()) {
        input->OnScrolled.Subscribe([self](float delta) {
            if (FilterWindow* window = self.Get()) window->Scroll(delta);
        });
        input->OnDragged.Subscribe([self](float x, float y) {
            if (FilterWindow* window = self.Get()) window->Drag({x, y});
        });
        input->OnZoomed.Subscribe([self](float ratio) {
            if (FilterWindow* window = self.Get()) window->Zoom(ratio);
        });
    }
}

void FilterWindow::OnDestroy()
{
    // The strip and the receiver are children of the window and go with it.
    m_filterElements.clear();
}

void FilterWindow::Init(std::shared_ptr<ISavedWorkData> savedWorkData, float maxZoom, Rect uvRect)
{
    // Refused before anything is changed, so a failed call leaves the earlier work, view and
    // selection as they were.
    if (!savedWorkData || !savedWorkData->GetImageInfo()) {
        Log::Error("game: the filter window was opened without a saved work; there is nothing to choose a filter for");
        return;
    }
    const Rect initialRect = MeansWholePicture(uvRect) ? WholePicture : uvRect;
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->FilterWindowOpened();
    m_savedWorkData = std::move(savedWorkData);
    // Comes before Select, because showing a filter sets its tiling from the _imageSize that
    // LoadImages fills in.
    LoadImages(initialRect);

    // The tiles outlive a single opening, so a later Init skips this block and only moves the
    // strip and the selection.
    if (!m_stripBuilt) {
        m_stripBuilt = true;
        const FilterManager* filters = AppRoot::Filters();
        if (filters) m_filters = filters->GetFilters();
        else Log::Error("game: no filters on the application root; the filter window offers none");
        RectTransform* parent = m_stripContent.Get();
        const Handle<FilterWindow> self(this);
        for (const FilterInfo& info : m_filters) {
            GameObject* made = Templates::Instantiate(m_filterElementPrefab, parent);
            FilterElement* tile = made ? made->GetComponent<FilterElement>() : nullptr;
            if (!tile) continue;   // the template loader has said why
            made->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
            made->SetActive(true);
            tile->OnClick.Subscribe([self](FilterElement& clicked) {
                if (FilterWindow* window = self.Get()) window->OnTileClick(clicked);
            });
            if (info.Texture) tile->Init(info);
            else tile->InitEmpty(m_emptyFilter);
            m_filterElements.emplace_back(tile);
        }
    }

    // A stored filter outside the order is no filter.
    const int tiles = static_cast<int>(m_filterElements.size());
    const int stored = m_savedWorkData->GetFilterId();
    // With five tiles a stored 4 is kept, while 5 and -1 both become 0. With no tiles the result
    // is also 0, which Select then ignores as out of range.
    const int filterId = stored >= 0 && stored < tiles ? stored : 0;
    if (PositScrollRect* strip = m_positScrollRect.Get()) {
        strip->Reinit(0.0f, false);
        strip->SetContentSize();
    }
    // Select goes first so that m_currentIndex already holds the filter: should the strip report
    // the same index from SetIndex, Select returns early and there is no second vibration.
    Select(filterId);
    if (PositScrollRect* strip = m_positScrollRect.Get()) strip->SetIndex(filterId);
    m_maxZoom = maxZoom;
}

void FilterWindow::LoadImages(Rect initialRect)
{
    m_progress = WorkDrawing::BeginShowing(*m_savedWorkData, *m_imageMaterial, m_image.Get(), m_filterImage.Get());
    // Point filtering keeps the cells' edges sharp when the view enlarges them.
    m_progress->SetFilterMode(FilterMode::Point);
    _imageSize = {static_cast<float>(m_progress->width()), static_cast<float>(m_progress->height())};

    const ImageInfo& picture = *m_savedWorkData->GetImageInfo();
    // Numbers the requests so that a late answer cannot replace a newer work: if the first work
    // asked with 1 and a second one with 2, the first answer finds 2 in m_request and is dropped.
    // The number is raised before the call, so even an immediate answer matches.
    const std::uint64_t request = ++m_request;
    const Handle<FilterWindow> self(this);
    auto answer = [self, request, initialRect](bool success, std::shared_ptr<Texture2D> texture) {
        FilterWindow* window = self.Get();
        if (!window || window->m_request != request) return;
        window->OnPictureArrived(success, std::move(texture), initialRect);
    };
    DataManager::Instance()->GetWorkPicture(picture, std::move(answer));
}

void FilterWindow::OnPictureArrived(bool success, std::shared_ptr<Texture2D> texture, Rect initialRect)
{
    if (!success || !texture) {
        // The coloured cells alone, rather than a picture that is not there.
        Log::Warning("game: the picture of work " + m_savedWorkData->GetId() +
                     " could not be fetched; the filter window shows its coloured cells alone");
        // A failed answer may still carry a texture, so it is dropped here and both kinds of
        // failure go on as a null picture.
        texture.reset();
        m_imageMaterial->SetFloat(WorkDrawing::HideMainTex, 1.0f);
    }
    m_picture = texture;
    const Vector3 fit = WorkDrawing::ShowPicture(m_image.Get(), m_picture, *m_progress);
    // The overlay takes the scale worked out for the picture, so that the filter stays aligned
    // with the work beneath it.
    if (RawImage* filter = m_filterImage.Get()) filter->GetTransform().SetLocalScale(fit);
    const FilterManager* filters = AppRoot::Filters();
    ShowFilter(filters ? filters->GetFilter(m_savedWorkData->GetFilterId()) : nullptr);
    SetViewRect(initialRect);
    // Zoom is the inverse of the visible width: a view 0.25 wide is zoom 4. The test avoids a
    // division by zero, and the largest zoom is not applied to this opening view.
    m_currentImageZoom = initialRect.width > 0.0f ? 1.0f / initialRect.width : 1.0f;
}

void FilterWindow::ShowFilter(const std::shared_ptr<Texture2D>& filter)
{
    RawImage* overlay = m_filterImage.Get();
    Text* name = m_filterName.Get();
    // Without a filter the overlay is switched off and the name cleared, which leaves the plain
    // work in view.
    if (!filter) {
        if (overlay) overlay->SetEnabled(false);
        if (name) name->SetText("");
        return;
    }
    // Set at each showing, since the reused window may now hold a work of another size.
    FilterManager::SetTiling(*m_filterMaterial, _imageSize);
    if (overlay) {
        overlay->SetTexture(filter);
        overlay->SetEnabled(true);
    }
    if (name) name->SetText(FilterManager::DisplayName(filter.get()));
}

void FilterWindow::Select(int index)
{
    // A repeated index is ignored, so a strip that reports the same tile many times during a drag
    // neither vibrates nor sets the texture again. The initial -1 lets the first valid index
    // through.
    if (index < 0 || index >= static_cast<int>(m_filterElements.size()) || index == m_currentIndex) return;
    m_currentIndex = index;
    VibroWrapper::PlayVibro();
    const FilterManager* filters = AppRoot::Filters();
    ShowFilter(filters ? filters->GetFilter(index) : nullptr);
}

void FilterWindow::OnTileClick(FilterElement& tile)
{
    PositScrollRect* strip = m_positScrollRect.Get();
    const bool moving = strip && strip->Moving();
    Log::Info(std::string("m_positScrollRect.Moving: ") + (moving ? "True" : "False"));
    // A tap only sends the strip to the tile. The selection itself changes when the strip reports
    // the index, and taps during a movement are dropped.
    if (moving || !strip) return;
    for (std::size_t i = 0; i < m_filterElements.size(); ++i)
        if (m_filterElements[i].Get() == &tile) strip->MoveToIndex(static_cast<int>(i));
}

void FilterWindow::OnScaleElement(int index, float scale, float maxScale)
{
    if (index < 0 || index >= static_cast<int>(m_filterElements.size())) return;
    if (FilterElement* tile = m_filterElements[static_cast<std::size_t>(index)].Get()) tile->Scale(scale, maxScale);
}

std::vector<FilterElement*> FilterWindow::GetFilterElements() const
{
    std::vector<FilterElement*> tiles;
    // A tile that no longer exists stays in the list as null, so positions keep matching the
    // strip's indices.
    for (const Handle<FilterElement>& tile : m_filterElements) tiles.push_back(tile.Get());
    return tiles;
}

Rect FilterWindow::GetViewRect() const
{
    const RawImage* image = m_image.Get();
    return image ? image->GetUvRect() : WholePicture;
}

void FilterWindow::SetViewRect(Rect rect)
{
    if (RawImage* image = m_image.Get()) image->SetUvRect(rect);
    // The overlay copies what the picture now has, not the argument, so the two cannot differ.
    // Changes to the view should go through here for that reason.
    if (RawImage* filter = m_filterImage.Get()) filter->SetUvRect(GetViewRect());
}

// Two steps up multiply the zoom by 1.21, and one step down divides it by 1.1.
void FilterWindow::Scroll(float delta) { ZoomTo(m_currentImageZoom * std::pow(ScrollStep, delta)); }

void FilterWindow::Zoom(float ratio) { ZoomTo(m_currentImageZoom * ratio); }

void FilterWindow::ZoomTo(float zoom)
{
    // A NaN would slip through min and max below and, once stored, would turn every later zoom
    // into NaN as well.
    if (!std::isfinite(zoom)) return;
    // The largest zoom first, then the whole picture: a largest zoom below 1
    // (a picture of very few cells on a large screen) never shows more than
    // the picture.
    zoom = std::max(std::min(zoom, m_maxZoom), 1.0f);
    m_currentImageZoom = zoom;
    const Rect view = GetViewRect();
    // Zooming keeps the view's centre: from the whole picture, zoom 2 gives side 0.5 and the
    // corner (0.25, 0.25). Near an edge KeptInside shifts the result, and since zoom is at least 1
    // the side never exceeds the 1 it can handle.
    const float side = 1.0f / zoom;
    const Vector2 centre{view.x + view.width / 2.0f, view.y + view.height / 2.0f};
    SetViewRect(KeptInside({centre.x - side / 2.0f, centre.y - side / 2.0f, side, side}));
}

void FilterWindow::Drag(Vector2 screenDelta)
{
    const Canvas* canvas = m_image.IsAlive() ? m_image->GetCanvas() : nullptr;
    const Canvas* root = canvas ? Canvas::FindFor(canvas->GetGameObject()) : nullptr;
    // The canvas width in screen pixels is the measure for both axes. If no canvas is found or its
    // width is zero, the drag is dropped before the division.
    const float canvasPixels = root ? root->GetSize().x * root->GetScaleFactor() : 0.0f;
    if (canvasPixels <= 0.0f) return;
    Rect view = GetViewRect();
    // Subtracting makes the picture follow the finger, and the view's width slows the shift as the
    // zoom grows: on a canvas 1000 pixels wide with half the picture in view, 100 pixels to the
    // right lower x by 0.05.
    view.x -= screenDelta.x * view.width / canvasPixels;
    view.y -= screenDelta.y * view.height / canvasPixels;
    SetViewRect(KeptInside(view));
}

std::string FilterWindow::FilterNameForAnalytics() const
{
    const FilterManager* filters = AppRoot::Filters();
    const std::shared_ptr<Texture2D> filter = filters ? filters->GetFilter(m_currentIndex) : nullptr;
    return filter ? filter->name : "none";
}

void FilterWindow::OkButtonClick()
{
    if (m_savedWorkData) {
        // View and filter are written before the share window receives the same work, so it finds
        // them already set.
        m_savedWorkData->SetUvRect(SerializableRect::FromRect(GetViewRect()));
        m_savedWorkData->SetFilterId(m_currentIndex);
        if (WindowManager* windows = WindowManager::Instance())
            if (ShareWindow* share = windows->OpenShareWindow()) share->Init(m_savedWorkData);
    }
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->FilterWindowClosed(FilterNameForAnalytics());
    Click();
}

bool FilterWindow::Close()
{
    // The index is still -1 if nothing was ever selected, and storing that would overwrite the
    // work's own filter.
    if (m_savedWorkData && m_currentIndex >= 0) m_savedWorkData->SetFilterId(m_currentIndex);
    return BaseWindow::Close();
}

void FilterWindow::CloseButtonClick()
{
    // The name for analytics is read from this window after CloseMe, so closing must leave the
    // object alive at least until this method returns.
    if (WindowManager* windows = WindowManager::Instance()) windows->CloseMe(this);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->BackButtonClicked();
        analytics->FilterWindowClosed(FilterNameForAnalytics());
    }
    Click();
}

FilterWindow* WindowManager::OpenFilterWindow()
{
    // The result is null when what was opened is not a FilterWindow, so callers have to check it.
    return dynamic_cast<FilterWindow*>(OpenFromTemplate(FilterTemplate, m_filterWindow, "FilterWindow"));
}
