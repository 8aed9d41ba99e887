/*
 * Builds the share window's object tree in code and hands the finished pieces to its ShareWindow
 * component. Register files Build under the template name; Build then fills the given root from
 * the top down: background, title bar, card with picture and filter, a row of four export buttons,
 * OK button and message strip. The component is added early because the button callbacks bind to
 * it, while its parts are collected along the way and passed over in one SetParts call at the end.
 * Vertical places are chained from constants, so moving the card moves the export row too.
 */
#include "src/ui/ShareWindowTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/ui/MenuIcons.h"
#include "src/ui/ShareWindow.h"
#include "src/ui/TouchArea.h"
#include "src/ui/WindowParts.h"
#include "src/ui/kit/ButtonEffectComponent.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/UiBuild.h"
#include "src/ui/localisation/TranslatedLabel.h"

#include <vector>

namespace {
constexpr float CardUnits = 940.0f;
// 80 units less than the card, which leaves a 40-unit border on each side of a centred picture.
constexpr float PictureUnits = 860.0f;
constexpr float CardTopUnits = WindowParts::BarUnits + 72.0f;
// Measured from the window's top edge: 940 of card and 80 of gap put the row 1020 units below the
// card's top.
constexpr float ActionsTopUnits = CardTopUnits + CardUnits + 80.0f;
constexpr float ActionUnits = 150.0f;
// Distance between the centres of neighbouring columns; with discs 150 wide, 90 units stay free
// between them.
constexpr float ActionPitchUnits = 240.0f;
constexpr float ActionLabelUnits = 64.0f;
constexpr float OkWidthUnits = 640.0f;
constexpr float OkBottomUnits = 120.0f;

// One export button as data; the member pointer lets AddAction wire any ShareWindow handler in the
// same way.
struct Action {
    const char* name;
    MenuIcons::Icon icon;
    const char* key;   // a key the document lacks shows as written
    Color face;
    void (ShareWindow::*handler)();
};

// What AddAction made, for callers that must pass the pieces on; Build keeps it just for Facebook
// and Instagram.
struct ActionBuild {
    Button* button = nullptr;
    ButtonEffectComponent* effect = nullptr;
    std::vector<Graphic*> images;
};

ActionBuild AddAction(RectTransform& window, ShareWindow& share, const Action& action, int column)
{
    // Centres four columns on the window: columns 0 to 3 give x = -360, -120, 120 and 360. Another
    // number of buttons needs another middle than 1.5.
    const float x = (static_cast<float>(column) - 1.5f) * ActionPitchUnits;
    // The cell is exactly as tall as disc plus label (150 + 64 = 214), so the disc at its top and
    // the label at its bottom meet without overlapping.
    RectTransform* cell = UiBuild::Placed(action.name, window, {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f},
                                                                .position = {x, -ActionsTopUnits},
                                                                .size = {ActionPitchUnits, ActionUnits + ActionLabelUnits}});
    const WindowParts::IconButton disc =
        WindowParts::AddIconButton("Button", *cell, {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f}, .size = {ActionUnits, ActionUnits}},
                                   action.icon, action.face, Theme::OnAccent, WindowParts::Calls(share, action.handler));
    RectTransform* labelRect = UiBuild::Placed("Label", *cell, {.anchor = {0.5f, 0.0f}, .pivot = {0.5f, 0.0f},
                                                                .size = {ActionPitchUnits, ActionLabelUnits}});
    Text* label = TranslatedLabel::Add(*labelRect, action.key, {.fontSize = Theme::CalloutSize, .color = Theme::SoftInk});

    ActionBuild made;
    made.button = disc.button;
    made.effect = disc.rect->GetGameObject().AddComponent<ButtonEffectComponent>();
    // The default colour repeats the face the disc was built with, so leaving the active state
    // restores it. The active one is 15% darker with full alpha: a red of 0.80 becomes 0.68.
    made.effect->m_elements.push_back({.element = disc.face, .buttonEffectType = ButtonEffectType::Color,
                                       .defaultColor = action.face, .activeColor = {action.face.r * 0.85f, action.face.g * 0.85f, action.face.b * 0.85f, 1.0f},
                                       .defaultSprite = nullptr, .activeSprite = nullptr});
    // All three graphics of the button, so that whoever holds the list can treat disc, icon and
    // label as one.
    made.images = {disc.face, disc.icon, label};
    return made;
}
}  // namespace

void ShareWindowTemplate::Register() { Templates::Register(Name, Build); }

void ShareWindowTemplate::Build(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    // Anchors on the parent's corners with no size delta and no offset make the window fill its
    // parent at any size.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({});
    rect.SetAnchoredPosition({});
    UiBuild::AddImage(rect, nullptr, Theme::Background, {.raycast = true});   // nothing beneath takes touches
    // Has to exist before the title bar and buttons, whose callbacks are bound to it.
    ShareWindow* window = root.AddComponent<ShareWindow>();

    ShareWindow::Parts parts;
    parts.title = WindowParts::AddTitleBar(rect, "share_picture", WindowParts::Calls(*window, &ShareWindow::CloseButtonClick));

    RectTransform* card = UiBuild::Placed("Card", rect, {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f},
                                                         .position = {0.0f, -CardTopUnits}, .size = {CardUnits, CardUnits}});
    UiBuild::AddRounded(*card, Theme::Surface, Corner::Card);
    RectTransform* picture = UiBuild::Placed("Image", *card, {.size = {PictureUnits, PictureUnits}});
    parts.image = picture->GetGameObject().AddComponent<RawImage>();
    parts.image->SetRaycastTarget(false);
    // Same size and parent as the picture, so the filter covers it exactly. It starts disabled,
    // and the card shows the bare picture until the filter is enabled.
    RectTransform* filter = UiBuild::Placed("FilterImage", *card, {.size = {PictureUnits, PictureUnits}});
    parts.filterImage = filter->GetGameObject().AddComponent<RawImage>();
    parts.filterImage->SetRaycastTarget(false);
    parts.filterImage->SetEnabled(false);

    // The index into this table and the column passed below go together; the third and fourth
    // entries must stay Facebook and Instagram, as their results fill the matching parts.
    const Action actions[] = {
        {"SaveButton", MenuIcons::Icon::Save, "share_save", Theme::Accent, &ShareWindow::SaveButtonClick},
        {"ShareButton", MenuIcons::Icon::Share, "share_share", Theme::Accent, &ShareWindow::ShareButtonClick},
        {"FacebookButton", MenuIcons::Icon::Facebook, "Facebook", Color{0.26f, 0.40f, 0.70f, 1.0f},
         &ShareWindow::FacebookButtonClick},
        {"InstagramButton", MenuIcons::Icon::Instagram, "Instagram", Color{0.80f, 0.22f, 0.50f, 1.0f},
         &ShareWindow::InstagramButtonClick},
    };
    AddAction(rect, *window, actions[0], 0);
    AddAction(rect, *window, actions[1], 1);
    const ActionBuild facebook = AddAction(rect, *window, actions[2], 2);
    const ActionBuild instagram = AddAction(rect, *window, actions[3], 3);
    parts.facebookButton = facebook.button;
    parts.facebookButtonEventTrigger = facebook.effect;
    parts.facebookButtonImages = facebook.images;
    parts.instButton = instagram.button;
    parts.instButtonEventTrigger = instagram.effect;
    parts.instButtonImages = instagram.images;

    // Anchored to the bottom edge, unlike the card and export row, so the gap between them varies
    // with the window's height.
    Button* ok = WindowParts::AddPillButton("OkButton", rect,
                                            {.anchor = {0.5f, 0.0f}, .pivot = {0.5f, 0.0f}, .position = {0.0f, OkBottomUnits},
                                             .size = {OkWidthUnits, WindowParts::PillHeightUnits}},
                                            "ok", WindowParts::Calls(*window, &ShareWindow::ReturnToMenu));
    parts.okButton = &ok->GetGameObject();

    // The replay button of the share screen plays nothing; it stays hidden.
    RectTransform* play = UiBuild::Placed("PlayButton", rect, {.size = {1.0f, 1.0f}});
    play->GetGameObject().SetActive(false);
    parts.playButton = &play->GetGameObject();

    parts.popup = WindowParts::AddMessageStrip(rect);
    // Comes last because the window gets the parts in this single call; a field filled afterwards
    // would not reach it.
    window->SetParts(parts);
}
