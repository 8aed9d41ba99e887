#pragma once
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "src/data/PhotoInfo.h"
#include "src/ui/BaseWindow.h"

#include <functional>
#include <memory>
#include <string>

class CameraPlugin;
class CreationWindowInputReceiver;
class GalleryListPanel;
class GameObject;
class RawImage;
class Slider;
class Texture2D;

// The photo page window ("createImageWindow"): a live, pixelated camera
// picture, or a picture from the gallery, of which the player keeps a square
// part (dragged and zoomed) at a quality that sets both the page's cells,
// trunc(40 x q) a side, and its colours, 15 at the slider's minimum to 50 at
// its maximum. Confirming writes the page as a PNG in the downloads folder,
// adds it to the photo list and hands it to OnCreate; the window stays open.
//
// Camera mode shows the first buttons (photo, gallery, switch camera) over
// the live picture; confirm mode shows the confirm button over the crop, with
// the camera stopped. The back key and the close button go from confirm mode
// back to the camera, and from camera mode out of the window.
class CreationWindow : public BaseWindow {
public:
    static constexpr int CellsPerQuality = 40;
    static constexpr int FewestColors = 15;
    static constexpr int MostColors = 50;

    std::function<void(const PhotoInfo&)> OnCreate;

    // What the template hands the window, before it wakes.
    struct Parts {
        RawImage* image = nullptr;
        CameraPlugin* cameraPlugin = nullptr;
        GameObject* firstButtonsBlock = nullptr;
        GameObject* okButtonsBlock = nullptr;
        Slider* qualitySlider = nullptr;
        CreationWindowInputReceiver* inputReceiver = nullptr;
        GalleryListPanel* galleryList = nullptr;   // where the platform has no picker screen of its own
        GameObject* emptyHint = nullptr;           // shown while the picture shows nothing
    };
    void SetParts(const Parts& parts);

    std::string WindowName() const override { return "createImageWindow"; }
    using BaseWindow::Close;
    // In confirm mode: back to the camera, and the window stays (false).
    bool Close() override;
    // Out of the window whatever its mode: the camera stops and the window closes.
    void LeaveForGood();

    void Init(std::function<void(const PhotoInfo&)> handler);

    void PhotoButtonClicked();
    void GalleryButtonClicked();
    void ChangeCameraButtonCLicked();
    void OkButtonClick();
    void CloseButtonClick();
    void QualitySliderValueChanged(float value);

    // The page a quality gives: its side in cells and its number of colours.
    static int CellsFor(float quality);
    static int ColorsFor(float quality, float minimum, float maximum);

    bool IsConfirming() const;
    Rect CropRect() const { return m_rect; }
    float CurrentZoom() const { return m_currentImageZoom; }
    PhotoSource CurrentSource() const { return m_currentSource; }
    const std::shared_ptr<Texture2D>& FullTexture() const { return m_fullTexture; }
    RawImage* GetImage() const { return m_image.Get(); }
    Slider* GetQualitySlider() const { return m_qualitySlider.Get(); }
    CameraPlugin* GetCameraPlugin() const { return m_cameraPlugin.Get(); }
    GalleryListPanel* GetGalleryList() const { return m_galleryList.Get(); }
    CreationWindowInputReceiver* GetInputReceiver() const { return m_inputReceiver.Get(); }
    GameObject* GetFirstButtonsBlock() const { return m_firstButtonsBlock.Get(); }
    GameObject* GetOkButtonsBlock() const { return m_okButtonsBlock.Get(); }

protected:
    void Update() override;

private:
    void OnWindowOpened();
    void OnCameraTexture(const std::shared_ptr<Texture2D>& texture, float angle);
    void OnGalleryPicture(std::shared_ptr<Texture2D> picture);
    void OpenGalleryPicker();
    void TakePicture(std::shared_ptr<Texture2D> picture, PhotoSource source);
    void RebuildCrop();
    void KeepCropInside();
    void MakePreview(bool forced);
    void ShowNothing();
    void SetConfirming(bool confirming);
    void SetImageTurn(float degrees);
    void OnScrolled(float delta);
    void OnZoomed(float ratio);
    void OnDragged(Vector2 delta);
    float Quality() const;
    float CanvasPixelWidth() const;

    std::shared_ptr<Texture2D> m_fullTexture;
    Rect m_rect{0.0f, 0.0f, 1.0f, 1.0f};
    Rect m_lastRect{0.0f, 0.0f, 0.0f, 0.0f};
    float m_maxZoom = 5.0f;
    float m_currentImageZoom = 1.0f;
    bool m_subscribed = false;
    int m_maxSize = 1024;
    PhotoSource m_currentSource = PhotoSource::Unknown;
    Handle<RawImage> m_image;
    Handle<RawImage> m_readyImage;   // nothing uses it
    Handle<CameraPlugin> m_cameraPlugin;
    Handle<GameObject> m_firstButtonsBlock;
    Handle<GameObject> m_okButtonsBlock;
    Handle<Slider> m_qualitySlider;
    Handle<CreationWindowInputReceiver> m_inputReceiver;
    Handle<GalleryListPanel> m_galleryList;
    Handle<GameObject> m_emptyHint;
    // The one texture every crop is drawn into, so dragging makes no new ones.
    std::shared_ptr<Texture2D> m_previewTexture;
    bool m_cameraSubscribed = false;
};
