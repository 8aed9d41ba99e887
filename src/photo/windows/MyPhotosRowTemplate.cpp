/*
 * Builds one row of the photos grid in code. Register puts Build under the template's name; Build
 * lays out the row root, adds the row component and gives it two tiles. Each tile gets its picture
 * parts, a hidden new-photo sign and a PhotoPreview, whose Click the tile's button calls.
 */
#include "src/photo/windows/MyPhotosRowTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/photo/windows/GroupOfMyPhotos.h"
#include "src/photo/windows/PhotoPreview.h"
#include "src/ui/MenuIcons.h"
#include "src/ui/PictureRowTemplates.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/UiBuild.h"
#include "src/ui/localisation/TranslatedLabel.h"

namespace {
constexpr float PlusSide = 170.0f;

PhotoPreview* BuildPhotoTile(RectTransform& tile)
{
    Button* button = nullptr;
    PhotoPreview::Parts parts;
    parts.tile = PictureRowTemplates::BuildTileParts(tile, &button);

    RectTransform* plus = UiBuild::Stretched("Plus", tile, Insets::All(16.0f));
    UiBuild::AddRounded(*plus, Theme::AccentSoft, Corner::Card);
    // PhotoPreview finds this child by the exact name "plus" when it sets the sign's sprite, so
    // renaming it here would leave that lookup empty.
    RectTransform* sign = UiBuild::Placed("plus", *plus, {.position = {0.0f, 40.0f}, .size = {PlusSide, PlusSide}});
    parts.enabledPlusSprite = MenuIcons::IconSprite(MenuIcons::Icon::Plus, Theme::Accent);
    UiBuild::AddIcon(*sign, parts.enabledPlusSprite);
    RectTransform* label = UiBuild::Placed("Label", *plus, {.position = {0.0f, -110.0f}, .size = {440.0f, 70.0f}});
    TranslatedLabel::Add(*label, "new_photo", {.fontSize = Theme::CalloutSize, .color = Theme::Accent,
                                               .fontStyle = FontStyle::Bold});
    // Hidden from the start; PhotoPreview::LoadIcon shows it for an entry with an empty id and
    // hides it for a real photo.
    plus->GetGameObject().SetActive(false);
    parts.plus = &plus->GetGameObject();

    PhotoPreview* preview = tile.GetGameObject().AddComponent<PhotoPreview>();
    preview->SetParts(parts);
    // The button keeps a handle, not the raw pointer, so a click after the preview is gone does
    // nothing.
    Handle<PhotoPreview> self = preview;
    if (button)
        button->onClick.Subscribe([self] {
            if (PhotoPreview* p = self.Get()) p->Click();
        });
    return preview;
}
}  // namespace

void MyPhotosRowTemplate::Register() { Templates::Register(Name, Build); }

void MyPhotosRowTemplate::Build(GameObject& root)
{
    RectTransform& row = PictureRowTemplates::BuildRowRoot(root);
    GroupOfMyPhotos* group = root.AddComponent<GroupOfMyPhotos>();
    PhotoPreview* left = BuildPhotoTile(*PictureRowTemplates::BuildRowTile("Left", row, true));
    PhotoPreview* right = BuildPhotoTile(*PictureRowTemplates::BuildRowTile("Right", row, false));
    group->SetPreviews({left, right});
}
