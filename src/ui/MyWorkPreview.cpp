/*
 * Runs one tile of a saved work, from its record to the picture, progress and filter on screen.
 * Init binds the tile to a save id and clears what it showed; LoadIcon then asks for the picture,
 * and OnIconArrived fills the images once it comes. UnloadIcon drops the picture but keeps the
 * record, so LoadIcon can bring it back. Since a tile can be given another work while an answer is
 * under way, requests are numbered and checked on arrival. SetParts has to come first, because the
 * other steps reach the images through its handles.
 */
#include "src/ui/MyWorkPreview.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "src/core/navigation/AppRoot.h"
#include "src/data/DataManager.h"
#include "src/data/ISavedWorkData.h"
#include "src/data/SavedWorksList.h"
#include "src/services/AudioManager.h"
#include "src/ui/WorkDrawing.h"

void MyWorkPreview::SetParts(const PictureTileParts& parts)
{
    m_image = parts.image;
    m_imageWaiter = parts.imageWaiter;
    m_completedTick = parts.completedMark;
    m_filterImage = parts.filterImage;
    m_3dMark = parts.mark3D;
}

void MyWorkPreview::Awake()
{
    m_filterMaterial = WorkDrawing::NewTilingMaterial();
    if (RawImage* filter = m_filterImage.Get()) filter->SetMaterial(m_filterMaterial);
}

RectTransform* MyWorkPreview::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

bool MyWorkPreview::Loaded() const
{
    const RawImage* image = m_image.Get();
    return image && !image->GetTexture().IsEmpty();
}

void MyWorkPreview::SetShown(const Handle<GameObject>& object, bool shown)
{
    // A handle that yields no object is passed over, so a tile may lack any of these marks.
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

void MyWorkPreview::Init(const std::string& saveId)
{
    m_saveId = saveId;
    m_isInited = true;
    RawImage* image = m_image.Get();
    // Made on the first Init and kept when the tile takes another work. The tile needs a material
    // of its own, as its progress texture is set on it.
    if (!m_materialInited) {
        m_iconMaterial = WorkDrawing::NewGreyMaterial();
        if (image) image->SetMaterial(m_iconMaterial);
        m_materialInited = true;
    }
    m_iconTexture.reset();
    m_progressTexture.reset();
    // The material outlives the work, so the former work's progress has to come off it.
    m_iconMaterial->SetTexture(WorkDrawing::ProgressTextureName, nullptr);
    if (image) {
        image->SetTexture(nullptr);
        image->SetEnabled(false);   // an empty image would draw a white square
    }
    if (RawImage* filter = m_filterImage.Get()) filter->SetEnabled(false);
    // Makes an answer still under way stale. That answer returns before it can clear m_loading, so
    // the flag is cleared here.
    ++m_request;
    m_loading = false;

    SavedWorksList* saves = AppRoot::SavedWorks();
    m_swd = saves ? saves->LoadById(saveId) : nullptr;
    if (m_swd && m_swd->GetImageInfo()) {
        SetShown(m_completedTick, m_swd->IsCompleted());
        SetShown(m_3dMark, m_swd->Is3D());
        SetShown(m_imageWaiter, false);
    } else {
        m_swd.reset();   // a record without its picture cannot be drawn either
        SetShown(m_completedTick, false);
        SetShown(m_3dMark, false);
        SetShown(m_imageWaiter, true);
    }
}

void MyWorkPreview::LoadIcon()
{
    // Nothing to do when the picture is there, the record is unusable or a request is running. A
    // failed answer leaves none of these true, so a later call tries again.
    if (m_iconTexture || !m_swd || m_loading) return;
    // Set before the request, so that an answer given within the call itself still clears it.
    m_loading = true;
    SetShown(m_imageWaiter, true);
    // Init drops a record that has no image info, so the pointer can be followed here.
    const ImageInfo& picture = *m_swd->GetImageInfo();
    const std::uint64_t request = ++m_request;
    // The answer may outlive the tile, so it holds a handle and not a bare pointer.
    Handle<MyWorkPreview> self = this;
    const bool isPhoto = !picture.HasUrl();
    auto answer = [self, request, isPhoto](bool success, std::shared_ptr<Texture2D> texture) {
        MyWorkPreview* tile = self.Get();
        // The tile went with its scene, or shows another work by now.
        if (!tile || tile->m_request != request) return;
        tile->OnIconArrived(success, std::move(texture), isPhoto);
    };
    if (isPhoto)
        DataManager::Instance()->GetPhotoAsset(picture.IdText(), answer);
    else
        DataManager::Instance()->GetImageAsset(picture, answer);
}

void MyWorkPreview::OnIconArrived(bool success, std::shared_ptr<Texture2D> texture, bool isPhoto)
{
    m_loading = false;
    if (!success || !texture || !m_swd) return;   // the waiting indicator stays
    m_iconTexture = std::move(texture);
    RawImage* image = m_image.Get();
    // Every picture keeps its proportions inside the square tile.
    const Vector3 fit = WorkDrawing::FitScale(m_iconTexture->width(), m_iconTexture->height());
    if (image) {
        image->SetTexture(m_iconTexture);
        image->SetEnabled(true);
        image->GetTransform().SetLocalScale(fit);
    }
    SetShown(m_imageWaiter, false);

    auto progress = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32);
    progress->name = "progress " + m_saveId;
    // Only a 3D work that is not a photo gets smoothed progress; the others keep hard edges
    // between texels.
    progress->SetFilterMode(!isPhoto && m_swd->Is3D() ? FilterMode::Bilinear : FilterMode::Point);
    progress->SetWrapMode(TextureWrapMode::Clamp);
    progress->LoadImage(m_swd->GetPreview());
    m_progressTexture = progress;
    m_iconMaterial->SetTexture(WorkDrawing::ProgressTextureName, progress);

    RawImage* filter = m_filterImage.Get();
    // The filter takes the picture's scale, so the two stay aligned.
    if (filter) filter->GetTransform().SetLocalScale(fit);
    // Comes last, as it needs both the loaded progress and the picture.
    WorkDrawing::ApplyFilter(*m_swd, filter, *progress, m_iconTexture.get());
}

void MyWorkPreview::UnloadIcon()
{
    // Without a picture there is nothing to drop; a request under way keeps its number and may
    // still fill the tile.
    if (!m_iconTexture) return;
    m_iconTexture.reset();
    if (RawImage* image = m_image.Get()) {
        image->SetTexture(nullptr);
        image->SetEnabled(false);
    }
}

void MyWorkPreview::Click()
{
    OnClick.Invoke(m_saveId, this);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
}
