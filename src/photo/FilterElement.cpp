/*
 * Shows one filter picture and turns a scale from outside into the tile's layout size, its own
 * size and the strength of its dark cover.
 */
#include "src/photo/FilterElement.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "src/photo/FilterInfo.h"
#include "src/ui/kit/UIExtents.h"

#include <algorithm>

void FilterElement::Init(const FilterInfo& info)
{
    if (RawImage* image = m_image.Get()) image->SetTexture(info.Texture);
    m_filterIndex = info.FilterIndex;
}

void FilterElement::InitEmpty(std::shared_ptr<Texture2D> texture)
{
    if (RawImage* image = m_image.Get()) {
        image->SetTexture(std::move(texture));
        image->SetMaterial(nullptr);
    }
    m_filterIndex = 0;
}

void FilterElement::Click() { OnClick.Invoke(*this); }

void FilterElement::Scale(float scale, float maxScale)
{
    // The ratio is held within 0 to 1, and a maxScale of zero or less counts as full size, which
    // avoids dividing by it. Scale 50 of 100 gives s = 0.5, a side of 75 units and a cover alpha
    // of 0.5.
    const float s = maxScale > 0.0f ? std::clamp(scale / maxScale, 0.0f, 1.0f) : 1.0f;
    const float side = FullSizeUnits * s;
    if (LayoutElement* layout = m_layoutElement.Get()) {
        layout->SetPreferredWidth(side);
        layout->SetMinWidth(side);
    }
    if (RectTransform* rect = dynamic_cast<RectTransform*>(&GetTransform())) rect->SetSizeDelta({side, side});
    UIExtents::SetAlpha(m_dark.Get(), 1.0f - s);
}
