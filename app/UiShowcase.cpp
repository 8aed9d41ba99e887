#include "app/UiShowcase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/core/PrefabLoader.h"
#include "src/services/ActionSheetResult.h"
#include "src/services/ActionSheetWrapper.h"
#include "src/services/DialogToolWrapper.h"
#include "src/ui/MenuLook.h"
#include "src/ui/WindowManager.h"

#include <array>
#include <string>

namespace {
// Canvas units of the 1080 x 1920 reference canvas.
constexpr float MarginUnits = 48.0f;
constexpr float BarHeightUnits = 168.0f;
constexpr float GapUnits = 40.0f;
constexpr float CardHeightUnits = 372.0f;
constexpr float CardPaddingUnits = 56.0f;
constexpr float RowHeightUnits = 140.0f;   // the ninth row shows half: the list reads as scrolling
constexpr float RowInsetUnits = 32.0f;
constexpr float IconSideUnits = 92.0f;
constexpr float IconRadiusUnits = 22.0f;
constexpr float LabelLeftUnits = RowInsetUnits * 2.0f + IconSideUnits;
constexpr float TrackWidthUnits = 132.0f;
constexpr float TrackHeightUnits = 76.0f;
constexpr float KnobSideUnits = 62.0f;
constexpr float ChevronSideUnits = 44.0f;
constexpr float HairlineUnits = 2.0f;
constexpr float SlideSeconds = 0.25f;

constexpr Color OnAccent{1.0f, 1.0f, 1.0f, 0.86f};
constexpr Color Halo{1.0f, 1.0f, 1.0f, 0.16f};
constexpr Color TrackOff{0.86f, 0.87f, 0.90f, 1.0f};
constexpr Color KnobShadow{0.0f, 0.0f, 0.0f, 0.12f};

struct Row {
    const char* key;
    const char* glyph;   // drawn in white on the icon square
    Color icon;
    enum class Trail { SwitchOn, SwitchOff, Chevron } trail;
};

constexpr std::array<Row, ShowcaseWindow::RowCount> Rows{{
    {"settings_sounds", "\u266B", {1.00f, 0.27f, 0.42f, 1.0f}, Row::Trail::SwitchOn},
    {"settings_vibro_right", "\u2713", {0.20f, 0.74f, 0.42f, 1.0f}, Row::Trail::SwitchOn},
    {"settings_vibro_wrong", "\u2717", {0.96f, 0.33f, 0.26f, 1.0f}, Row::Trail::SwitchOff},
    {"settings_highlight", "\u2726", {1.00f, 0.67f, 0.10f, 1.0f}, Row::Trail::SwitchOn},
    {"settings_loupe", "\u25CE", {0.12f, 0.68f, 0.78f, 1.0f}, Row::Trail::SwitchOn},
    {"settings_tutorial", "?", {0.20f, 0.52f, 0.98f, 1.0f}, Row::Trail::Chevron},
    {"settings_tutorial_3d", "3D", {0.36f, 0.33f, 0.93f, 1.0f}, Row::Trail::Chevron},
    {"settings_rate_us", "\u2605", {1.00f, 0.58f, 0.00f, 1.0f}, Row::Trail::Chevron},
    {"settings_share_app", "\u2665", {0.69f, 0.35f, 0.88f, 1.0f}, Row::Trail::Chevron},
    {"settings_help", "i", {0.33f, 0.56f, 0.85f, 1.0f}, Row::Trail::Chevron},
    {"settings_support", "\u2709", {0.16f, 0.70f, 0.62f, 1.0f}, Row::Trail::Chevron},
    {"settings_privacy", "\u2602", {0.55f, 0.58f, 0.64f, 1.0f}, Row::Trail::Chevron},
}};

// A rounded image whose corners have the given radius: the shared sprite's
// border is scaled, so pills and small squares keep round corners.
Image* AddRoundedWithRadius(GameObject& object, Color color, float radiusUnits, bool raycast)
{
    Image* image = MenuLook::AddRounded(object, color, raycast);
    const float borderTexels = MenuLook::Rounded()->GetBorder().x;
    if (borderTexels > 0.0f && radiusUnits > 0.0f) image->SetPixelsPerUnitMultiplier(borderTexels / radiusUnits);
    return image;
}

// A flat button: a rounded face that tints when pressed, with a centred label.
Button* AddButton(RectTransform& rect, const std::string& key, Color face, Color ink, int fontSize, float radiusUnits)
{
    Image* image = AddRoundedWithRadius(rect.GetGameObject(), face, radiusUnits, true);
    Button* button = rect.GetGameObject().AddComponent<Button>();
    button->SetTargetGraphic(image);
    RectTransform* label = MenuLook::Stretched("Label", rect, {24.0f, 0.0f}, {24.0f, 0.0f});
    MenuLook::AddLabel(label->GetGameObject(), key, fontSize, ink, TextAnchor::MiddleCenter, true);
    return button;
}

void BuildTitleBar(ShowcaseWindow& window, RectTransform& root)
{
    RectTransform* bar = MenuLook::Between("TitleBar", root, {0.0f, 1.0f}, {1.0f, 1.0f});
    bar->SetPivot({0.5f, 1.0f});
    bar->SetSizeDelta({0.0f, BarHeightUnits});
    bar->GetGameObject().AddComponent<Image>()->SetColor(MenuLook::Surface);
    RectTransform* title = MenuLook::Stretched("Title", *bar);
    MenuLook::AddLabel(title->GetGameObject(), "tab_settings", 56, MenuLook::Ink, TextAnchor::MiddleCenter, true);

    // The back arrow closes the window through the stack, as the back key does.
    RectTransform* back = MenuLook::Placed("Back", *bar, {0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {128.0f, 128.0f});
    back->GetGameObject().AddComponent<Image>()->SetColor(MenuLook::Clear);
    RectTransform* arrow = MenuLook::Stretched("Arrow", *back, {0.0f, 8.0f}, {0.0f, 0.0f});
    MenuLook::AddLabel(arrow->GetGameObject(), "\u2039", 104, MenuLook::Accent, TextAnchor::MiddleCenter, false, false)
        ->SetVerticalOverflow(VerticalWrapMode::Overflow);   // the glyph's line is taller than the bar
    const Handle<ShowcaseWindow> owner(&window);
    back->GetGameObject().AddComponent<Button>()->onClick.Subscribe([owner] {
        WindowManager* windows = WindowManager::Instance();
        if (ShowcaseWindow* shown = owner.Get(); shown && windows) windows->CloseMe(shown);
    });

    RectTransform* hairline = MenuLook::Between("Hairline", *bar, {0.0f, 0.0f}, {1.0f, 0.0f});
    hairline->SetPivot({0.5f, 0.0f});
    hairline->SetSizeDelta({0.0f, HairlineUnits});
    hairline->GetGameObject().AddComponent<Image>()->SetColor(MenuLook::Hairline);
}

void BuildCard(RectTransform& root)
{
    RectTransform* card = MenuLook::Between("Card", root, {0.0f, 1.0f}, {1.0f, 1.0f});
    card->SetPivot({0.5f, 1.0f});
    card->SetSizeDelta({-2.0f * MarginUnits, CardHeightUnits});
    card->SetAnchoredPosition({0.0f, -(BarHeightUnits + GapUnits)});
    MenuLook::AddRounded(card->GetGameObject(), MenuLook::Accent);

    RectTransform* halo = MenuLook::Placed("Halo", *card, {1.0f, 0.5f}, {1.0f, 0.5f}, {-CardPaddingUnits, 0.0f}, {224.0f, 224.0f});
    MenuLook::AddCircle(halo->GetGameObject(), Halo);
    RectTransform* heart = MenuLook::Placed("Heart", *halo, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -4.0f}, {116.0f, 116.0f});
    MenuLook::AddIcon(heart->GetGameObject(), MenuLook::Icon::MyWorks, Color::white);

    const float textRight = CardPaddingUnits + 224.0f + 32.0f;
    RectTransform* title = MenuLook::Between("Title", *card, {0.0f, 1.0f}, {1.0f, 1.0f});
    title->SetOffsetMin({CardPaddingUnits, -CardPaddingUnits - 84.0f});
    title->SetOffsetMax({-textRight, -CardPaddingUnits});
    MenuLook::AddLabel(title->GetGameObject(), "MyTessoly", 68, Color::white, TextAnchor::MiddleLeft, true);
    RectTransform* body = MenuLook::Between("Body", *card, {0.0f, 1.0f}, {1.0f, 1.0f});
    body->SetOffsetMin({CardPaddingUnits, -CardPaddingUnits - 96.0f - 104.0f});
    body->SetOffsetMax({-textRight, -CardPaddingUnits - 96.0f});
    Text* bodyText = MenuLook::AddLabel(body->GetGameObject(), "applike", 42, OnAccent, TextAnchor::UpperLeft);
    bodyText->SetLineSpacing(1.1f);

    RectTransform* rate = MenuLook::Placed("RateButton", *card, {0.0f, 0.0f}, {0.0f, 0.0f},
                                           {CardPaddingUnits, CardPaddingUnits - 8.0f}, {420.0f, 104.0f});
    AddButton(*rate, "settings_rate_us", Color::white, MenuLook::Accent, 40, 52.0f);
}

// A switch: the grey track is the toggle's face, the accent fill is its mark
// (shown while on), and the knob follows the value.
void AddSwitch(RectTransform& row, bool on)
{
    RectTransform* track = MenuLook::Placed("Switch", row, {1.0f, 0.5f}, {1.0f, 0.5f}, {-RowInsetUnits, 0.0f},
                                            {TrackWidthUnits, TrackHeightUnits});
    Image* face = AddRoundedWithRadius(track->GetGameObject(), TrackOff, TrackHeightUnits / 2.0f, true);
    Toggle* toggle = track->GetGameObject().AddComponent<Toggle>();
    toggle->SetTargetGraphic(face);
    RectTransform* fill = MenuLook::Stretched("On", *track);
    Image* mark = AddRoundedWithRadius(fill->GetGameObject(), MenuLook::Accent, TrackHeightUnits / 2.0f, false);

    const float inset = (TrackHeightUnits - KnobSideUnits) / 2.0f;
    auto knobX = [inset](bool isOn) {
        return isOn ? TrackWidthUnits - inset - KnobSideUnits / 2.0f : inset + KnobSideUnits / 2.0f;
    };
    RectTransform* knob = MenuLook::Placed("Knob", *track, {0.0f, 0.5f}, {0.5f, 0.5f}, {knobX(on), 0.0f},
                                           {KnobSideUnits, KnobSideUnits});
    RectTransform* shadow = MenuLook::Placed("Shadow", *knob, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -3.0f},
                                             {KnobSideUnits + 4.0f, KnobSideUnits + 4.0f});
    MenuLook::AddCircle(shadow->GetGameObject(), KnobShadow);
    MenuLook::AddCircle(MenuLook::Stretched("Disc", *knob)->GetGameObject(), Color::white);

    toggle->SetIsOnWithoutNotify(on);
    toggle->SetGraphic(mark);
    const Handle<RectTransform> knobHandle(knob);
    toggle->onValueChanged.Subscribe([knobHandle, knobX](bool isOn) {
        if (RectTransform* moved = knobHandle.Get()) moved->SetAnchoredPosition({knobX(isOn), 0.0f});
    });
}

void BuildRow(RectTransform& content, const Row& row, bool last)
{
    RectTransform* rect = RectTransform::Create(std::string("Row ") + row.key, &content);
    auto* size = rect->GetGameObject().AddComponent<LayoutElement>();
    size->SetMinHeight(RowHeightUnits);
    size->SetPreferredHeight(RowHeightUnits);
    Image* face = rect->GetGameObject().AddComponent<Image>();
    face->SetColor(MenuLook::Surface);
    rect->GetGameObject().AddComponent<Button>()->SetTargetGraphic(face);

    RectTransform* icon = MenuLook::Placed("Icon", *rect, {0.0f, 0.5f}, {0.0f, 0.5f}, {RowInsetUnits, 0.0f},
                                           {IconSideUnits, IconSideUnits});
    AddRoundedWithRadius(icon->GetGameObject(), row.icon, IconRadiusUnits, false);
    // Letters ("3D") take a smaller size than one symbol, whose UTF-8 starts above ASCII.
    const bool word = std::string(row.glyph).size() > 1 && static_cast<unsigned char>(row.glyph[0]) < 0x80;
    RectTransform* glyph = MenuLook::Stretched("Glyph", *icon);
    MenuLook::AddLabel(glyph->GetGameObject(), row.glyph, word ? 40 : 54, Color::white, TextAnchor::MiddleCenter, true,
                       false);

    const bool isSwitch = row.trail != Row::Trail::Chevron;
    RectTransform* label = MenuLook::Between("Label", *rect, {0.0f, 0.0f}, {1.0f, 1.0f});
    label->SetOffsetMin({LabelLeftUnits, 0.0f});
    label->SetOffsetMax({-(RowInsetUnits * 2.0f + (isSwitch ? TrackWidthUnits : ChevronSideUnits)), 0.0f});
    Text* text = MenuLook::AddLabel(label->GetGameObject(), row.key, 46, MenuLook::Ink, TextAnchor::MiddleLeft);
    // A longer translation shrinks rather than wrapping into the next row.
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(30);
    text->SetResizeTextMaxSize(46);

    if (isSwitch) {
        AddSwitch(*rect, row.trail == Row::Trail::SwitchOn);
    } else {
        RectTransform* chevron = MenuLook::Placed("Chevron", *rect, {1.0f, 0.5f}, {1.0f, 0.5f}, {-RowInsetUnits, 0.0f},
                                                  {ChevronSideUnits, ChevronSideUnits});
        MenuLook::AddIcon(chevron->GetGameObject(), MenuLook::Icon::Chevron, MenuLook::Quiet);
    }

    if (last) return;
    RectTransform* hairline = MenuLook::Between("Hairline", *rect, {0.0f, 0.0f}, {1.0f, 0.0f});
    hairline->SetPivot({0.5f, 0.0f});
    hairline->SetOffsetMin({LabelLeftUnits, 0.0f});
    hairline->SetOffsetMax({0.0f, HairlineUnits});
    hairline->GetGameObject().AddComponent<Image>()->SetColor(MenuLook::Hairline);
}

ScrollRect* BuildList(RectTransform& root)
{
    const float top = BarHeightUnits + GapUnits + CardHeightUnits + GapUnits;
    RectTransform* card = MenuLook::Stretched("List", root, {MarginUnits, MarginUnits}, {MarginUnits, top});
    MenuLook::AddRounded(card->GetGameObject(), MenuLook::Surface, true);

    // The visible part keeps clear of the rounded corners: the mask clips to a
    // rectangle, and a row scrolled into a corner would square it off.
    const float radius = MenuLook::Rounded()->GetBorder().y;
    RectTransform* viewport = MenuLook::Stretched("Viewport", *card, {0.0f, radius}, {0.0f, radius});
    viewport->GetGameObject().AddComponent<Image>()->SetColor(MenuLook::Surface);
    viewport->GetGameObject().AddComponent<Mask>();

    RectTransform* content = MenuLook::Between("Content", *viewport, {0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    auto* column = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);
    content->GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (std::size_t i = 0; i < Rows.size(); ++i) BuildRow(*content, Rows[i], i + 1 == Rows.size());

    ScrollRect* list = card->GetGameObject().AddComponent<ScrollRect>();
    list->SetViewport(viewport);
    list->SetContent(content);
    list->SetHorizontal(false);
    list->SetVertical(true);
    list->SetMovementType(ScrollRect::MovementType::Elastic);
    return list;
}

std::string ResultName(ActionSheetResult result)
{
    switch (result) {
    case ActionSheetResult::New: return "new";
    case ActionSheetResult::Continue: return "continue";
    case ActionSheetResult::Share: return "share";
    case ActionSheetResult::Delete: return "delete";
    case ActionSheetResult::Cancel: return "cancel";
    }
    return "unknown";
}
}  // namespace

void ShowcaseWindow::Build(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({});
    root.AddComponent<Image>()->SetColor(MenuLook::Background);
    ShowcaseWindow* window = root.AddComponent<ShowcaseWindow>();
    window->SetOpenStyle(WindowOpenStyle::FromBottom);
    window->SetMoveTime(SlideSeconds);

    window->m_list = BuildList(rect);
    BuildCard(rect);
    BuildTitleBar(*window, rect);
}

void UiShowcase::Build()
{
    Templates::Register(WindowTemplate, ShowcaseWindow::Build);
    // Without the first scene's loader the window manager says why nothing opens.
    if (PrefabLoader* loader = PrefabLoader::instance.Get(); loader && !loader->Has(WindowTemplate))
        loader->windows.emplace_back(WindowTemplate);

    GameObject* canvasObject = GameObject::Create("Canvas");
    RectTransform& canvasRect = EnsureRectTransform(*canvasObject);
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>()->SetReferenceResolution({1080.0f, 1920.0f});
    // What shows behind the window while it slides in.
    MenuLook::Stretched("Backdrop", canvasRect)->GetGameObject().AddComponent<Image>()->SetColor(MenuLook::Ink);

    RectTransform* ui = MenuLook::Stretched("UI", canvasRect);
    WindowManager* windows = ui->GetGameObject().AddComponent<WindowManager>();
    windows->SetCanvas(canvas);
    windows->SetUiParent(ui);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvasObject->AddComponent<UiShowcase>()->m_windows = windows;
}

void UiShowcase::Start() { StartRoutine(ShowcaseCoroutine()); }

Routine UiShowcase::ShowcaseCoroutine()
{
    if (WindowManager* windows = m_windows.Get()) windows->OpenHelpWindow();
    co_await WaitSeconds(SheetDelaySeconds);
    ActionSheetWrapper::ShowSavedWorkActionSheet(
        [](ActionSheetResult result) { Log::Info("showcase: the action sheet answered " + ResultName(result)); });
    co_await WaitSeconds(DialogDelaySeconds);
    DialogToolWrapper::ShowDeleteDialog([](bool confirmed) {
        Log::Info(std::string("showcase: the delete question answered ") + (confirmed ? "delete" : "cancel"));
    });
}
