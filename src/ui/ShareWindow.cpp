/*
 * Shows a saved work with its filter and exports it to the gallery, the system share or a social
 * app. Init and InitFromLibrary choose the work, and ReinitImage shows its coloured cells at once
 * and requests the picture, which OnPictureArrived lays in later. The buttons all go through
 * StartExport, which has the renderer produce the image; OnExported writes it to a file and passes
 * the path on. Late answers are guarded by handles to the window and, for pictures, by the counter
 * m_request. Awake must run before a work is shown, as it supplies the materials.
 */
#include "src/ui/ShareWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Files.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "src/core/navigation/AppRoot.h"
#include "src/core/navigation/MainMenuReturn.h"
#include "src/data/AppPathsConfig.h"
#include "src/data/DataManager.h"
#include "src/data/ISavedWorkData.h"
#include "src/data/SavedWorksList.h"
#include "src/photo/FilterManager.h"
#include "src/photo/FreeImageSaver.h"
#include "src/services/AnalyticsManager.h"
#include "src/services/AudioManager.h"
#include "src/services/ShareWrapper.h"
#include "src/ui/WindowManager.h"
#include "src/ui/WindowParts.h"
#include "src/ui/WorkDrawing.h"
#include "src/ui/kit/ButtonEffectComponent.h"
#include "src/ui/kit/Popup.h"
#include "src/ui/kit/UIExtents.h"
#include "src/ui/localisation/LocalizationManager.h"

namespace {
// Compared with the active scene's name in ReturnToMenu, so they have to match the scene names
// exactly.
constexpr const char* LibraryScene = "LibraryScene";
constexpr const char* WorkbookScene = "2DScene";
constexpr float UnavailableAlpha = 0.5f;
// Texture coordinates that cover the full picture, without a crop.
constexpr Rect WholePicture{0.0f, 0.0f, 1.0f, 1.0f};

std::string Localised(std::string_view key) { return LocalizationManager::Instance().GetString(key); }

void Click()
{
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
}

Vector2 SizeOf(const Texture2D& texture)
{
    return {static_cast<float>(texture.width()), static_cast<float>(texture.height())};
}
}  // namespace

void ShareWindow::SetParts(const Parts& parts)
{
    m_image = parts.image;
    m_popup = parts.popup;
    m_okButton = parts.okButton;
    m_filterImage = parts.filterImage;
    m_facebookButton = parts.facebookButton;
    m_facebookButtonEventTrigger = parts.facebookButtonEventTrigger;
    // Turns the raw pointers into handles, so a graphic destroyed later reads as null.
    m_facebookButtonImages.assign(parts.facebookButtonImages.begin(), parts.facebookButtonImages.end());
    m_instButton = parts.instButton;
    m_instButtonEventTrigger = parts.instButtonEventTrigger;
    m_instButtonImages.assign(parts.instButtonImages.begin(), parts.instButtonImages.end());
    m_playButton = parts.playButton;
    m_title = parts.title;
}

void ShareWindow::Awake()
{
    // The window keeps both materials because ReinitImage and OnPictureArrived write to them for
    // each work shown.
    WorkDrawing::WindowMaterials materials = WorkDrawing::GiveWindowMaterials(m_image.Get(), m_filterImage.Get());
    m_imageMaterial = std::move(materials.picture);
    m_filterMaterial = std::move(materials.filter);
    const Handle<ShareWindow> self(this);
    // m_completed is what StartExport waits for: until the window has reported itself open, the
    // export buttons only show a message.
    m_openToken = OnOpen.Subscribe([self] {
        if (ShareWindow* window = self.Get()) window->m_completed = true;
    });
}

void ShareWindow::OnDestroy() { OnOpen.Unsubscribe(m_openToken); }

// Opens on the given work, cropped to the work's own rectangle. A null work is logged, and the
// buttons and title are still set up.
void ShareWindow::Init(std::shared_ptr<ISavedWorkData> savedWorkData)
{
    m_savedWorkData = std::move(savedWorkData);
    if (m_savedWorkData)
        ReinitImage(true);
    else
        Log::Error("ui: the share window was opened without a work; there is nothing to export");
    UpdateSocialButtons();
    if (Text* title = m_title.Get()) title->SetText(Localised("share_picture"));
}

// Opens on a work loaded by its id and shows the whole picture instead of the crop. A failed load
// leaves an empty window with an error message.
void ShareWindow::InitFromLibrary(const std::string& saveId)
{
    if (Popup* popup = m_popup.Get()) popup->Init();
    const SavedWorksList* saves = AppRoot::SavedWorks();
    m_savedWorkData = saves ? saves->LoadById(saveId) : nullptr;
    // ReinitImage dereferences the image info, so a record without it is treated like one that
    // could not be read.
    if (m_savedWorkData && !m_savedWorkData->GetImageInfo()) m_savedWorkData.reset();
    // Activated before ReinitImage, which needs the materials that Awake sets.
    GetGameObject().SetActive(true);
    if (m_savedWorkData) {
        ReinitImage(false);
    } else {
        // A record that went missing or does not read: an empty window that says so.
        Log::Error("ui: saved work \"" + saveId + "\" could not be read; the share window has nothing to export");
        // Makes any picture request still under way stale. Its answer would otherwise reach
        // OnPictureArrived, which dereferences the work that is now null.
        ++m_request;
        if (RawImage* image = m_image.Get()) image->SetEnabled(false);
        if (RawImage* filter = m_filterImage.Get()) filter->SetEnabled(false);
        ShowMessage("error");
    }
    UpdateSocialButtons();
    if (GameObject* ok = m_okButton.Get()) ok->SetActive(false);
    if (Text* title = m_title.Get()) title->SetText(Localised("share_picture"));
}

// Needs a work with image info and the materials from Awake. withRect travels with the request and
// decides the crop once the picture arrives.
void ShareWindow::ReinitImage(bool withRect)
{
    // Drops the previous work's picture, so it can't be taken for this one's while the new one is
    // being fetched.
    m_picture.reset();
    m_progress = WorkDrawing::BeginShowing(*m_savedWorkData, *m_imageMaterial, m_image.Get(), m_filterImage.Get());

    const ImageInfo& picture = *m_savedWorkData->GetImageInfo();
    // Numbers the request. If work A is asked for as 1 and work B as 2 before A's picture arrives,
    // the answer carrying 1 no longer matches m_request and is ignored.
    const std::uint64_t request = ++m_request;
    const Handle<ShareWindow> self(this);
    auto answer = [self, request, withRect](bool success, std::shared_ptr<Texture2D> texture) {
        ShareWindow* window = self.Get();
        if (!window || window->m_request != request) return;   // gone, or showing another work by now
        window->OnPictureArrived(success, std::move(texture), withRect);
    };
    // Last on purpose: m_progress and m_request are already set, so the answer finds them ready
    // even if it comes at once.
    DataManager::Instance()->GetWorkPicture(picture, std::move(answer));
}

// Completes what ReinitImage began. It runs for the current request only, so m_savedWorkData is
// still the work the picture was fetched for.
void ShareWindow::OnPictureArrived(bool success, std::shared_ptr<Texture2D> texture, bool withRect)
{
    const ISavedWorkData& work = *m_savedWorkData;
    RawImage* image = m_image.Get();
    RawImage* filterImage = m_filterImage.Get();
    if (!success || !texture) {
        // No picture to lay the cells on: the coloured cells show alone, and
        // the filter counts its tiles from them.
        Log::Warning("ui: the picture of work " + work.GetId() + " could not be fetched; the share preview shows its "
                     "coloured cells alone");
        texture.reset();
        m_imageMaterial->SetFloat(WorkDrawing::HideMainTex, 1.0f);
    } else if (work.IsCompleted()) {
        // A completed work hides the main texture too, although its picture arrived; the picture
        // still gives the size and the fit below.
        m_imageMaterial->SetFloat(WorkDrawing::HideMainTex, 1.0f);
    }
    m_picture = texture;
    // The size comes from the picture or, without one, from the progress texture, so m_progress
    // must not be null here.
    const Texture2D& shape = m_picture ? *m_picture : *m_progress;
    const Vector3 fit = WorkDrawing::ShowPicture(image, m_picture, *m_progress);
    const FilterManager* filters = AppRoot::Filters();
    std::shared_ptr<Texture2D> filter = filters ? filters->GetFilter(work.GetFilterId()) : nullptr;
    // With no filter for this work, the filter image's texture, scale and enabled state are left
    // as they are.
    if (filter && filterImage) {
        _imageSize = SizeOf(shape);
        FilterManager::SetTiling(*m_filterMaterial, _imageSize);
        filterImage->SetTexture(std::move(filter));
        filterImage->SetEnabled(true);
        // The same scale as the picture's, so that the filter covers exactly the area the picture
        // is fitted to.
        filterImage->GetTransform().SetLocalScale(fit);
    }
    // Both images get the same rectangle; a crop on only one would shift the filter against the
    // picture.
    const Rect rect = withRect ? work.GetUvRect1() : WholePicture;
    if (image) image->SetUvRect(rect);
    if (filterImage) filterImage->SetUvRect(rect);
}

void ShareWindow::UpdateSocialButtons()
{
    // One availability answer drives all three: whether the button reacts, whether its press
    // effect runs, and whether its graphics are at full or half opacity.
    auto update = [](ShareWrapper::SocialType type, const Handle<Button>& button,
                     const Handle<ButtonEffectComponent>& effect, const std::vector<Handle<Graphic>>& images) {
        const bool available = ShareWrapper::CanShare(type);
        if (Button* b = button.Get()) b->SetInteractable(available);
        if (ButtonEffectComponent* e = effect.Get()) e->SetEnabled(available);
        for (const Handle<Graphic>& image : images) UIExtents::SetAlpha(image.Get(), available ? 1.0f : UnavailableAlpha);
    };
    update(ShareWrapper::SocialType::Facebook, m_facebookButton, m_facebookButtonEventTrigger, m_facebookButtonImages);
    update(ShareWrapper::SocialType::Instagram, m_instButton, m_instButtonEventTrigger, m_instButtonImages);
}

void ShareWindow::ShowMessage(const std::string& key)
{
    WindowParts::ShowMessage(m_popup.Get(), key);
}

// The name depends on the work's id alone, so exporting the same work again replaces its earlier
// file. No separator is added, so SavedImagesPath has to end with one.
std::string ShareWindow::ExportPath(const ISavedWorkData& work)
{
    return AppPathsConfig::SavedImagesPath() + work.GetId() + ".png";
}

void ShareWindow::SaveButtonClick() { StartExport(Export::Gallery); }

void ShareWindow::ShareButtonClick() { StartExport(Export::NativeShare); }

void ShareWindow::FacebookButtonClick() { StartExport(Export::Facebook); }

void ShareWindow::InstagramButtonClick() { StartExport(Export::Instagram); }

void ShareWindow::StartExport(Export kind)
{
    if (!m_completed) {
        ShowMessage("Please wait...");
        return;
    }
    // Counts the tap before it is known whether the export works. The gallery has no entry here,
    // because OnExported counts it only after a successful save.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        if (kind == Export::NativeShare) analytics->ShareButtonClicked();
        if (kind == Export::Facebook) analytics->ShareViaFbButtonClicked();
        if (kind == Export::Instagram) analytics->ShareViaInstagramButtonClicked();
    }
    FreeImageSaver* saver = AppRoot::Exporter();
    if (!m_savedWorkData || !saver) {
        Log::Error(std::string("ui: ") + (m_savedWorkData ? "no export renderer" : "no work") +
                   " in the share window; nothing is exported");
        ShowMessage("error");
        Click();
        return;
    }
    // The callback shares ownership of the work, so the result is matched with the work that was
    // exported even if the window has switched to another meanwhile.
    const std::shared_ptr<ISavedWorkData> work = m_savedWorkData;
    const Handle<ShareWindow> self(this);
    saver->GetFilteredImage(
        work,
        [self, kind, work](std::vector<std::uint8_t> jpeg) {
            // If the window is gone by now the result is dropped: no file is written and nothing
            // is shared.
            if (ShareWindow* window = self.Get()) window->OnExported(kind, *work, jpeg);
        },
        work->Is3D());
    Click();
}

void ShareWindow::OnExported(Export kind, const ISavedWorkData& work, const std::vector<std::uint8_t>& jpeg)
{
    if (jpeg.empty()) {
        ShowMessage("error");   // the renderer has said why
        return;
    }
    const std::string path = ExportPath(work);
    // Both ways out below take a file path and not the bytes, so the file must be in place before
    // either is called.
    if (!Files::ReplaceAtomically(path, jpeg)) {
        Log::Error("ui: the exported picture could not be written to \"" + path + "\"; it is not saved or shared");
        ShowMessage("error");
        return;
    }
    if (kind == Export::Gallery) {
        Log::Info("Save into gallery: " + path);
        // The answer may come after this method has returned, hence a handle again; a closed
        // window gets neither the message nor the success count.
        const Handle<ShareWindow> self(this);
        ShareWrapper::SaveIntoGallery(path, work.GetId(), {}, [self](bool saved) {
            ShareWindow* window = self.Get();
            if (!window) return;
            window->ShowMessage(saved ? "saved" : "error");
            if (saved)
                if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SaveSuccess();
        });
        return;
    }
    // The gallery has already returned above, so what is neither Facebook nor Instagram is the
    // native share.
    const ShareWrapper::SocialType target = kind == Export::Facebook    ? ShareWrapper::SocialType::Facebook
                                            : kind == Export::Instagram ? ShareWrapper::SocialType::Instagram
                                                                        : ShareWrapper::SocialType::NativeShare;
    if (kind == Export::Instagram) Log::Info(path);
    const ShareWrapper::ShareStatus status =
        ShareWrapper::PlatformShare(ShareWrapper::NativeShareType::Image, target, Localised("share_image_text"), path);
    // Only an outright failure is reported; other statuses leave the window without a message.
    if (status == ShareWrapper::ShareStatus::Failure) ShowMessage("error");
}

void ShareWindow::CloseButtonClick()
{
    if (WindowManager* windows = WindowManager::Instance()) windows->CloseMe(this);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->BackButtonClicked();
    Click();
}

// Goes back to the library by the route the active scene calls for: in the library scene closing
// the window is enough, while from any other scene the library has to be started.
void ShareWindow::ReturnToMenu()
{
    Click();
    const std::string& scene = SceneManager::ActiveSceneName();
    if (scene == LibraryScene) {
        if (WindowManager* windows = WindowManager::Instance()) windows->CloseMe(this);
        return;
    }
    // Raised before StartLibrary, so listeners are told before the change of scene is asked for.
    // Scenes other than the workbook go to the library without this event.
    if (scene == WorkbookScene) OnLeavingWorkbook.Invoke();
    if (AppRoot* root = AppRoot::Instance())
        root->StartLibrary(MainMenuReturn::LastPage);
    else
        Log::Error("ui: no application root to go back to the library with; the share window stays");
}
