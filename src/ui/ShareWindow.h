#pragma once
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "src/ui/BaseWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Button;
class ButtonEffectComponent;
class GameObject;
class Graphic;
class ISavedWorkData;
class Material;
class Popup;
class RawImage;
class Text;
class Texture2D;

// Shows a saved work as it will be exported (the coloured picture with its
// tile filter) and offers four exports of that one picture: into the gallery,
// through the share sheet, to Facebook and to Instagram. Each export renders
// the work afresh into "/Images/<work id>.png" (JPEG bytes, whatever the
// extension says) and hands that file on once it is really written; a picture
// that cannot be rendered or written, or a share the device cannot start, is
// told to the player with "error". Opened from a game for the work just
// finished (Init) or from the library for a saved work (InitFromLibrary).
class ShareWindow : public BaseWindow {
public:
    // Raised by ReturnToMenu in the 2D game just before it goes back to the
    // library; the 2D session saves its work on it.
    static inline Event<> OnLeavingWorkbook;

    std::string WindowName() const override { return "shareWindow"; }

    // What the template hands the window.
    struct Parts {
        RawImage* image = nullptr;
        Popup* popup = nullptr;
        GameObject* okButton = nullptr;
        RawImage* filterImage = nullptr;
        Button* facebookButton = nullptr;
        ButtonEffectComponent* facebookButtonEventTrigger = nullptr;
        std::vector<Graphic*> facebookButtonImages;
        Button* instButton = nullptr;
        ButtonEffectComponent* instButtonEventTrigger = nullptr;
        std::vector<Graphic*> instButtonImages;
        GameObject* playButton = nullptr;
        Text* title = nullptr;
    };
    void SetParts(const Parts& parts);

    // A work just finished in a game, shown with its view rectangle.
    void Init(std::shared_ptr<ISavedWorkData> savedWorkData);
    // A saved work of my works or the photos tab, shown whole.
    void InitFromLibrary(const std::string& saveId);

    void SaveButtonClick();
    void ShareButtonClick();
    void FacebookButtonClick();
    void InstagramButtonClick();
    void CloseButtonClick();
    void ReturnToMenu();
    void PlayButtonClick() {}
    void ShowMessage(const std::string& key);

    // Where every export of the work is written before it is handed on.
    static std::string ExportPath(const ISavedWorkData& work);

    const std::shared_ptr<ISavedWorkData>& GetSavedWorkData() const { return m_savedWorkData; }
    bool IsCompleted() const { return m_completed; }
    RawImage* GetImage() const { return m_image.Get(); }
    RawImage* GetFilterImage() const { return m_filterImage.Get(); }
    GameObject* GetOkButton() const { return m_okButton.Get(); }
    Button* GetFacebookButton() const { return m_facebookButton.Get(); }
    Button* GetInstButton() const { return m_instButton.Get(); }
    Text* GetTitle() const { return m_title.Get(); }
    Material* GetImageMaterial() const { return m_imageMaterial.get(); }
    Material* GetFilterMaterial() const { return m_filterMaterial.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    enum class Export { Gallery, NativeShare, Facebook, Instagram };

    void ReinitImage(bool withRect);
    void OnPictureArrived(bool success, std::shared_ptr<Texture2D> texture, bool withRect);
    void UpdateSocialButtons();
    void StartExport(Export kind);
    void OnExported(Export kind, const ISavedWorkData& work, const std::vector<std::uint8_t>& jpeg);

    Handle<RawImage> m_image;
    Handle<Popup> m_popup;
    Handle<GameObject> m_okButton;
    Handle<RawImage> m_filterImage;
    Handle<Button> m_facebookButton;
    Handle<ButtonEffectComponent> m_facebookButtonEventTrigger;
    std::vector<Handle<Graphic>> m_facebookButtonImages;
    Handle<Button> m_instButton;
    Handle<ButtonEffectComponent> m_instButtonEventTrigger;
    std::vector<Handle<Graphic>> m_instButtonImages;
    Handle<GameObject> m_playButton;
    Handle<Text> m_title;
    std::shared_ptr<ISavedWorkData> m_savedWorkData;
    bool m_completed = false;
    Vector2 _imageSize{};

    std::shared_ptr<Material> m_imageMaterial;
    std::shared_ptr<Material> m_filterMaterial;
    std::shared_ptr<Texture2D> m_progress;
    std::shared_ptr<Texture2D> m_picture;
    // Picture fetches answer later; only the one for the work shown now counts.
    std::uint64_t m_request = 0;
    int m_openToken = 0;
};
