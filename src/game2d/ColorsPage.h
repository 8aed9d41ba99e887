#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"

class ColorImage;
class RectTransform;

// One page of the palette: up to two rows of swatches of one size, numbered
// on from the pages before it. Clicks on its swatches come out as OnColorClick.
class ColorsPage : public Component {
public:
    Event<ColorImage*> OnColorClick;

    // colors are this page's colours; startIndex the palette position of the first.
    void Init(const std::vector<Color>& colors, int startIndex, int rowWidth, float colorSize, int pageIndex);
    // Selects the page's first swatch as a tap would, without the click sound.
    void SelectFirstColor();
    // Disables the first swatch of exactly that colour (all four channels)
    // that is still enabled; false when the page has none.
    bool DisableColor(Color color);

    int GetRowWidth() const { return m_rowWidth; }
    int GetPageIndex() const { return m_pageIndex; }
    std::vector<ColorImage*> GetColorImages() const;

    // Template wiring.
    void SetColorPrefab(std::string templateName) { m_colorPrefab = std::move(templateName); }
    void SetRows(RectTransform* firstRow, RectTransform* secondRow);

private:
    void OnSwatchClick(ColorImage* swatch);

    int m_rowWidth = -1;
    int m_pageIndex = -1;
    std::string m_colorPrefab;
    std::vector<Handle<ColorImage>> m_colorImages;
    Handle<RectTransform> m_firstRow;
    Handle<RectTransform> m_secondRow;
};
