#include "src/ui/ImagePreview.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/core/navigation/AppRoot.h"
#include "src/data/DataManager.h"
#include "src/data/ISavedWorkData.h"
#include "src/data/SavedWorksList.h"
#include "src/services/AudioManager.h"
#include "src/ui/WorkDrawing.h"
#include "src/ui/kit/UIShaker.h"

#include <exception>

namespace {
const Rect WholeTexture{0.0f, 0.0f, 1.0f, 1.0f};
}  // namespace

void ImagePreview::SetParts(const PictureTileParts& parts)
{
    m_image = parts.image;
    m_filterImage = parts.filterImage;
    m_imageWaiter = parts.imageWaiter;
    m_completedMark = parts.completedMark;
    m_3dMark = parts.mark3D;
}

void ImagePreview::Awake()
{
    m_filterMaterial = WorkDrawing::NewTilingMaterial();
    if (RawImage* filter = m_filterImage.Get()) filter->SetMaterial(m_filterMaterial);
}

RectTransform* ImagePreview::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

bool ImagePreview::Loaded() const
{
    const RawImage* image = m_image.Get();
    return image && !image->GetTexture().IsEmpty();
}

std::shared_ptr<Texture2D> ImagePreview::GetTexture() const { return m_iconTexture; }

bool ImagePreview::CheckTheSame(const std::optional<ImageInfo>& imageInfo) const
{
    return m_imageInfo && imageInfo && m_imageInfo->GetId() && imageInfo->GetId() && *m_imageInfo == *imageInfo;
}

void ImagePreview::SetShown(const Handle<GameObject>& object, bool shown)
{
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

void ImagePreview::Init(const ImageInfo& imageInfo)
{
    if (Text* title = m_title.Get()) title->SetText(imageInfo.IdText());
    m_imageInfo = imageInfo;
    RawImage* image = m_image.Get();
    if (!m_materialInited) {
        m_iconMaterial = WorkDrawing::NewGreyMaterial();
        m_materialInited = true;
    }
    if (image) image->SetMaterial(m_iconMaterial);   // it may have drawn a grey picture of its own
    m_greyPicture.reset();
    if (!m_isTodayArt) {
        m_iconTexture.reset();
        m_progressTexture.reset();
        m_iconMaterial->SetTexture(WorkDrawing::ProgressTextureName, nullptr);
    }
    m_iconTexture.reset();
    if (image) {
        image->SetTexture(nullptr);
        image->SetEnabled(false);   // an empty image would draw a white square
    }
    m_loadIcon = false;
    m_loadedIcon = false;
    m_iconFailed = false;
    m_saveId.reset();
    ++m_request;
    SetShown(m_completedMark, false);
    SetShown(m_3dMark, imageInfo.GetIs3D());
}

void ImagePreview::LoadIcon()
{
    if (m_loadedIcon) {
        if (RawImage* image = m_image.Get()) image->SetEnabled(true);
        return;
    }
    if (m_loadIcon || !m_imageInfo) return;
    m_loadIcon = true;
    m_iconFailed = false;
    SetShown(m_imageWaiter, true);
    SavedWorksList* saves = AppRoot::SavedWorks();
    m_saveId = saves ? saves->LastSaveOfImageId(m_imageInfo->IdText()) : std::nullopt;
    const std::uint64_t request = ++m_request;
    Handle<ImagePreview> self = this;
    DataManager* data = DataManager::Instance();
    data->GetImageAsset(*m_imageInfo, [self, request](bool success, std::shared_ptr<Texture2D> texture) {
        ImagePreview* tile = self.Get();
        // The tile went with its scene, or shows another picture by now.
        if (!tile || tile->m_request != request) return;
        tile->OnIconArrived(success, std::move(texture));
    });
    // A model is cached ahead of its opening.
    if (m_imageInfo->GetIs3D()) data->GetImageAsset3D(*m_imageInfo);
}

void ImagePreview::OnIconArrived(bool success, std::shared_ptr<Texture2D> texture)
{
    if (!success || !texture) {
        // Nothing is coming: the indicator stops, and the library asks again later.
        m_loadIcon = false;
        m_iconFailed = true;
        SetShown(m_imageWaiter, false);
        return;
    }
    try {
        m_loadedIcon = true;
        SetIcon(std::move(texture));
        SetShown(m_imageWaiter, false);
        if (m_saveId) {
            if (GetGameObject().IsActiveInHierarchy()) StartRoutine(SavedProgressCoroutine(*m_saveId));
        } else {
            ShowWithoutProgress();
        }
    } catch (const std::exception& failure) {
        Log::Error(failure.what());
    }
    m_loadIcon = false;
}

void ImagePreview::SetIcon(std::shared_ptr<Texture2D> texture)
{
    m_iconTexture = std::move(texture);
    const Vector3 fit = WorkDrawing::FitScale(m_iconTexture->width(), m_iconTexture->height());
    if (RawImage* image = m_image.Get()) {
        image->SetMaterial(m_iconMaterial);
        image->SetTexture(m_iconTexture);
        // The grey drawing is as opaque as the picture: a picture without
        // transparent cells covers the card under it and needs no blending.
        image->SetOpaqueTexels(WorkDrawing::HasOnlyOpaqueTexels(*m_iconTexture));
        image->GetTransform().SetLocalScale(fit);
        image->SetEnabled(true);
    }
    if (RawImage* filter = m_filterImage.Get()) filter->GetTransform().SetLocalScale(fit);
}

void ImagePreview::ShowWithoutProgress()
{
    if (RawImage* filter = m_filterImage.Get()) {
        filter->SetEnabled(false);
        filter->SetUvRect(WholeTexture);
    }
    // The today tile keeps its progress across Init; a picture without a work shows none.
    m_progressTexture.reset();
    if (m_iconMaterial) m_iconMaterial->SetTexture(WorkDrawing::ProgressTextureName, nullptr);
    if (RawImage* image = m_image.Get()) {
        image->SetUvRect(WholeTexture);
        // Without progress the grey look is the same in every frame: made once, it
        // draws with the plain interface shader, which costs less per pixel. Only
        // for hard cell edges: each pixel then shows one texel, so the pixels are
        // the shader's; a smooth model icon would blend texels rounded first.
        if (m_iconTexture && m_iconTexture->filterMode() == FilterMode::Point) m_greyPicture = WorkDrawing::GreyPicture(*m_iconTexture);
        if (m_greyPicture) {
            image->SetMaterial(nullptr);
            image->SetTexture(m_greyPicture);
        }
    }
    SetShown(m_completedMark, false);
}

Routine ImagePreview::SavedProgressCoroutine(std::string saveId)
{
    SavedWorksList* saves = AppRoot::SavedWorks();
    std::shared_ptr<ISavedWorkData> work = saves ? saves->LoadById(saveId) : nullptr;
    if (!work) {
        // An index entry without a readable record is no saved work.
        Log::Warning("ui: the saved work \"" + saveId + "\" of \"" + (m_imageInfo ? m_imageInfo->IdText() : "") +
                     "\" cannot be read; the tile shows the picture without progress");
        ShowWithoutProgress();
        co_return;
    }
    m_progressTexture = WorkDrawing::ProgressTexture(*work);
    m_iconMaterial->SetTexture(WorkDrawing::ProgressTextureName, m_progressTexture);
    SetShown(m_completedMark, work->IsCompleted());
    RecheckShaker(!work->IsCompleted());
    WorkDrawing::ApplyFilter(*work, m_filterImage.Get(), *m_progressTexture, m_iconTexture.get());
    co_await WaitFrame();
}

void ImagePreview::UnloadIcon()
{
    m_loadIcon = false;
    if (RawImage* image = m_image.Get()) image->SetEnabled(false);
}

void ImagePreview::Click()
{
    if (m_imageInfo) OnClick.Invoke(*m_imageInfo, this);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
}

void ImagePreview::RecheckShaker(bool enabled)
{
    if (!m_isTodayArt) return;
    UIShaker* shaker = GetGameObject().GetComponentInParent<UIShaker>();
    if (!shaker) return;
    if (enabled) {
        shaker->SetEnabled(true);
        shaker->Resume();
    } else {
        shaker->Pause();
        shaker->SetEnabled(false);
    }
}
