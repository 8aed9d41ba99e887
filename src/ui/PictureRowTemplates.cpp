/*
 * Builds the rows of two picture tiles used for the library and for saved works. BuildCardTile
 * makes the common card with its images, spinner, tick and 3D badge; BuildPictureTile and
 * BuildWorkTile add their own component, hand it those parts and connect the button. The row
 * builders, registered as templates, lay out the root, place a left and a right tile and pass both
 * to a group component. The images and marks start off, and showing them is left to the tile's
 * component.
 */
#include "src/ui/PictureRowTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/ui/GroupOfMyWorks.h"
#include "src/ui/GroupOfPreviews.h"
#include "src/ui/ImagePreview.h"
#include "src/ui/LoadingBar.h"
#include "src/ui/MenuIcons.h"
#include "src/ui/MyWorkPreview.h"
#include "src/ui/TouchArea.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/ThemeSprites.h"
#include "src/ui/kit/UiBuild.h"

namespace {
// Row sizes for the 1080-unit canvas; the windows size the rows from their own width.
constexpr float RowWidth = 1040.0f;
constexpr float TileSide = 510.0f;
// What each tile gives up on its inner side: 1040 / 2 - 10 = 510, equal to TileSide, so the tiles
// are square at the default row size.
constexpr float HalfGap = 10.0f;
// A fraction of the tile and not units: at 510 units the picture gets the middle 80 percent, 408
// units.
constexpr float IconInset = 0.1f;
constexpr float MarkSide = 84.0f;
constexpr float MarkInset = 18.0f;
constexpr float SpinnerSide = 84.0f;

// A tile's pieces: its button and what its component is handed.
struct TileParts {
    Button* button = nullptr;
    PictureTileParts tile;
};

RawImage* InsetImage(const char* name, RectTransform& parent)
{
    // Anchors at fractions of the parent let the picture grow and shrink with the tile.
    RectTransform* rect = UiBuild::Between(name, parent, {IconInset, IconInset}, {1.0f - IconInset, 1.0f - IconInset});
    RawImage* image = rect->GetGameObject().AddComponent<RawImage>();
    // Leaves the touches to the tile's own touch area.
    image->SetRaycastTarget(false);
    // Off until there is a texture, because an image without one would draw as a white square.
    image->SetEnabled(false);
    return image;
}

TileParts BuildCardTile(RectTransform& tile)
{
    TileParts parts;
    // The tile's own graphic only takes the touches; the card draws above its shadow.
    tile.GetGameObject().AddComponent<TouchArea>();
    // The card with its shadow band below: one image to fill, not a shadow and a card over it.
    RectTransform* card = UiBuild::Stretched("Card", tile, {.bottom = -ThemeSprites::CardShadowUnits});
    Image* cardImage = UiBuild::AddImage(*card, ThemeSprites::ShadowedCard(), Theme::Surface);
    Button* button = tile.GetGameObject().AddComponent<Button>();
    // The button sits on the tile, but its target is the card, the part that can be seen.
    button->SetTargetGraphic(cardImage);
    parts.button = button;
    parts.tile.image = InsetImage("Icon", tile);
    // Built with the same inset as the icon, so that the filter covers the same area as the
    // picture.
    parts.tile.filterImage = InsetImage("Filter", tile);

    LoadingBar* spinner = LoadingBar::AddSpinner(tile, SpinnerSide, Theme::QuietInk);
    spinner->GetGameObject().SetActive(false);
    parts.tile.imageWaiter = &spinner->GetGameObject();

    // Anchor and pivot are both the top right corner, so negative offsets move the mark inwards:
    // it covers 18 to 102 units from the tile's right and top edges.
    RectTransform* done = UiBuild::Placed("CompletedMark", tile, {.anchor = {1.0f, 1.0f}, .pivot = {1.0f, 1.0f},
                                                                  .position = {-MarkInset, -MarkInset},
                                                                  .size = {MarkSide, MarkSide}});
    UiBuild::AddCircle(*done, Theme::Success);
    // An inset of 16 on all sides leaves the tick 52 of the disc's 84 units.
    RectTransform* tick = UiBuild::Stretched("Tick", *done, Insets::All(16.0f));
    UiBuild::AddIcon(*tick, MenuIcons::IconSprite(MenuIcons::Icon::Check, Theme::OnAccent));
    done->GetGameObject().SetActive(false);
    parts.tile.completedMark = &done->GetGameObject();

    // Mirrors the completed mark in the top left corner, so x is positive here while y stays
    // negative. The two can show together without overlapping.
    RectTransform* badge = UiBuild::Placed("3DMark", tile, {.anchor = {0.0f, 1.0f}, .pivot = {0.0f, 1.0f},
                                                            .position = {MarkInset, -MarkInset}, .size = {104.0f, 60.0f}});
    UiBuild::AddRounded(*badge, Theme::Badge, Corner::Control);
    RectTransform* badgeText = UiBuild::Stretched("Text", *badge);
    UiBuild::AddLabel(*badgeText, "3D",
                      {.fontSize = Theme::CaptionSize, .color = Color::white, .fontStyle = FontStyle::Bold});
    badge->GetGameObject().SetActive(false);
    parts.tile.mark3D = &badge->GetGameObject();
    return parts;
}

RectTransform& RowRoot(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    // Hangs the row from the middle of its parent's top edge; with the pivot there too, a change
    // of height moves just the lower edge.
    rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetSizeDelta({RowWidth, TileSide});
    return rect;
}

enum class Half { Left, Right };

// The anchors split the row in half and the offset holds back the gap, so tiles follow the row's
// width: a row of 800 gives two tiles of 390.
RectTransform* RowTile(const char* name, RectTransform& row, Half half)
{
    const bool left = half == Half::Left;
    RectTransform* tile = left ? UiBuild::Between(name, row, {0.0f, 0.0f}, {0.5f, 1.0f})
                               : UiBuild::Between(name, row, {0.5f, 0.0f}, {1.0f, 1.0f});
    if (left) tile->SetOffsetMax({-HalfGap, 0.0f});
    else tile->SetOffsetMin({HalfGap, 0.0f});
    return tile;
}
}  // namespace

PictureTileParts PictureRowTemplates::BuildTileParts(RectTransform& tile, Button** button)
{
    const TileParts parts = BuildCardTile(tile);
    // The button is optional: a caller that passes null gets the parts alone.
    if (button) *button = parts.button;
    return parts.tile;
}

RectTransform& PictureRowTemplates::BuildRowRoot(GameObject& root) { return RowRoot(root); }

RectTransform* PictureRowTemplates::BuildRowTile(const char* name, RectTransform& row, bool left)
{
    return RowTile(name, row, left ? Half::Left : Half::Right);
}

void PictureRowTemplates::Register()
{
    // Hands over the builder functions themselves; no row is built here.
    Templates::Register(LibraryRow, BuildLibraryRow);
    Templates::Register(MyWorksRow, BuildMyWorksRow);
}

ImagePreview* PictureRowTemplates::BuildPictureTile(RectTransform& tile, PictureTileOptions options)
{
    const TileParts parts = BuildCardTile(tile);
    ImagePreview* preview = tile.GetGameObject().AddComponent<ImagePreview>();
    preview->SetParts(parts.tile);
    preview->SetTodayArt(options.isTodayArt);
    // The subscription holds a handle, so a click that comes after the component is gone does
    // nothing.
    Handle<ImagePreview> self = preview;
    parts.button->onClick.Subscribe([self] {
        if (ImagePreview* p = self.Get()) p->Click();
    });
    return preview;
}

MyWorkPreview* PictureRowTemplates::BuildWorkTile(RectTransform& tile)
{
    const TileParts parts = BuildCardTile(tile);
    MyWorkPreview* preview = tile.GetGameObject().AddComponent<MyWorkPreview>();
    // Has to happen before the component's Awake, which puts the filter material on the image
    // named in these parts.
    preview->SetParts(parts.tile);
    Handle<MyWorkPreview> self = preview;
    parts.button->onClick.Subscribe([self] {
        if (MyWorkPreview* p = self.Get()) p->Click();
    });
    return preview;
}

void PictureRowTemplates::BuildLibraryRow(GameObject& root)
{
    RectTransform& row = RowRoot(root);
    GroupOfPreviews* group = root.AddComponent<GroupOfPreviews>();
    ImagePreview* left = BuildPictureTile(*RowTile("Left", row, Half::Left));
    ImagePreview* right = BuildPictureTile(*RowTile("Right", row, Half::Right));
    // The left tile goes first, so the group's order matches the order on screen.
    group->SetPreviews({left, right});
}

void PictureRowTemplates::BuildMyWorksRow(GameObject& root)
{
    RectTransform& row = RowRoot(root);
    // The group sits on the row's root, while the tiles are children with components of their own.
    GroupOfMyWorks* group = root.AddComponent<GroupOfMyWorks>();
    MyWorkPreview* left = BuildWorkTile(*RowTile("Left", row, Half::Left));
    MyWorkPreview* right = BuildWorkTile(*RowTile("Right", row, Half::Right));
    group->SetPreviews({left, right});
}
