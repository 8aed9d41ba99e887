/*
 * Builds one palette page by instantiating a swatch template for each colour into two rows, and
 * passes swatch clicks on as the page's own event. Both rows must be wired before Init, which
 * otherwise logs an error and leaves the page empty. The swatches are kept as handles in palette
 * order; later searches walk that list and pass over handles that give null.
 */
#include "src/game2d/ColorsPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "src/game2d/ColorImage.h"

void ColorsPage::SetRows(RectTransform* firstRow, RectTransform* secondRow)
{
    m_firstRow = firstRow;
    m_secondRow = secondRow;
}

std::vector<ColorImage*> ColorsPage::GetColorImages() const
{
    std::vector<ColorImage*> swatches;
    for (const Handle<ColorImage>& swatch : m_colorImages)
        if (ColorImage* live = swatch.Get()) swatches.push_back(live);
    return swatches;
}

void ColorsPage::Init(const std::vector<Color>& colors, int startIndex, int rowWidth, float colorSize, int pageIndex)
{
    m_rowWidth = rowWidth;
    m_pageIndex = pageIndex;
    RectTransform* firstRow = m_firstRow.Get();
    RectTransform* secondRow = m_secondRow.Get();
    if (!firstRow || !secondRow || rowWidth <= 0) {
        Log::Error("game2d: palette page " + std::to_string(pageIndex) + " has no rows; its colours are not shown");
        return;
    }
    // The click listeners hold a handle instead of this, so a click that arrives after the page is
    // gone finds null.
    const Handle<ColorsPage> self(this);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // With a row width of 5, colour 7 lands in column 2 of the second row. There is no third
        // row, so the caller must pass at most 2 * rowWidth colours.
        const int column = static_cast<int>(i) % rowWidth;
        RectTransform* row = static_cast<int>(i) < rowWidth ? firstRow : secondRow;
        GameObject* made = Templates::Instantiate(m_colorPrefab, row);
        ColorImage* swatch = made ? made->GetComponent<ColorImage>() : nullptr;
        if (!swatch) {
            Log::Error("game2d: swatch template \"" + m_colorPrefab + "\" gives no swatch; the palette stops at " +
                       std::to_string(startIndex + static_cast<int>(i)) + " colours");
            // The unusable object is removed; the swatches built before it stay.
            if (made) Object::Destroy(made);
            break;
        }
        swatch->Init(colors[i], startIndex + static_cast<int>(i) + 1);
        swatch->OnClick.Subscribe([self](ColorImage* clicked) {
            if (ColorsPage* page = self.Get()) page->OnSwatchClick(clicked);
        });
        RectTransform& rect = EnsureRectTransform(*made);
        rect.SetLocalScale({1.0f, 1.0f, 1.0f});
        // Anchors and pivot at the bottom left make x a plain offset: column 2 at size 80 starts
        // at 160.
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.SetPivot({0.0f, 0.0f});
        rect.SetSizeDelta({colorSize, colorSize});
        rect.SetAnchoredPosition({static_cast<float>(column) * colorSize, 0.0f});
        made->SetActive(true);
        m_colorImages.emplace_back(swatch);
    }
    const bool twoRows = static_cast<int>(colors.size()) > rowWidth;
    const float width = static_cast<float>(rowWidth) * colorSize;
    if (auto* own = dynamic_cast<RectTransform*>(&GetTransform()))
        own->SetSizeDelta({width, twoRows ? 2.0f * colorSize : colorSize});
    firstRow->SetSizeDelta({width, colorSize});
    // An unused second row shrinks to no height.
    secondRow->SetSizeDelta({width, twoRows ? colorSize : 0.0f});
}

void ColorsPage::OnSwatchClick(ColorImage* swatch) { OnColorClick.Invoke(swatch); }

void ColorsPage::SelectFirstColor()
{
    for (const Handle<ColorImage>& swatch : m_colorImages)
        if (ColorImage* first = swatch.Get()) {
            OnColorClick.Invoke(first);
            return;
        }
}

bool ColorsPage::DisableColor(Color color)
{
    for (const Handle<ColorImage>& handle : m_colorImages) {
        ColorImage* swatch = handle.Get();
        // Passing over disabled swatches lets a second call with the same colour reach the next
        // swatch that shares it.
        if (!swatch || swatch->IsDisabled() || !swatch->HasExactly(color)) continue;
        swatch->Disable();
        return true;
    }
    return false;
}
