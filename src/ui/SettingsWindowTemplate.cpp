#include "src/ui/SettingsWindowTemplate.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "src/ui/MenuLook.h"
#include "src/ui/TouchArea.h"
#include "src/ui/SettingsWindow.h"
#include "src/ui/Switcher.h"

namespace {
constexpr float SideMargin = 20.0f;
constexpr float RowHeight = 150.0f;
constexpr float SectionGap = 40.0f;
constexpr float TopGap = 20.0f;
constexpr float LabelInset = 48.0f;
constexpr float TrackWidth = 150.0f;
constexpr float TrackHeight = 84.0f;
constexpr float KnobSide = 68.0f;
constexpr int LabelSize = 42;
const Color TrackOff{0.86f, 0.87f, 0.90f, 1.0f};

using Handler = void (SettingsWindow::*)();

struct SettingsRow {
    const char* key;
    Handler handler;
    enum class Kind { Switch, Link, Group } kind = Kind::Link;
};

Button* RowButton(RectTransform& row, SettingsWindow& window, Handler handler)
{
    TouchArea* hit = row.GetGameObject().AddComponent<TouchArea>();
    Button* button = row.GetGameObject().AddComponent<Button>();
    button->SetTargetGraphic(hit);
    Handle<SettingsWindow> self = &window;
    button->onClick.Subscribe([self, handler] {
        if (SettingsWindow* w = self.Get()) (w->*handler)();
    });
    return button;
}

Switcher* AddSwitch(RectTransform& row)
{
    RectTransform* track = MenuLook::Placed("Switch", row, {1.0f, 0.5f}, {1.0f, 0.5f}, {-LabelInset, 0.0f},
                                            {TrackWidth, TrackHeight});
    Image* background = MenuLook::AddRounded(track->GetGameObject(), TrackOff);
    background->SetPixelsPerUnitMultiplier(0.75f);
    RectTransform* knob = MenuLook::Placed("Knob", *track, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {KnobSide, KnobSide});
    MenuLook::AddCircle(knob->GetGameObject(), Color::white);
    Switcher* switcher = track->GetGameObject().AddComponent<Switcher>();
    switcher->m_pointer = knob;
    switcher->m_background = background;
    switcher->m_switchDelta = (TrackWidth - KnobSide) / 2.0f - 8.0f;
    switcher->m_onColor = MenuLook::Accent;
    switcher->m_offColor = TrackOff;
    return switcher;
}

// One card of rows; answers the card's height.
float AddSection(RectTransform& content, float top, SettingsWindow& window, const std::vector<SettingsRow>& rows,
                 const std::function<void(std::size_t, RectTransform&)>& wire)
{
    const float height = RowHeight * static_cast<float>(rows.size());
    RectTransform* card = MenuLook::Placed("Section", content, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -top},
                                           {1080.0f - 2.0f * (SideMargin + 20.0f), height});
    MenuLook::AddRounded(card->GetGameObject(), MenuLook::Surface);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        RectTransform* row = MenuLook::Placed(rows[i].key, *card, {0.5f, 1.0f}, {0.5f, 1.0f},
                                              {0.0f, -RowHeight * static_cast<float>(i)}, {0.0f, RowHeight});
        row->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        row->SetSizeDelta({0.0f, RowHeight});
        row->SetAnchoredPosition({0.0f, -RowHeight * static_cast<float>(i)});
        RowButton(*row, window, rows[i].handler);
        RectTransform* label = MenuLook::Stretched("Label", *row, {LabelInset, 0.0f}, {TrackWidth + 2.0f * LabelInset, 0.0f});
        MenuLook::AddLabel(label->GetGameObject(), rows[i].key, LabelSize, MenuLook::Ink, TextAnchor::MiddleLeft);
        if (rows[i].kind == SettingsRow::Kind::Link) {
            RectTransform* chevron = MenuLook::Placed("Chevron", *row, {1.0f, 0.5f}, {1.0f, 0.5f}, {-LabelInset, 0.0f},
                                                      {44.0f, 44.0f});
            MenuLook::AddIcon(chevron->GetGameObject(), MenuLook::Icon::Chevron, MenuLook::Quiet);
        }
        if (i + 1 < rows.size()) {
            RectTransform* line = MenuLook::Placed("Hairline", *row, {0.5f, 0.0f}, {0.5f, 0.0f}, {}, {0.0f, 2.0f});
            line->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
            line->SetOffsetMin({LabelInset, 0.0f});
            line->SetOffsetMax({-LabelInset, 2.0f});
            Image* hairline = line->GetGameObject().AddComponent<Image>();
            hairline->SetColor(MenuLook::Hairline);
            hairline->SetRaycastTarget(false);
        }
        wire(i, *row);
    }
    return height;
}
}  // namespace

void SettingsWindowTemplate::Register() { Templates::Register(Name, Build); }

void SettingsWindowTemplate::Build(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({});
    rect.SetAnchoredPosition({});
    root.AddComponent<TouchArea>();
    root.AddComponent<RectMask2D>();
    SettingsWindow* window = root.AddComponent<SettingsWindow>();
    window->SetOpenStyle(BaseWindow::WindowOpenStyle::FromRight);

    RectTransform* content = MenuLook::Placed("Content", rect, {0.5f, 1.0f}, {0.5f, 1.0f}, {}, {1080.0f, 100.0f});
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetSizeDelta({0.0f, 100.0f});
    ScrollRect* scroll = root.AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);

    using Kind = SettingsRow::Kind;
    float top = TopGap;
    top += AddSection(*content, top, *window,
                      {{"settings_vibro_right", &SettingsWindow::VibroRightButtonClick, Kind::Switch},
                       {"settings_vibro_wrong", &SettingsWindow::VibroWrongButtonClick, Kind::Switch},
                       {"settings_sounds", &SettingsWindow::SoundButtonClick, Kind::Switch},
                       {"settings_highlight", &SettingsWindow::HighlightCellsClick, Kind::Switch},
                       {"settings_loupe", &SettingsWindow::LoupeClick, Kind::Switch}},
                      [window](std::size_t i, RectTransform& row) {
                          Switcher* switcher = AddSwitch(row);
                          switch (i) {
                          case 0: window->m_vibroRightSwitcher = switcher; window->m_vibroRightPart = &row.GetGameObject(); break;
                          case 1: window->m_vibroWrongSwitcher = switcher; window->m_vibroWrongPart = &row.GetGameObject(); break;
                          case 2: window->m_soundsSwitcher = switcher; break;
                          case 3: window->m_highlightCellsSwitcher = switcher; break;
                          default: window->m_loupeSwitcher = switcher; break;
                          }
                      }) +
           SectionGap;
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
               [window](std::size_t, RectTransform& row) {
                   RectTransform* value = MenuLook::Stretched("Group", row, {LabelInset, 0.0f}, {LabelInset, 0.0f});
                   window->m_groupText =
                       MenuLook::AddLabel(value->GetGameObject(), "", 30, MenuLook::SoftInk, TextAnchor::MiddleRight);
                   row.GetParent()->GetGameObject().SetActive(false);
               });
    content->SetSizeDelta({0.0f, top});
}
