#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "src/ui/PictureTileParts.h"

class GameObject;
class ISavedWorkData;
class Material;
class RawImage;
class RectTransform;
class Texture2D;

// One tile of my works: the icon of the work's picture (or the photo of a
// photo page) through the grey-texture shader with the work's progress, its
// filter, the completed tick and the 3D mark. A work whose record is missing
// or unreadable shows an empty tile with its waiting indicator; it can still
// be tapped and deleted.
class MyWorkPreview : public Component {
public:
    // Raised by the tile's button with the save id and the tile.
    Event<const std::string&, MyWorkPreview*> OnClick;

    // What the template hands the tile, before the tile wakes; its completed
    // mark is the work's completed tick.
    void SetParts(const PictureTileParts& parts);

    void Init(const std::string& saveId);
    void LoadIcon();
    void UnloadIcon();
    void Click();

    const std::string& SaveId() const { return m_saveId; }
    bool Shows(const std::string& saveId) const { return m_saveId == saveId; }
    bool IsInited() const { return m_isInited; }
    bool Loaded() const;
    std::shared_ptr<Texture2D> GetTexture() const { return m_iconTexture; }
    const std::shared_ptr<ISavedWorkData>& GetWork() const { return m_swd; }
    RectTransform* GetRectTransform() const;
    RawImage* GetImage() const { return m_image.Get(); }
    RawImage* GetFilterImage() const { return m_filterImage.Get(); }
    GameObject* GetImageWaiter() const { return m_imageWaiter.Get(); }
    GameObject* GetCompletedTick() const { return m_completedTick.Get(); }
    GameObject* Get3dMark() const { return m_3dMark.Get(); }
    const std::shared_ptr<Material>& GetIconMaterial() const { return m_iconMaterial; }

protected:
    void Awake() override;

private:
    void OnIconArrived(bool success, std::shared_ptr<Texture2D> texture, bool isPhoto);
    void SetShown(const Handle<GameObject>& object, bool shown);

    Handle<RawImage> m_image;
    Handle<GameObject> m_imageWaiter;
    Handle<GameObject> m_completedTick;
    Handle<RawImage> m_filterImage;
    Handle<GameObject> m_3dMark;

    std::string m_saveId;
    std::shared_ptr<ISavedWorkData> m_swd;
    bool m_isInited = false;
    bool m_materialInited = false;
    std::shared_ptr<Texture2D> m_iconTexture;
    std::shared_ptr<Texture2D> m_progressTexture;
    std::shared_ptr<Material> m_iconMaterial;
    std::shared_ptr<Material> m_filterMaterial;
    // Bumped by every Init and request: an answer carrying an older number is stale.
    std::uint64_t m_request = 0;
    bool m_loading = false;
};
