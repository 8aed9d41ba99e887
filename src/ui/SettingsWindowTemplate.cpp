/*
 * Builds the settings tab as a vertical scroll of cards, each a list of rows with a translated
 * label and a button bound to a SettingsWindow method. Build keeps a running top offset:
 * AddSection places a card there and returns its height, and Build adds that and a gap before the
 * next one. While the cards are built, callbacks collect the switches and the group label in a
 * Parts value, which goes to the window once everything exists. The final offset becomes the
 * scroll content's height.
 */
#include "src/ui/SettingsWindowTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "src/ui/MenuIcons.h"
#include "src/ui/SettingsWindow.h"
#include "src/ui/Switcher.h"
#include "src/ui/TouchArea.h"
#include "src/ui/WindowParts.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/UiBuild.h"
#include "src/ui/localisation/TranslatedLabel.h"

#include <functional>
#include <string>
#include <vector>

namespace {
// Lengths are in layout units, on a layout 1080 wide as AddSection assumes.
constexpr float SideMargin = 20.0f;
constexpr float RowHeight = 150.0f;
constexpr float SectionGap = 40.0f;
constexpr float TopGap = 20.0f;
constexpr float LabelInset = 48.0f;
constexpr float TrackWidth = 150.0f;
constexpr float TrackHeight = 84.0f;
constexpr float KnobSide = 68.0f;

using Handler = void (SettingsWindow::*)();

// A row that names no kind is a Link and gets a chevron. Switch and Group rows get their
// right-hand part from the wire callback of AddSection. The key serves both as the row object's
// name and as the label's translation key.
struct SettingsRow {
    const char* key;
    Handler handler;
    enum class Kind { Switch, Link, Group } kind = Kind::Link;
};

// Puts the touch area and the button on the row itself, so the tap target is the full row and not
// only the switch or chevron in it.
Button* RowButton(RectTransform& row, SettingsWindow& window, Handler handler)
{
    TouchArea* hit = row.GetGameObject().AddComponent<TouchArea>();
    Button* button = row.GetGameObject().AddComponent<Button>();
    button->SetTargetGraphic(hit);
    // The subscription holds a handle, not the raw pointer, so a click after the window is gone
    // does nothing.
    Handle<SettingsWindow> self = &window;
    button->onClick.Subscribe([self, handler] {
        if (SettingsWindow* w = self.Get()) (w->*handler)();
    });
    return button;
}

Switcher* AddSwitch(RectTransform& row)
{
    // Anchor and pivot are both the middle of the right edge, so the track ends LabelInset short
    // of the row's edge whatever the row's width.
    RectTransform* track = UiBuild::Placed("Switch", row, {.anchor = {1.0f, 0.5f}, .pivot = {1.0f, 0.5f},
                                                           .position = {-LabelInset, 0.0f}, .size = {TrackWidth, TrackHeight}});
    Image* background = UiBuild::AddPill(*track, Theme::SwitchOff, TrackHeight);
    RectTransform* knob = UiBuild::Placed("Knob", *track, {.size = {KnobSide, KnobSide}});
    UiBuild::AddCircle(*knob, Theme::Surface);
    Switcher* switcher = track->GetGameObject().AddComponent<Switcher>();
    // switchDelta is (150 - 68) / 2 - 8 = 33. With the knob centred 33 from the track's middle,
    // its edge lies at 33 + 34 = 67 of the half width 75, leaving 8 units. That equals the gap
    // above and below, (84 - 68) / 2, so a change to the track or knob size has to keep the two in
    // step.
    switcher->SetParts({.pointer = knob,
                        .background = background,
                        .switchDelta = (TrackWidth - KnobSide) / 2.0f - 8.0f,
                        .onColor = Theme::Accent,
                        .offColor = Theme::SwitchOff});
    return switcher;
}

// One card of rows; answers the card's height.
float AddSection(RectTransform& content, float top, SettingsWindow& window, const std::vector<SettingsRow>& rows,
                 const std::function<void(std::size_t, RectTransform&)>& wire)
{
    // The height follows from the row count alone: five rows give 750. The gap between cards is
    // the caller's to add.
    const float height = RowHeight * static_cast<float>(rows.size());
    // The card hangs from the top centre of the content, so top counts downwards and is negated.
    // Its width is 1080 - 2 * (20 + 20) = 1000.
    RectTransform* card = UiBuild::Placed("Section", content,
                                          {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f}, .position = {0.0f, -top},
                                           .size = {1080.0f - 2.0f * (SideMargin + 20.0f), height}});
    UiBuild::AddRounded(*card, Theme::Surface, Corner::Card);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The row is stretched along the card's top edge: a size delta of 0 in x keeps the card's
        // full width, and the y value is the height itself. Row 2 therefore starts 300 below the
        // card's top.
        RectTransform* row = UiBuild::Between(rows[i].key, *card, {0.0f, 1.0f}, {1.0f, 1.0f});
        row->SetPivot({0.5f, 1.0f});
        row->SetSizeDelta({0.0f, RowHeight});
        row->SetAnchoredPosition({0.0f, -RowHeight * static_cast<float>(i)});
        RowButton(*row, window, rows[i].handler);
        // The right inset leaves room for a switch with a margin on both sides, 150 + 2 * 48 =
        // 246, so a label is 1000 - 48 - 246 = 706 wide. Link rows use the same inset, which keeps
        // the label widths equal.
        RectTransform* label =
            UiBuild::Stretched("Label", *row, {.left = LabelInset, .right = TrackWidth + 2.0f * LabelInset});
        TranslatedLabel::Add(*label, rows[i].key, {.alignment = TextAnchor::MiddleLeft});
        if (rows[i].kind == SettingsRow::Kind::Link) {
            RectTransform* chevron = UiBuild::Placed("Chevron", *row, {.anchor = {1.0f, 0.5f}, .pivot = {1.0f, 0.5f},
                                                                        .position = {-LabelInset, 0.0f}, .size = {44.0f, 44.0f}});
            UiBuild::AddIcon(*chevron, MenuIcons::IconSprite(MenuIcons::Icon::Chevron, Theme::QuietInk));
        }
        // Separates neighbouring rows only, so the card's last row has no line at its bottom edge.
        if (i + 1 < rows.size()) {
            RectTransform* line = UiBuild::Between("Hairline", *row, {0.0f, 0.0f}, {1.0f, 0.0f});
            line->SetPivot({0.5f, 0.0f});
            line->SetOffsetMin({LabelInset, 0.0f});
            line->SetOffsetMax({-LabelInset, 2.0f});
            UiBuild::AddImage(*line, nullptr, Theme::Hairline);
        }
        // Called before AddSection returns, once per row, with the row's position in the list;
        // callbacks may therefore capture the caller's locals by reference.
        wire(i, *row);
    }
    return height;
}
}  // namespace

void SettingsWindowTemplate::Register() { Templates::Register(Name, Build); }

void SettingsWindowTemplate::Build(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    // Anchors at the parent's corners with zero size delta and position make the window fill its
    // parent.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({});
    rect.SetAnchoredPosition({});
    root.AddComponent<TouchArea>();
    // Clips the scrolling cards to the window's rectangle.
    root.AddComponent<RectMask2D>();
    SettingsWindow* window = root.AddComponent<SettingsWindow>();
    window->SetOpenStyle(BaseWindow::WindowOpenStyle::FromRight);

    RectTransform* content = UiBuild::Between("Content", rect, {0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    // A provisional height; the real one is known only after the sections have been added and is
    // set at the end of Build.
    content->SetSizeDelta({0.0f, 100.0f});
    ScrollRect* scroll = root.AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);

    using Kind = SettingsRow::Kind;
    SettingsWindow::Parts parts;
    // After the visible sections top runs 20, 810, 1150, 1790 and 2280: each step is the row count
    // times 150 plus the gap of 40.
    float top = TopGap;
    top += AddSection(*content, top, *window,
                      {{"settings_vibro_right", &SettingsWindow::VibroRightButtonClick, Kind::Switch},
                       {"settings_vibro_wrong", &SettingsWindow::VibroWrongButtonClick, Kind::Switch},
                       {"settings_sounds", &SettingsWindow::SoundButtonClick, Kind::Switch},
                       {"settings_highlight", &SettingsWindow::HighlightCellsClick, Kind::Switch},
                       {"settings_loupe", &SettingsWindow::LoupeClick, Kind::Switch}},
                      [&parts](std::size_t i, RectTransform& row) {
                          Switcher* switcher = AddSwitch(row);
                          // The cases follow the order of the rows listed above. Moving a row
                          // without its case would tie a switch to another row's setting, and a
                          // sixth row would fall into default and replace the loupe's switch.
                          switch (i) {
                          case 0: parts.vibroRightSwitcher = switcher; parts.vibroRightPart = &row.GetGameObject(); break;
                          case 1: parts.vibroWrongSwitcher = switcher; parts.vibroWrongPart = &row.GetGameObject(); break;
                          case 2: parts.soundsSwitcher = switcher; break;
                          case 3: parts.highlightCellsSwitcher = switcher; break;
                          default: parts.loupeSwitcher = switcher; break;
                          }
                      }) +
           SectionGap;
    // For sections of links, which AddSection completes by itself.
    auto nothing = [](std::size_t, RectTransform&) {};
    top += AddSection(*content, top, *window,
                      {{"settings_tutorial", &SettingsWindow::TutorialButtonClick},
                       {"settings_tutorial_3d", &SettingsWindow::Tutorial3DButtonClick}},
                      nothing) +
           SectionGap;
    top += AddSection(*content, top, *window,
                      {{"settings_rate_us", &SettingsWindow::RateUsButtonClick},
                       {"settings_share_app", &SettingsWindow::ShareAppButtonClick},
                       {"settings_help", &SettingsWindow::HelpButtonClick},
                       {"settings_support", &SettingsWindow::SupportButtonClick}},
                      nothing) +
           SectionGap;
    top += AddSection(*content, top, *window,
                      {{"settings_terms", &SettingsWindow::TermsButtonClick},
                       {"settings_privacy", &SettingsWindow::PrivacyButtonClick},
                       {"settings_more_apps", &SettingsWindow::MoreAppsButtonClick}},
                      nothing) +
           SectionGap;
    // The advertising plug-in's test group means nothing to a player: its row
    // is built, so the window keeps its label, but stays hidden and takes no room.
    AddSection(*content, top, *window, {{"settings_test_group", &SettingsWindow::ChangeGroupButtonClick, Kind::Group}},
               [&parts](std::size_t, RectTransform& row) {
                   RectTransform* value = UiBuild::Stretched("Group", row, {.left = LabelInset, .right = LabelInset});
                   parts.groupText =
                       UiBuild::AddLabel(*value, "", {.fontSize = Theme::FootnoteSize, .color = Theme::SoftInk,
                                                      .alignment = TextAnchor::MiddleRight});
                   // The row's parent is the card, so this hides the whole section and not just
                   // the row. The height AddSection returns is dropped for the same reason.
                   row.GetParent()->GetGameObject().SetActive(false);
               });
    // Ends the scroll range after the last visible card and its gap, at 2280.
    content->SetSizeDelta({0.0f, top});
    // Added to the window's rectangle rather than to the content, so the message strip does not
    // scroll away with the cards.
    parts.popup = WindowParts::AddMessageStrip(rect);
    window->SetParts(parts);
}
