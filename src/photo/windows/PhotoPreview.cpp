/*
 * Takes a recycled tile from blank to finished picture. Init binds a photo and clears what the
 * last one left, LoadIcon asks the DataManager for the picture, and OnPictureArrived shows it and
 * draws the newest saved work over it. Init must come first, as it creates the material that
 * DrawSavedWork writes to. The request number ties each answer to the Init it belongs to, so a
 * tile that has moved on ignores pictures meant for its earlier photo.
 */
#include "src/photo/windows/PhotoPreview.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/core/navigation/AppRoot.h"
#include "src/data/DataManager.h"
#include "src/data/ISavedWorkData.h"
#include "src/data/SavedWorksList.h"
#include "src/services/AudioManager.h"
#include "src/ui/WorkDrawing.h"

#include <exception>
#include <optional>
#include <utility>

namespace {
constexpr Rect WholeView{0.0f, 0.0f, 1.0f, 1.0f};
}  // namespace

void PhotoPreview::SetParts(const Parts& parts)
{
    m_image = parts.tile.image;
    m_filterImage = parts.tile.filterImage;
    m_imageWaiter = parts.tile.imageWaiter;
    m_completedMark = parts.tile.completedMark;
    m_plus = parts.plus;
    m_enabledPlusSprite = parts.enabledPlusSprite;
    m_title = parts.title;
}

void PhotoPreview::Awake()
{
    m_filterMaterial = WorkDrawing::NewTilingMaterial();
    if (RawImage* filter = m_filterImage.Get()) filter->SetMaterial(m_filterMaterial);
}

RectTransform* PhotoPreview::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

bool PhotoPreview::Loaded() const
{
    const RawImage* image = m_image.Get();
    return image && !image->GetTexture().IsEmpty();
}

void PhotoPreview::SetShown(const Handle<GameObject>& object, bool shown)
{
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

void PhotoPreview::Init(const PhotoInfo& photo)
{
    if (Text* title = m_title.Get()) title->SetText(photo.Id);
    m_photoInfo = photo;
    m_inited = true;
    m_texture.reset();
    m_progressTexture.reset();
    // Clearing this lets LoadIcon ask for the new photo even if the request for the previous one
    // is still unanswered.
    m_loadIcon = false;
    m_loadedIcon = false;
    ++m_request;
    RawImage* image = m_image.Get();
    // The grey material is made once per tile and kept when the tile is recycled; only its
    // progress texture is cleared, so the last photo's colouring does not show on the next.
    if (!m_materialInited) {
        m_material = WorkDrawing::NewGreyMaterial();
        if (image) image->SetMaterial(m_material);
        m_materialInited = true;
    }
    m_material->SetTexture(WorkDrawing::ProgressTextureName, nullptr);
    if (image) {
        image->SetTexture(nullptr);
        image->SetEnabled(false);   // an empty image would draw a white square
    }
    if (RawImage* filter = m_filterImage.Get()) filter->SetEnabled(false);
    SetShown(m_completedMark, false);
    SetShown(m_imageWaiter, false);
    if (GameObject* plus = m_plus.Get(); plus && plus->IsActiveSelf())
        if (Transform* sign = plus->GetTransform().Find("plus"))
            if (Image* signImage = sign->GetGameObject().GetComponent<Image>()) signImage->SetSprite(m_enabledPlusSprite);
}

// Settles which of four states the tile is in: the new-photo sign for an empty id, a picture
// already held, a request still running, or a picture yet to be asked for. Only the last starts a
// request.
void PhotoPreview::LoadIcon()
{
    if (m_photoInfo.Id.empty()) {
        // The new-photo tile.
        if (RawImage* image = m_image.Get()) image->SetEnabled(false);
        SetShown(m_imageWaiter, false);
        SetShown(m_plus, true);
        if (GameObject* plus = m_plus.Get())
            if (Transform* sign = plus->GetTransform().Find("plus"))
                if (Image* signImage = sign->GetGameObject().GetComponent<Image>()) signImage->SetSprite(m_enabledPlusSprite);
        return;
    }
    SetShown(m_plus, false);
    // After UnloadIcon the texture is still held, so enabling the image is enough.
    if (m_loadedIcon && m_texture) {
        if (RawImage* image = m_image.Get()) image->SetEnabled(true);
        return;
    }
    if (m_loadIcon) return;
    // Set before the request goes out: if the answer came within the call, setting it afterwards
    // would leave the tile marked as loading.
    m_loadIcon = true;
    SetShown(m_imageWaiter, true);
    // If this is 3 and the tile is bound again before the answer, m_request is 4 by then and the
    // answer is dropped.
    const std::uint64_t request = m_request;
    Handle<PhotoPreview> self = this;
    DataManager::Instance()->GetPhotoAsset(m_photoInfo.Id, [self, request](bool success, std::shared_ptr<Texture2D> texture) {
        PhotoPreview* tile = self.Get();
        // The tile went with its scene, or shows another photo by now.
        if (!tile || tile->m_request != request) return;
        tile->OnPictureArrived(success, std::move(texture));
    });
}

void PhotoPreview::OnPictureArrived(bool success, std::shared_ptr<Texture2D> texture)
{
    // Cleared on failure too, so a later LoadIcon can ask again.
    m_loadIcon = false;
    if (!success || !texture) return;   // the waiting indicator stays
    // An exception while the save is read or drawn is logged here and does not reach the
    // DataManager's call; a picture already set stays visible.
    try {
        m_loadedIcon = true;
        m_texture = std::move(texture);
        // The same scale goes to the picture and the filter above it, which keeps the two aligned.
        const Vector3 fit = WorkDrawing::FitScale(m_texture->width(), m_texture->height());
        RawImage* image = m_image.Get();
        if (image) {
            image->SetTexture(m_texture);
            image->GetTransform().SetLocalScale(fit);
        }
        SetShown(m_imageWaiter, false);
        if (image) image->SetEnabled(true);
        if (RawImage* filter = m_filterImage.Get()) filter->GetTransform().SetLocalScale(fit);

        SavedWorksList* saves = AppRoot::SavedWorks();
        const std::optional<std::string> saveId = saves ? saves->LastSaveOfImageId(m_photoInfo.Id) : std::nullopt;
        const std::shared_ptr<ISavedWorkData> work = saveId ? saves->LoadById(*saveId) : nullptr;
        if (work) {
            DrawSavedWork(*work);
        } else {
            // With no readable save the tile shows the plain picture: no filter, and the whole
            // texture in view.
            if (RawImage* filter = m_filterImage.Get()) {
                filter->SetEnabled(false);
                filter->SetUvRect(WholeView);
            }
            if (image) image->SetUvRect(WholeView);
        }
    } catch (const std::exception& error) {
        Log::Error(error.what());
    }
}

void PhotoPreview::DrawSavedWork(const ISavedWorkData& work)
{
    m_progressTexture = WorkDrawing::ProgressTexture(work);
    // Point filtering keeps neighbouring progress texels from blending into each other.
    m_progressTexture->SetFilterMode(FilterMode::Point);
    m_material->SetTexture(WorkDrawing::ProgressTextureName, m_progressTexture);
    SetShown(m_completedMark, work.IsCompleted());
    WorkDrawing::ApplyFilter(work, m_filterImage.Get(), *m_progressTexture, m_texture.get());
}

// Hides the picture but keeps m_texture, so LoadIcon can bring it back without a new request.
void PhotoPreview::UnloadIcon()
{
    if (RawImage* image = m_image.Get()) image->SetEnabled(false);
    m_loadIcon = false;
}

void PhotoPreview::Click()
{
    OnClick.Invoke(m_photoInfo, this);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
}
