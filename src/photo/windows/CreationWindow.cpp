/*
 * Turns a camera shot or a gallery picture into a pixelated page and saves it as a PNG. Both
 * sources meet in TakePicture, which keeps the full picture and enters the confirming mode;
 * zooming, dragging and the quality slider then resample the preview from that picture, so no step
 * degrades the next. The crop is held as fractions of the picture. Camera frames are shown only
 * outside the confirming mode, gestures act only inside it. OK recolours the preview if needed,
 * writes the file and only then announces the photo.
 */
#include "src/photo/windows/CreationWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/device/Gallery.h"
#include "engine/io/Files.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "src/core/GameHelper.h"
#include "src/core/navigation/AppRoot.h"
#include "src/data/AppPathsConfig.h"
#include "src/data/SavedWorksList.h"
#include "src/photo/CameraPlugin.h"
#include "src/photo/PhotoTextures.h"
#include "src/photo/PickerController.h"
#include "src/photo/TextureColoring.h"
#include "src/photo/TextureColorsReducer.h"
#include "src/photo/windows/CreationWindowInputReceiver.h"
#include "src/photo/windows/GalleryListPanel.h"
#include "src/services/AudioManager.h"
#include "src/ui/WindowManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr const char* CreationTemplate = "creation_window";
constexpr float ScrollZoomBase = 1.1f;
constexpr Rect WholePicture{0.0f, 0.0f, 1.0f, 1.0f};

void Click()
{
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
}
}  // namespace

CreationWindow* WindowManager::OpenCreationWindow()
{
    return dynamic_cast<CreationWindow*>(OpenFromTemplate(CreationTemplate, m_creationWindow, "CreationWindow"));
}

void CreationWindow::SetParts(const Parts& parts)
{
    m_image = parts.image;
    m_cameraPlugin = parts.cameraPlugin;
    m_firstButtonsBlock = parts.firstButtonsBlock;
    m_okButtonsBlock = parts.okButtonsBlock;
    m_qualitySlider = parts.qualitySlider;
    m_inputReceiver = parts.inputReceiver;
    m_galleryList = parts.galleryList;
    m_emptyHint = parts.emptyHint;
}

int CreationWindow::CellsFor(float quality)
{
    // The fraction is cut off, and the floor of 1 keeps a quality near 0 from asking for a texture
    // without cells.
    return std::max(1, static_cast<int>(static_cast<float>(CellsPerQuality) * quality));
}

int CreationWindow::ColorsFor(float quality, float minimum, float maximum)
{
    // A quality of 2 on a slider from 1 to 3 gives t = 0.5, halfway between the fewest and the
    // most colours. A slider whose ends coincide gives the fewest instead of dividing by 0.
    const float t = maximum > minimum ? (quality - minimum) / (maximum - minimum) : 0.0f;
    return static_cast<int>(Mathf::Lerp(static_cast<float>(FewestColors), static_cast<float>(MostColors), t));
}

float CreationWindow::Quality() const
{
    const Slider* slider = m_qualitySlider.Get();
    return slider ? slider->GetValue() : 1.0f;
}

// The active state of the OK block is the mode itself; no separate flag exists that could disagree
// with what is on screen.
bool CreationWindow::IsConfirming() const
{
    const GameObject* block = m_okButtonsBlock.Get();
    return block && block->IsActiveSelf();
}

void CreationWindow::SetConfirming(bool confirming)
{
    if (GameObject* ok = m_okButtonsBlock.Get()) ok->SetActive(confirming);
    if (GameObject* first = m_firstButtonsBlock.Get()) first->SetActive(!confirming);
}

void CreationWindow::SetImageTurn(float degrees)
{
    if (RawImage* image = m_image.Get()) image->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

void CreationWindow::ShowNothing()
{
    if (RawImage* image = m_image.Get()) {
        image->SetTexture(nullptr);
        image->SetEnabled(false);   // an empty image would draw a white square
    }
    if (GameObject* hint = m_emptyHint.Get()) hint->SetActive(true);
}

void CreationWindow::Init(std::function<void(const PhotoInfo&)> handler)
{
    OnCreate = std::move(handler);
    // A repeated Init replaces the handler but must not subscribe again, or each gesture would act
    // twice. The flag is set even without an input receiver, so SetParts has to come before the
    // first Init.
    if (!m_subscribed) {
        m_subscribed = true;
        Handle<CreationWindow> self = this;
        if (CreationWindowInputReceiver* receiver = m_inputReceiver.Get()) {
            receiver->OnScrolled.Subscribe([self](float delta) {
                if (CreationWindow* window = self.Get()) window->OnScrolled(delta);
            });
            receiver->OnDragged.Subscribe([self](Vector2 delta) {
                if (CreationWindow* window = self.Get()) window->OnDragged(delta);
            });
            receiver->OnZoomed.Subscribe([self](float ratio) {
                if (CreationWindow* window = self.Get()) window->OnZoomed(ratio);
            });
        }
        OnOpen.Subscribe([self] {
            if (CreationWindow* window = self.Get()) window->OnWindowOpened();
        });
    }
    if (Slider* slider = m_qualitySlider.Get()) slider->SetValue((slider->GetMinValue() + slider->GetMaxValue()) / 2.0f);
    ShowNothing();
}

void CreationWindow::OnWindowOpened()
{
    CameraPlugin* camera = m_cameraPlugin.Get();
    if (!camera) return;
    // Every opening raises OnOpen; one listener is enough for all of them.
    if (!m_cameraSubscribed) {
        m_cameraSubscribed = true;
        Handle<CreationWindow> self = this;
        camera->OnUpdateTexture.Subscribe([self](std::shared_ptr<Texture2D> texture, float angle) {
            if (CreationWindow* window = self.Get()) window->OnCameraTexture(texture, angle);
        });
    }
    // Comes after the subscription, so a frame raised during the start already finds its listener.
    camera->Initilized();
    if (Slider* slider = m_qualitySlider.Get()) {
        // The camera and the slider start from the same middle value; 1 to 5 gives 3.
        camera->Quality = (slider->GetMinValue() + slider->GetMaxValue()) / 2.0f;
        slider->SetValue(camera->Quality);
    }
}

void CreationWindow::OnCameraTexture(const std::shared_ptr<Texture2D>& texture, float angle)
{
    // A frame that arrives while confirming would cover the picture being cropped.
    if (!texture || IsConfirming()) return;
    GameHelper::CamScaleTexture(*texture, CellsPerQuality, 1.0f, Quality());
    // Only the image on screen is turned, not the texels; TakePicture sets the turn back to 0.
    SetImageTurn(angle);
    if (RawImage* image = m_image.Get()) {
        image->SetTexture(texture);
        image->SetEnabled(true);
    }
    if (GameObject* hint = m_emptyHint.Get()) hint->SetActive(false);
}

void CreationWindow::PhotoButtonClicked()
{
    Click();
    CameraPlugin* camera = m_cameraPlugin.Get();
    if (!camera) return;
    std::shared_ptr<Texture2D> shot = camera->TakeSnapshot();
    if (!shot) return;   // no running camera
    // Fits the longer side to the limit and keeps the proportions. Were the limit 1000, a 2000 x
    // 1000 shot has ratio 2, so height 500 and width 1000; a 1000 x 2000 shot has ratio 0.5, so
    // height 1000 and width 500.
    if (shot->width() > m_maxSize || shot->height() > m_maxSize) {
        const float ratio = static_cast<float>(shot->width()) / static_cast<float>(shot->height());
        const float limit = static_cast<float>(m_maxSize);
        const int height = static_cast<int>(std::min(limit, limit / ratio));
        shot->ScaleNearest(static_cast<int>(static_cast<float>(height) * ratio), height);
    }
    // Asked before TakePicture, which stops the camera.
    const std::optional<CameraDevice> device = camera->CurrentDevice();
    TakePicture(std::move(shot), device && device->isFrontFacing ? PhotoSource::Selfie : PhotoSource::Camera);
}

void CreationWindow::GalleryButtonClicked()
{
    Click();
    PickerController* picker = PickerController::Instance();
    Handle<CreationWindow> self = this;
    auto onPicture = [self](std::shared_ptr<Texture2D> picture) {
        if (CreationWindow* window = self.Get()) window->OnGalleryPicture(std::move(picture));
    };
    if (picker->IsInit()) {
        picker->Subscribe(onPicture);
        OpenGalleryPicker();
        return;
    }
    // The listener has to remove itself, but its token exists only once Subscribe has returned.
    // The shared slot is captured empty and filled by the assignment.
    auto token = std::make_shared<Event<bool>::Token>();
    Handle<PickerController> pickerHandle = picker;
    *token = picker->InitComplete.Subscribe([self, pickerHandle, token](bool ready) {
        if (PickerController* live = pickerHandle.Get()) live->InitComplete.Unsubscribe(*token);
        if (CreationWindow* window = self.Get(); window && ready) window->OpenGalleryPicker();
    });
    // The picture handler must be in place before Initilized, which raises InitComplete at once
    // and so opens the gallery from within that call.
    picker->Subscribe(onPicture);
    picker->Initilized();
}

void CreationWindow::OpenGalleryPicker()
{
    PickerController::Instance()->OpenGallery();
    ::Gallery& gallery = Device::Gallery();
    // The window's own list steps in only when the platform shows no picker and the request just
    // made is still waiting for an answer.
    if (gallery.HasPickerScreen() || !gallery.HasPendingPick()) return;
    if (GalleryListPanel* list = m_galleryList.Get()) list->Show(gallery.PickablePictures());
}

void CreationWindow::OnGalleryPicture(std::shared_ptr<Texture2D> picture)
{
    // Each pick subscribes anew, so the handler is dropped as soon as a picture arrives.
    PickerController::Instance()->UnSubscribe();
    if (!picture) return;
    TakePicture(std::move(picture), PhotoSource::Album);
}

void CreationWindow::TakePicture(std::shared_ptr<Texture2D> picture, PhotoSource source)
{
    m_fullTexture = std::move(picture);
    SetImageTurn(0.0f);
    m_currentImageZoom = 1.0f;
    // The whole picture has its centre at (0.5, 0.5), and RebuildCrop keeps the centre, so the
    // first crop is the middle square. Zoom and rect must both be reset before that call, or the
    // last picture's crop would carry over.
    m_rect = WholePicture;
    RebuildCrop();
    // Forced, because a new picture can have exactly the crop of the one before it.
    MakePreview(true);
    // Confirming is on before the camera stops, so a late frame is already ignored.
    SetConfirming(true);
    if (CameraPlugin* camera = m_cameraPlugin.Get()) camera->Stop();
    m_currentSource = source;
}

void CreationWindow::ChangeCameraButtonCLicked()
{
    Click();
    if (CameraPlugin* camera = m_cameraPlugin.Get()) camera->ChangeCamera();
}

void CreationWindow::RebuildCrop()
{
    if (!m_fullTexture) return;
    // Zoom 1 is the lower bound because a smaller one would make the square larger than the
    // picture. Storing the clamped value stops overshoot from piling up: after zooming past the
    // limit, the first step back takes effect.
    m_currentImageZoom = std::clamp(m_currentImageZoom, 1.0f, m_maxZoom);
    // The sides are fractions of different lengths, so a square has unequal ones: 2000 x 1000 at
    // zoom 2 gives 0.25 x 0.5, which is 500 x 500 pixels.
    const auto width = static_cast<float>(m_fullTexture->width());
    const auto height = static_cast<float>(m_fullTexture->height());
    // A square of the picture's pixels: the shorter side at zoom 1.
    const Vector2 size = width > height ? Vector2{height / width / m_currentImageZoom, 1.0f / m_currentImageZoom}
                                        : Vector2{1.0f / m_currentImageZoom, width / height / m_currentImageZoom};
    const Vector2 centre = m_rect.Center();
    m_rect = {centre.x - size.x / 2.0f, centre.y - size.y / 2.0f, size.x, size.y};
    KeepCropInside();
}

// Moves the crop without resizing it. As no side exceeds 1, correcting one edge does not push the
// opposite one out: x = 0.8 with width 0.5 ends at 1.3 and is moved back to x = 0.5.
void CreationWindow::KeepCropInside()
{
    if (m_rect.x < 0.0f) m_rect.x = 0.0f;
    if (m_rect.xMax() > 1.0f) m_rect.x -= m_rect.xMax() - 1.0f;
    if (m_rect.y < 0.0f) m_rect.y = 0.0f;
    if (m_rect.yMax() > 1.0f) m_rect.y -= m_rect.yMax() - 1.0f;
}

void CreationWindow::MakePreview(bool forced)
{
    // Spares the resampling when a gesture changed nothing, such as a drag against the picture's
    // edge. A new quality leaves the rect as it was, so that caller has to force.
    if (!forced && m_rect == m_lastRect) return;
    if (!m_fullTexture) return;
    m_lastRect = m_rect;
    const int width = m_fullTexture->width();
    const int height = m_fullTexture->height();
    const int cells = CellsFor(Quality());
    // Made once and then reused; CropInto resizes it when the number of cells changes.
    if (!m_previewTexture) {
        m_previewTexture = std::make_shared<Texture2D>(cells, cells, TextureFormat::RGB24, false);
        m_previewTexture->name = "photo page";
        m_previewTexture->SetFilterMode(FilterMode::Point);
    }
    // Straight from the picture to the page's cells: the same texels as
    // copying the square out and shrinking it, without the copy.
    if (m_rect == WholePicture) {
        PhotoTextures::CropInto(*m_fullTexture, 0, 0, width, height, cells, *m_previewTexture);
    } else {
        // Rounding can leave the two products a pixel apart, such as 500 and 499, so the smaller
        // one is used for both sides.
        const int side = std::min(static_cast<int>(m_rect.width * static_cast<float>(width)),
                                  static_cast<int>(m_rect.height * static_cast<float>(height)));
        PhotoTextures::CropInto(*m_fullTexture, static_cast<int>(m_rect.x * static_cast<float>(width)),
                                static_cast<int>(m_rect.y * static_cast<float>(height)), side, side, cells,
                                *m_previewTexture);
    }
    if (RawImage* image = m_image.Get()) {
        image->SetTexture(m_previewTexture);
        image->SetEnabled(true);
    }
    if (GameObject* hint = m_emptyHint.Get()) hint->SetActive(false);
}

float CreationWindow::CanvasPixelWidth() const
{
    Canvas* canvas = GetCanvas();
    if (!canvas) canvas = Canvas::FindFor(GetGameObject());
    if (canvas) canvas = canvas->GetRootCanvas();
    // The size times the scale factor gives screen pixels, the unit OnDragged divides by; 0 tells
    // it that there is no canvas.
    return canvas ? canvas->GetSize().x * canvas->GetScaleFactor() : 0.0f;
}

void CreationWindow::OnScrolled(float delta)
{
    if (!IsConfirming()) return;
    // Steps multiply, so opposite ones cancel out within the limits: a delta of 2 zooms by 1.21
    // and -2 undoes it.
    m_currentImageZoom *= std::pow(ScrollZoomBase, delta);
    RebuildCrop();
    MakePreview(false);
}

void CreationWindow::OnZoomed(float ratio)
{
    if (!IsConfirming()) return;
    m_currentImageZoom *= ratio;
    RebuildCrop();
    MakePreview(false);
}

void CreationWindow::OnDragged(Vector2 delta)
{
    if (!IsConfirming()) return;
    const float canvasWidth = CanvasPixelWidth();
    if (canvasWidth <= 0.0f) return;
    // Subtracted, so the picture follows the finger: on a 1000 pixel canvas with a crop 0.5 wide,
    // dragging 100 to the right moves the centre by -0.05. Both axes divide by the canvas width
    // because the crop is square in picture pixels, so equal drags cover equal distances.
    const Vector2 centre = m_rect.Center() - Vector2{delta.x * m_rect.width / canvasWidth, delta.y * m_rect.height / canvasWidth};
    m_rect.x = centre.x - m_rect.width / 2.0f;
    m_rect.y = centre.y - m_rect.height / 2.0f;
    KeepCropInside();
    MakePreview(false);
}

void CreationWindow::QualitySliderValueChanged(float value)
{
    // Passed on in either mode, so the camera has the current quality when it starts again.
    if (CameraPlugin* camera = m_cameraPlugin.Get()) camera->Quality = value;
    if (IsConfirming()) MakePreview(true);
}

void CreationWindow::OkButtonClick()
{
    Click();
    const Slider* slider = m_qualitySlider.Get();
    if (!IsConfirming() || !m_previewTexture || !slider) return;
    const std::string id = Guid::NewGuidText();
    const int colors = ColorsFor(slider->GetValue(), slider->GetMinValue(), slider->GetMaxValue());
    std::shared_ptr<Texture2D> page = m_previewTexture;
    // Process returns a new texture, so the preview on screen keeps its colours; a page with few
    // enough colours is encoded as it is.
    if (TextureColoring::CheckToNeedConverColor(*page, colors)) page = TextureColorsReducer::Process(*page, colors);

    // The same id names the file and the photo record. If writing fails, the window stays in the
    // confirming mode with its crop, and OK can be pressed again.
    const std::string path = AppPathsConfig::DownloadsPath() + id + ".png";
    const std::vector<std::uint8_t> png = page->EncodeToPNG();
    if (png.empty() || !Files::ReplaceAtomically(path, png)) {
        // Without its picture the page could never open: no photo is made.
        Log::Error("photo: the photo page \"" + path + "\" could not be written; no photo is made");
        return;
    }
    const PhotoInfo photo(id, m_currentSource);
    if (SavedWorksList* saves = AppRoot::SavedWorks()) saves->AddPhoto(photo);   // a failed list write is logged there
    // Called last, when the picture file exists and the photo has been passed to the saved works,
    // if there are any.
    if (OnCreate) OnCreate(photo);
}

void CreationWindow::CloseButtonClick()
{
    Click();
    if (WindowManager* windows = WindowManager::Instance()) windows->CloseMe(this);
}

// Each call goes back one stage: the picture list, then the confirming mode, then the window.
// False means that the window stays open.
bool CreationWindow::Close()
{
    // The picture list stands for the platform's picker: the back key leaves it first.
    if (GalleryListPanel* list = m_galleryList.Get(); list && list->IsShown()) {
        list->Hide();
        Device::Gallery().AnswerPick(std::nullopt);
        return false;
    }
    CameraPlugin* camera = m_cameraPlugin.Get();
    if (IsConfirming()) {
        SetConfirming(false);
        ShowNothing();
        // TakePicture stopped the camera, so returning to the live view has to start it again.
        if (camera) camera->Initilized();
        return false;
    }
    if (camera) camera->Stop();
    return BaseWindow::Close();
}

// Leaves through every stage at once. The list and the confirming mode are cleared first, because
// Close would otherwise use up its call on one of them and return false.
void CreationWindow::LeaveForGood()
{
    if (GalleryListPanel* list = m_galleryList.Get(); list && list->IsShown()) {
        list->Hide();
        Device::Gallery().AnswerPick(std::nullopt);
    }
    SetConfirming(false);
    ShowNothing();
    if (WindowManager* windows = WindowManager::Instance()) windows->CloseMe(this);
    else Close();
}

void CreationWindow::Update()
{
    // A picture dropped on the window, or a pick cancelled elsewhere, ends the list.
    GalleryListPanel* list = m_galleryList.Get();
    // Only hides the list: with no pick pending there is nothing left to answer.
    if (list && list->IsShown() && !Device::Gallery().HasPendingPick()) list->Hide();
}
