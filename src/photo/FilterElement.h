#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <memory>

class FilterInfo;
class Image;
class LayoutElement;
class RawImage;
class Texture2D;

// One tile of the filter window's strip: the filter's thumbnail, which grows
// to full size and brightens as it nears the strip's centre.
class FilterElement : public Component {
public:
    static constexpr float FullSizeUnits = 150.0f;

    Event<FilterElement&> OnClick;
    Handle<LayoutElement> m_layoutElement;
    Handle<RawImage> m_image;
    Handle<Image> m_dark;

    // Nothing reads it; kept with the tile for whoever wants to know.
    int GetFilterIndex() const { return m_filterIndex; }

    void Init(const FilterInfo& info);
    // The no-filter tile: its own picture, drawn plainly.
    void InitEmpty(std::shared_ptr<Texture2D> texture);
    // Bound to the tile's button.
    void Click();
    // Full size and no shade at scale >= maxScale, nothing at scale 0.
    void Scale(float scale, float maxScale);

private:
    int m_filterIndex = 0;
};
