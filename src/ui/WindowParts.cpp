/*
 * Builds ready-wired interface pieces out of UiBuild calls: a helper lays out a rectangle under
 * the given parent, draws a face on it and hands both to Bind, which makes them a button.
 * AddTitleBar gets its back button from AddIconButton, so that press takes the same path. Messages
 * need two steps: AddMessageStrip builds and initialises a Popup, and ShowMessage later gives that
 * popup its translated text. Nothing is remembered here between calls, so the caller keeps the
 * pointers it needs.
 */
#include "src/ui/WindowParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/ui/kit/Popup.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/localisation/LocalizationManager.h"
#include "src/ui/localisation/TranslatedLabel.h"

namespace {
constexpr float BarInsetUnits = 32.0f;
constexpr float StripWidthUnits = 920.0f;
constexpr float StripHeightUnits = 140.0f;
constexpr float StripRestUnits = 56.0f;
}  // namespace

Button* WindowParts::Bind(RectTransform& rect, Graphic& face, std::function<void()> onClick)
{
    Button* button = rect.GetGameObject().AddComponent<Button>();
    button->SetTargetGraphic(&face);
    // Presses arrive through this graphic, so it must take part in pointer hits even when the
    // caller made it without raycasts.
    face.SetRaycastTarget(true);
    button->onClick.Subscribe(std::move(onClick));
    return button;
}

WindowParts::IconButton WindowParts::AddIconButton(const std::string& name, RectTransform& parent,
                                                   const Placement& placement, MenuIcons::Icon icon, Color face,
                                                   Color ink, std::function<void()> onClick)
{
    IconButton made;
    made.rect = UiBuild::Placed(name, parent, placement);
    made.face = UiBuild::AddCircle(*made.rect, face, {.raycast = true});
    // Half the shorter side keeps the icon inside the disc when the placement is not square: a 112
    // x 112 button gets a 56 x 56 icon.
    const float side = std::min(placement.size.x, placement.size.y) * 0.5f;
    made.icon = UiBuild::AddIcon(*UiBuild::Placed("Icon", *made.rect, {.size = {side, side}}),
                                 MenuIcons::IconSprite(icon, Color::white), ink);
    made.button = Bind(*made.rect, *made.face, std::move(onClick));
    return made;
}

Button* WindowParts::AddPillButton(const std::string& name, RectTransform& parent, const Placement& placement,
                                   const std::string& key, std::function<void()> onClick)
{
    RectTransform* rect = UiBuild::Placed(name, parent, placement);
    // The pill is shaped from placement.size.y, so the placement must carry a real height, not a
    // stretch offset.
    Image* face = UiBuild::AddPill(*rect, Theme::Accent, placement.size.y, {.raycast = true});
    TranslatedLabel::Add(*UiBuild::Stretched("Text", *rect), key,
                         {.fontSize = Theme::HeadingSize, .color = Theme::OnAccent, .fontStyle = FontStyle::Bold});
    return Bind(*rect, *face, std::move(onClick));
}

Text* WindowParts::AddTitleBar(RectTransform& window, const std::string& titleKey, std::function<void()> onBack)
{
    RectTransform* bar = UiBuild::Placed("TopBar", window, {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f},
                                                            .size = {0.0f, BarUnits}});
    // Placed pins the bar to the top centre; spreading the anchors over the window's width turns
    // the size's x into a difference from that width. Zero therefore means exactly as wide as the
    // window, while y is still the bar's height.
    bar->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    bar->SetSizeDelta({0.0f, BarUnits});
    UiBuild::AddImage(*bar, nullptr, Theme::Surface);
    AddIconButton("BackButton", *bar,
                  {.anchor = {0.0f, 0.5f}, .pivot = {0.0f, 0.5f}, .position = {BarInsetUnits, 0.0f},
                   .size = {BarButtonUnits, BarButtonUnits}},
                  MenuIcons::Icon::Back, Theme::QuietFill, Theme::Ink, std::move(onBack));
    // The inset is 112 + 2 x 32 = 176 units on the right as well as the left, so the title clears
    // the button and still sits in the middle of the bar.
    RectTransform* titleRect = UiBuild::Stretched("Title", *bar, {.left = BarButtonUnits + 2.0f * BarInsetUnits,
                                                                  .right = BarButtonUnits + 2.0f * BarInsetUnits});
    return TranslatedLabel::Add(*titleRect, titleKey,
                                {.fontSize = Theme::TitleSize, .color = Theme::Ink, .fontStyle = FontStyle::Bold});
}

Popup* WindowParts::AddMessageStrip(RectTransform& window)
{
    RectTransform* holder = UiBuild::Stretched("Popup", window);
    Popup* popup = holder->GetGameObject().AddComponent<Popup>();
    RectTransform* strip = UiBuild::Placed("Strip", *holder, {.anchor = {0.5f, 0.0f}, .pivot = {0.5f, 0.0f},
                                                              .size = {StripWidthUnits, StripHeightUnits}});
    UiBuild::AddRounded(*strip, Theme::Badge, Corner::Card);
    Text* message = UiBuild::AddLabel(*UiBuild::Stretched("Message", *strip, Insets::All(24.0f)), "",
                                      {.fontSize = Theme::BodySize, .color = Theme::OnAccent});
    // The panel, label and positions are assigned ahead of Init, so that call already finds them
    // in place.
    popup->m_messagePanel = strip;
    popup->m_message = message;
    popup->m_messageOpenedPos = {0.0f, StripRestUnits};
    // The pivot is the strip's bottom edge: at -140 - 56 = -196 its top edge lies at -56, wholly
    // below the window. Opened, the bottom edge rests 56 units above the window's edge.
    popup->m_messageClosedPos = {0.0f, -StripHeightUnits - StripRestUnits};
    popup->Init();
    return popup;
}

void WindowParts::ShowMessage(Popup* strip, const std::string& key)
{
    if (!strip) return;
    // Activated before Show, so the message starts on an active object.
    strip->GetGameObject().SetActive(true);
    strip->Show(LocalizationManager::Instance().GetString(key), MessageSeconds);
}
