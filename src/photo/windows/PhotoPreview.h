#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "src/data/PhotoInfo.h"
#include "src/ui/PictureTileParts.h"

class GameObject;
class ISavedWorkData;
class Material;
class RawImage;
class RectTransform;
class Sprite;
class Text;
class Texture2D;

// One tile of the photos tab: a photo page through the grey-texture shader
// with its saved progress and filter and the completed mark, or, for the
// entry with an empty id, the new-photo tile with its plus sign.
class PhotoPreview : public Component {
public:
    // Raised by the tile's button with the photo and the tile.
    Event<const PhotoInfo&, PhotoPreview*> OnClick;

    struct Parts {
        PictureTileParts tile;
        GameObject* plus = nullptr;            // the new-photo sign; its child "plus" is an image
        std::shared_ptr<Sprite> enabledPlusSprite;
        Text* title = nullptr;                 // optional: shows the photo's id
    };
    void SetParts(const Parts& parts);

    void Init(const PhotoInfo& photo);
    void LoadIcon();
    void Click();
    // Nothing calls it.
    void Reinit() {}
    void UnloadIcon();

    bool IsInited() const { return m_inited; }
    bool Shows(const PhotoInfo& photo) const { return m_photoInfo.Id == photo.Id; }
    bool Loaded() const;
    const std::string& PhotoId() const { return m_photoInfo.Id; }
    const PhotoInfo& Photo() const { return m_photoInfo; }
    std::shared_ptr<Texture2D> GetTexture() const { return m_texture; }
    bool IsLoading() const { return m_loadIcon; }
    RectTransform* GetRectTransform() const;
    RawImage* GetImage() const { return m_image.Get(); }
    RawImage* GetFilterImage() const { return m_filterImage.Get(); }
    GameObject* GetImageWaiter() const { return m_imageWaiter.Get(); }
    GameObject* GetCompletedMark() const { return m_completedMark.Get(); }
    GameObject* GetPlus() const { return m_plus.Get(); }
    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }

protected:
    void Awake() override;

private:
    void OnPictureArrived(bool success, std::shared_ptr<Texture2D> texture);
    void DrawSavedWork(const ISavedWorkData& work);
    static void SetShown(const Handle<GameObject>& object, bool shown);

    PhotoInfo m_photoInfo;
    bool m_inited = false;
    bool m_loadIcon = false;
    bool m_loadedIcon = false;
    bool m_materialInited = false;
    Handle<RawImage> m_image;
    Handle<RawImage> m_filterImage;
    Handle<Text> m_title;
    Handle<GameObject> m_imageWaiter;
    Handle<GameObject> m_completedMark;
    Handle<GameObject> m_plus;
    std::shared_ptr<Sprite> m_enabledPlusSprite;

    std::shared_ptr<Texture2D> m_texture;
    std::shared_ptr<Texture2D> m_progressTexture;
    std::shared_ptr<Material> m_material;
    std::shared_ptr<Material> m_filterMaterial;
    // Bumped by every Init: an answer carrying an older number is stale.
    std::uint64_t m_request = 0;
};
