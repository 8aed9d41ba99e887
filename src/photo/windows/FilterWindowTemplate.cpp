/*
 * Builds in code the two object trees of the filter window: the window itself and the single tile
 * that its strip repeats. Register ties each builder to its template name, and the window later
 * makes its tiles through the element name it is handed here. Build lays the window out from the
 * top down, gathers the pieces the window works with in a Parts value and hands them over in one
 * call at the end. BuildElement instead writes its pieces straight into the tile.
 */
#include "src/photo/windows/FilterWindowTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/photo/FilterElement.h"
#include "src/photo/FilterManager.h"
#include "src/photo/windows/FilterWIndowInputReceiver.h"
#include "src/photo/windows/FilterWindow.h"
#include "src/ui/TouchArea.h"
#include "src/ui/WindowParts.h"
#include "src/ui/WorkDrawing.h"
#include "src/ui/kit/PositScrollRect.h"
#include "src/ui/kit/SpritePainter.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/UiBuild.h"

#include <array>
#include <memory>
#include <vector>

namespace {
constexpr float PictureUnits = 960.0f;
constexpr float PictureTopUnits = WindowParts::BarUnits + 60.0f;
// Each offset is measured down from the window's top and rests on the one before: the picture
// starts 60 below the bar, the name at 60 + 960 + 30 = 1050 below it and the strip at 1050 + 90 +
// 30 = 1170. Changing PictureUnits therefore moves everything beneath the picture.
constexpr float NameTopUnits = PictureTopUnits + PictureUnits + 30.0f;
constexpr float NameHeightUnits = 90.0f;
constexpr float StripTopUnits = NameTopUnits + NameHeightUnits + 30.0f;
constexpr float StripHeightUnits = 200.0f;
constexpr float TileGapUnits = 28.0f;
constexpr float OkWidthUnits = 640.0f;
constexpr float OkBottomUnits = 120.0f;
// The tile nearest the strip's centre is this much larger than the others.
constexpr float CentreScale = 1.5f;
constexpr int SampleCells = 3;
constexpr int EmptyMarkTexels = 96;

// The cells every tile shows its filter over.
std::shared_ptr<Texture2D> SampleCellsTexture()
{
    // Made on first use and then shared by the tiles, so no tile may alter it for itself.
    static const std::shared_ptr<Texture2D> sample = [] {
        constexpr std::array<Color32, SampleCells * SampleCells> cells = {{
            {238, 104, 96, 255}, {250, 196, 80, 255}, {110, 190, 120, 255},
            {86, 160, 230, 255}, {246, 150, 70, 255}, {170, 120, 210, 255},
            {250, 222, 120, 255}, {90, 180, 200, 255}, {232, 120, 160, 255},
        }};
        auto texture = std::make_shared<Texture2D>(SampleCells, SampleCells);
        texture->name = "filter sample";
        // Point filtering keeps the nine texels as flat squares when they are stretched over a
        // tile.
        texture->SetFilterMode(FilterMode::Point);
        texture->SetWrapMode(TextureWrapMode::Clamp);
        texture->SetPixels32(cells);
        texture->Apply();
        return texture;
    }();
    return sample;
}

// The no-filter tile's picture: a struck-through ring over the cells.
std::shared_ptr<Texture2D> EmptyFilterTexture()
{
    SpritePainter painter(EmptyMarkTexels);
    painter.Paint([](Vector2 p) { return Sdf::Outline(Sdf::Disc(p, {0.5f, 0.5f}, 0.28f), 0.045f); }, Color::white);
    // The stroke's ends lie about 0.25 from the centre, inside the ring's radius of 0.28, so the
    // bar stays within the ring.
    painter.Paint([](Vector2 p) { return Sdf::Segment(p, {0.32f, 0.32f}, {0.68f, 0.68f}, 0.045f); }, Color::white);
    return painter.ToSprite("no filter")->GetTexture();
}
}  // namespace

void FilterWindowTemplate::Register()
{
    // Has to run before the window is first opened, because both the window and its tiles are made
    // by name.
    Templates::Register(Name, Build);
    Templates::Register(ElementName, BuildElement);
}

void FilterWindowTemplate::BuildElement(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    rect.SetSizeDelta({FilterElement::FullSizeUnits, FilterElement::FullSizeUnits});
    FilterElement* tile = root.AddComponent<FilterElement>();
    LayoutElement* layout = root.AddComponent<LayoutElement>();
    layout->SetPreferredWidth(FilterElement::FullSizeUnits);
    layout->SetMinWidth(FilterElement::FullSizeUnits);

    // The layers are stacked in the order they are made: cells, filter, shade. Moving the cells
    // later would cover the filter.
    RectTransform* sample = UiBuild::Stretched("Sample", rect);
    RawImage* cells = sample->GetGameObject().AddComponent<RawImage>();
    cells->SetTexture(SampleCellsTexture());
    // Bind below makes the cells the tappable part, so they take the touches while the thumbnail
    // over them lets touches through.
    cells->SetRaycastTarget(true);
    RectTransform* thumbnail = UiBuild::Stretched("Thumbnail", rect);
    RawImage* image = thumbnail->GetGameObject().AddComponent<RawImage>();
    image->SetRaycastTarget(false);
    auto material = WorkDrawing::NewTilingMaterial();
    // The window makes this same call with the work's size. Here it gets 3 by 3, so the filter is
    // tiled to match the sample's cells.
    FilterManager::SetTiling(*material, {static_cast<float>(SampleCells), static_cast<float>(SampleCells)});
    image->SetMaterial(std::move(material));
    RectTransform* dark = UiBuild::Stretched("Dark", rect);
    // Starts with alpha 0, so a new tile is not darkened until its shade is changed through
    // m_dark.
    Image* shade = UiBuild::AddImage(*dark, nullptr, Color{0.0f, 0.0f, 0.0f, 0.0f});

    tile->m_layoutElement = layout;
    tile->m_image = image;
    tile->m_dark = shade;
    // The click holds a handle, so one that comes after the tile is destroyed is ignored.
    WindowParts::Bind(rect, *cells, [owner = Handle<FilterElement>(tile)] {
        if (FilterElement* live = owner.Get()) live->Click();
    });
}

void FilterWindowTemplate::Build(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    // Corner anchors with a zero size delta make the window fill its parent at any screen size.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({});
    rect.SetAnchoredPosition({});
    UiBuild::AddImage(rect, nullptr, Theme::Background, {.raycast = true});   // nothing beneath takes touches
    FilterWindow* window = root.AddComponent<FilterWindow>();
    window->SetOpenStyle(BaseWindow::WindowOpenStyle::FromRight);

    FilterWindow::Parts parts;
    WindowParts::AddTitleBar(rect, "filters_title", WindowParts::Calls(*window, &FilterWindow::CloseButtonClick));

    RectTransform* area = UiBuild::Placed("Picture", rect, {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f},
                                                            .position = {0.0f, -PictureTopUnits},
                                                            .size = {PictureUnits, PictureUnits}});
    UiBuild::AddRounded(*area, Theme::Surface, Corner::Card);
    RectTransform* picture = UiBuild::Stretched("Image", *area, Insets::All(20.0f));
    parts.image = picture->GetGameObject().AddComponent<RawImage>();
    parts.image->SetRaycastTarget(false);
    // Uses the same inset of 20 as the picture, which leaves both 920 units square. A different
    // inset would shift the filter against the work's cells.
    RectTransform* overlay = UiBuild::Stretched("FilterImage", *area, Insets::All(20.0f));
    parts.filterImage = overlay->GetGameObject().AddComponent<RawImage>();
    parts.filterImage->SetRaycastTarget(false);
    // Stays off until ShowFilter has a filter for it, as an image without a texture would
    // otherwise lie over the work.
    parts.filterImage->SetEnabled(false);
    // Covers the whole card, including the margin around the picture. Both images refuse touches,
    // so drags, pinches and wheel steps land here.
    RectTransform* touches = UiBuild::Stretched("Input", *area);
    touches->GetGameObject().AddComponent<TouchArea>();
    parts.inputReceiver = touches->GetGameObject().AddComponent<FilterWIndowInputReceiver>();

    RectTransform* name = UiBuild::Placed("FilterName", rect, {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f},
                                                               .position = {0.0f, -NameTopUnits},
                                                               .size = {PictureUnits, NameHeightUnits}});
    parts.filterName = UiBuild::AddLabel(*name, "", {.fontSize = Theme::HeadingSize, .color = Theme::Ink,
                                                     .fontStyle = FontStyle::Bold});

    RectTransform* view = UiBuild::Placed("Strip", rect, {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f},
                                                          .position = {0.0f, -StripTopUnits},
                                                          .size = {0.0f, StripHeightUnits}});
    // Replaces the centred anchors given just above: with left and right anchors and a width delta
    // of 0, the strip is as wide as the window and only its height is fixed.
    view->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    view->SetSizeDelta({0.0f, StripHeightUnits});
    view->GetGameObject().AddComponent<TouchArea>();
    view->GetGameObject().AddComponent<RectMask2D>();
    RectTransform* content = RectTransform::Create("Content", view);
    // The content starts at the strip's centre, pulled back by half a full
    // tile: the strip counts the tile at the content's start as the selected
    // one, and so the selected tile stands in the middle.
    content->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    // With the pivot on the left edge, the content grows to the right as tiles are added and its
    // start stays in place.
    content->SetPivot({0.0f, 0.5f});
    content->SetSizeDelta({FilterElement::FullSizeUnits, 0.0f});
    content->SetAnchoredPosition({});
    auto* row = content->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    row->SetSpacing(TileGapUnits);
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    row->SetChildAlignment(TextAnchor::MiddleLeft);
    // With the content at position 0, this negative padding puts the first tile half to the left
    // and half to the right of the strip's centre.
    row->SetPadding({-static_cast<int>(FilterElement::FullSizeUnits / 2.0f), 0, 0, 0});
    auto* strip = view->GetGameObject().AddComponent<PositScrollRect>();
    strip->SetContent(content);
    strip->SetHorizontal(true);
    strip->SetVertical(false);
    strip->DynamicSize = true;
    strip->Scale = CentreScale;
    // This is the distance between the centres of two neighbouring full-size tiles, so it has to
    // follow both the tile size and the row's spacing.
    strip->DistForScale = FilterElement::FullSizeUnits + TileGapUnits;
    parts.positScrollRect = strip;
    parts.stripContent = content;
    parts.filterElementPrefab = ElementName;
    parts.emptyFilter = EmptyFilterTexture();

    // Anchored to the bottom while the parts above hang from the top, so the space between strip
    // and button varies with the screen's height.
    WindowParts::AddPillButton("OkButton", rect,
                               {.anchor = {0.5f, 0.0f}, .pivot = {0.5f, 0.0f}, .position = {0.0f, OkBottomUnits},
                                .size = {OkWidthUnits, WindowParts::PillHeightUnits}},
                               "ok", WindowParts::Calls(*window, &FilterWindow::OkButtonClick));
    // SetParts copies the pointers, so it comes after the last one is filled in; a part assigned
    // later would never reach the window.
    window->SetParts(parts);
}
