#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "src/data/ImageInfo.h"
#include "src/ui/PictureTileParts.h"

class GameObject;
class Material;
class RawImage;
class RectTransform;
class Text;
class Texture2D;

// One picture tile: the library grid's and the main menu's today tile. It
// shows the picture's icon through the grey-texture shader, with the
// progress of the picture's latest saved work in "_ResTex" (without a work,
// the same grey drawing made once into a texture of its own), the completed
// mark, the 3D mark and the work's filter. An icon asked for a picture the
// tile no longer shows (it was recycled meanwhile) is dropped on arrival.
class ImagePreview : public Component {
public:
    // Raised by the tile's button with the picture and the tile.
    Event<const ImageInfo&, ImagePreview*> OnClick;

    // What the template hands the tile, before the tile wakes.
    void SetParts(const PictureTileParts& parts);
    void SetTodayArt(bool isTodayArt) { m_isTodayArt = isTodayArt; }

    void Init(const ImageInfo& imageInfo);
    void LoadIcon();
    void UnloadIcon();
    // True when both tiles' pictures are set and have the same Id.
    bool CheckTheSame(const std::optional<ImageInfo>& imageInfo) const;
    void Click();
    // Only the today tile shakes, while its picture's work is unfinished.
    void RecheckShaker(bool enabled);

    bool Inited() const { return m_imageInfo.has_value(); }
    const std::optional<ImageInfo>& GetImageInfo() const { return m_imageInfo; }
    bool TodayArt() const { return m_isTodayArt; }
    bool Loaded() const;
    // The last icon request was answered with no picture (and nothing has been asked since).
    bool IconFailed() const { return m_iconFailed; }
    std::shared_ptr<Texture2D> GetTexture() const;
    const std::optional<std::string>& GetSaveId() const { return m_saveId; }
    RectTransform* GetRectTransform() const;
    RawImage* GetImage() const { return m_image.Get(); }
    GameObject* GetImageWaiter() const { return m_imageWaiter.Get(); }
    GameObject* GetCompletedMark() const { return m_completedMark.Get(); }
    GameObject* Get3dMark() const { return m_3dMark.Get(); }
    const std::shared_ptr<Material>& GetIconMaterial() const { return m_iconMaterial; }

    // The day whose picture the today tile shows ("DDD-YYYY"), so a tap after
    // midnight still plays, and files, that day.
    const std::string& GetDailyIdentity() const { return m_dailyIdentity; }
    void SetDailyIdentity(std::string identity) { m_dailyIdentity = std::move(identity); }

protected:
    void Awake() override;

private:
    Routine SavedProgressCoroutine(std::string saveId);
    void OnIconArrived(bool success, std::shared_ptr<Texture2D> texture);
    void ShowWithoutProgress();
    void SetIcon(std::shared_ptr<Texture2D> texture);
    void SetShown(const Handle<GameObject>& object, bool shown);

    Handle<RawImage> m_image;
    Handle<RawImage> m_filterImage;
    Handle<Text> m_title;   // a label for the picture's id; the tile template makes none
    Handle<GameObject> m_imageWaiter;
    Handle<GameObject> m_completedMark;
    Handle<GameObject> m_3dMark;
    bool m_isTodayArt = false;

    std::optional<ImageInfo> m_imageInfo;
    bool m_loadIcon = false;
    bool m_loadedIcon = false;
    bool m_iconFailed = false;
    bool m_materialInited = false;
    std::optional<std::string> m_saveId;
    std::shared_ptr<Texture2D> m_iconTexture;
    std::shared_ptr<Texture2D> m_progressTexture;
    std::shared_ptr<Texture2D> m_greyPicture;   // what the icon image shows while there is no progress
    std::shared_ptr<Material> m_iconMaterial;
    std::shared_ptr<Material> m_filterMaterial;
    std::string m_dailyIdentity;
    // Bumped by every Init and request: an answer carrying an older number is stale.
    std::uint64_t m_request = 0;
};
