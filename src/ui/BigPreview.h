#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class ISavedWorkData;
class Material;
class RawImage;
class RectTransform;
class Texture2D;

// The enlarged picture that flies out of a tapped tile while an action sheet
// asks what to do with it: it starts exactly over the tile and grows to twice
// the tile's size on its way to its resting place, in 0.2 s of frames capped
// at 0.05 s each. It shows the picture with the work's progress as the tiles
// do. A new Init restarts the flight from the new tile.
class BigPreview : public Component {
public:
    static constexpr float FlightSeconds = 0.2f;

    // What the template hands the preview.
    struct Parts {
        RectTransform* content = nullptr;   // moves and grows; its anchors come from the template
        RawImage* image = nullptr;          // the picture through the grey-texture shader
        RawImage* filterImage = nullptr;    // the filter overlay
    };
    void SetParts(const Parts& parts);

    // Shows the picture over the tile and starts the flight. No work shows
    // the picture without progress.
    void Init(RectTransform* tileRect, std::shared_ptr<Texture2D> texture, std::shared_ptr<ISavedWorkData> work);
    // Hides the preview at once.
    void Close();
    bool IsShown() const;

    const std::shared_ptr<Material>& GetImageMaterial() const { return m_imageMaterial; }
    RectTransform* GetContent() const { return m_content.Get(); }
    RawImage* GetImage() const { return m_image.Get(); }

private:
    Routine FlightCoroutine();

    Handle<RectTransform> m_content;
    Handle<RawImage> m_image;
    Handle<RawImage> m_filterImage;
    bool m_materialInited = false;
    Handle<RectTransform> m_sampleTransform;
    std::shared_ptr<Material> m_imageMaterial;
    std::shared_ptr<Material> m_filterMaterial;
};
