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
#include "src/ui/MenuLook.h"
#include "src/ui/TouchArea.h"
#include "src/ui/MyWorkPreview.h"

namespace {
// Row sizes for the 1080-unit canvas; the windows size the rows from their own width.
constexpr float RowWidth = 1040.0f;
constexpr float TileSide = 510.0f;
constexpr float HalfGap = 10.0f;
constexpr float IconInset = 0.1f;
constexpr float MarkSide = 84.0f;
constexpr float MarkInset = 18.0f;
constexpr float SpinnerSide = 84.0f;
const Color ShadowColor{0.10f, 0.12f, 0.25f, 0.07f};

struct TileParts {
    Handle<Button> button;
    Handle<RawImage> icon;
    Handle<RawImage> filter;
    Handle<GameObject> waiter;
    Handle<GameObject> completed;
    Handle<GameObject> badge3D;
};

RawImage* InsetImage(const char* name, RectTransform& parent)
{
    RectTransform* rect = MenuLook::Between(name, parent, {IconInset, IconInset}, {1.0f - IconInset, 1.0f - IconInset});
    RawImage* image = rect->GetGameObject().AddComponent<RawImage>();
    image->SetRaycastTarget(false);
    image->SetEnabled(false);
    return image;
}

TileParts BuildTileParts(RectTransform& tile)
{
    TileParts parts;
    // The tile's own graphic only takes the touches; the card draws above its shadow.
    tile.GetGameObject().AddComponent<TouchArea>();
    RectTransform* shadow = MenuLook::Stretched("Shadow", tile, {0.0f, -8.0f}, {0.0f, 4.0f});
    MenuLook::AddRounded(shadow->GetGameObject(), ShadowColor);
    RectTransform* card = MenuLook::Stretched("Card", tile);
    Image* cardImage = MenuLook::AddRounded(card->GetGameObject(), MenuLook::Surface);
    Button* button = tile.GetGameObject().AddComponent<Button>();
    button->SetTargetGraphic(cardImage);
    parts.button = button;
    parts.icon = InsetImage("Icon", tile);
    parts.filter = InsetImage("Filter", tile);

    LoadingBar* spinner = MenuLook::AddSpinner(tile, SpinnerSide, MenuLook::Quiet);
    spinner->GetGameObject().SetActive(false);
    parts.waiter = &spinner->GetGameObject();

    RectTransform* done = MenuLook::Placed("CompletedMark", tile, {1.0f, 1.0f}, {1.0f, 1.0f}, {-MarkInset, -MarkInset},
                                           {MarkSide, MarkSide});
    MenuLook::AddCircle(done->GetGameObject(), MenuLook::Success);
    RectTransform* tick = MenuLook::Stretched("Tick", *done, {16.0f, 16.0f}, {16.0f, 16.0f});
    MenuLook::AddIcon(tick->GetGameObject(), MenuLook::Icon::Check, Color::white);
    done->GetGameObject().SetActive(false);
    parts.completed = &done->GetGameObject();

    RectTransform* badge = MenuLook::Placed("3DMark", tile, {0.0f, 1.0f}, {0.0f, 1.0f}, {MarkInset, -MarkInset}, {104.0f, 60.0f});
    MenuLook::AddRounded(badge->GetGameObject(), MenuLook::Badge);
    RectTransform* badgeText = MenuLook::Stretched("Text", *badge);
    MenuLook::AddLabel(badgeText->GetGameObject(), "3D", 34, Color::white, TextAnchor::MiddleCenter, true, false);
    badge->GetGameObject().SetActive(false);
    parts.badge3D = &badge->GetGameObject();
    return parts;
}

RectTransform& RowRoot(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetSizeDelta({RowWidth, TileSide});
    return rect;
}

RectTransform* RowTile(const char* name, RectTransform& row, bool left)
{
    RectTransform* tile = left ? MenuLook::Between(name, row, {0.0f, 0.0f}, {0.5f, 1.0f})
                               : MenuLook::Between(name, row, {0.5f, 0.0f}, {1.0f, 1.0f});
    if (left) tile->SetOffsetMax({-HalfGap, 0.0f});
    else tile->SetOffsetMin({HalfGap, 0.0f});
    return tile;
}
}  // namespace

void PictureRowTemplates::Register()
{
    Templates::Register(LibraryRow, BuildLibraryRow);
    Templates::Register(MyWorksRow, BuildMyWorksRow);
}

ImagePreview* PictureRowTemplates::BuildPictureTile(RectTransform& tile, bool isTodayArt)
{
    const TileParts parts = BuildTileParts(tile);
    ImagePreview* preview = tile.GetGameObject().AddComponent<ImagePreview>();
    preview->m_image = parts.icon;
    preview->m_filterImage = parts.filter;
    preview->m_imageWaiter = parts.waiter;
    preview->m_completedMark = parts.completed;
    preview->m_3dMark = parts.badge3D;
    preview->m_isTodayArt = isTodayArt;
    Handle<ImagePreview> self = preview;
    parts.button->onClick.Subscribe([self] {
        if (ImagePreview* p = self.Get()) p->Click();
    });
    return preview;
}

MyWorkPreview* PictureRowTemplates::BuildWorkTile(RectTransform& tile)
{
    const TileParts parts = BuildTileParts(tile);
    MyWorkPreview* preview = tile.GetGameObject().AddComponent<MyWorkPreview>();
    preview->m_image = parts.icon;
    preview->m_filterImage = parts.filter;
    preview->m_imageWaiter = parts.waiter;
    preview->m_completedTick = parts.completed;
    preview->m_3dMark = parts.badge3D;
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
    group->m_previews.emplace_back(BuildPictureTile(*RowTile("Left", row, true), false));
    group->m_previews.emplace_back(BuildPictureTile(*RowTile("Right", row, false), false));
}

void PictureRowTemplates::BuildMyWorksRow(GameObject& root)
{
    RectTransform& row = RowRoot(root);
    GroupOfMyWorks* group = root.AddComponent<GroupOfMyWorks>();
    group->m_previews.emplace_back(BuildWorkTile(*RowTile("Left", row, true)));
    group->m_previews.emplace_back(BuildWorkTile(*RowTile("Right", row, false)));
}
