/*
 * Builds a scene that puts the UI kit on show: a settings-like window, an action sheet and a
 * delete question. UiShowcase::Build registers the window's builder as a template and makes the
 * canvas, the window manager and the component whose Start runs the timed sequence.
 * ShowcaseWindow::Build assembles the window from a list, a card and a title bar, placed by the
 * constants below. The list's rows come from one table. Answers to the sheet and the question are
 * only logged, and a switch does no more than move its own knob.
 */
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
#include "src/ui/MenuIcons.h"
#include "src/ui/WindowManager.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/UiBuild.h"
#include "src/ui/localisation/TranslatedLabel.h"

#include <array>
#include <string>

namespace {
// Canvas units of the 1080 x 1920 reference canvas.
constexpr float MarginUnits = 48.0f;
// The bar, gap and card heights place both the card and the list under it, so a change to one of
// them moves what lies below.
constexpr float BarHeightUnits = 168.0f;
constexpr float GapUnits = 40.0f;
constexpr float CardHeightUnits = 372.0f;
constexpr float CardPaddingUnits = 56.0f;
constexpr float RowHeightUnits = 140.0f;   // the ninth row shows half: the list reads as scrolling
constexpr float RowInsetUnits = 32.0f;
constexpr float IconSideUnits = 92.0f;
// The inset, the icon and the inset again: 32 + 92 + 32 = 156. Labels and the lines between rows
// both start here.
constexpr float LabelLeftUnits = RowInsetUnits * 2.0f + IconSideUnits;
constexpr float TrackWidthUnits = 132.0f;
constexpr float TrackHeightUnits = 76.0f;
// Must stay smaller than the track's height: half the difference is the knob's margin, (76 - 62) /
// 2 = 7.
constexpr float KnobSideUnits = 62.0f;
constexpr float ChevronSideUnits = 44.0f;
constexpr float HairlineUnits = 2.0f;
constexpr float SlideSeconds = 0.25f;
// The back arrow is a glyph of the font, drawn larger than any text.
constexpr int BackGlyphSize = 104;

// The card's second line and the halo behind its heart, on the accent.
constexpr Color OnAccentSoft{1.0f, 1.0f, 1.0f, 0.86f};
constexpr Color Halo{1.0f, 1.0f, 1.0f, 0.16f};

// One line of the list. The key is both the label's translation key and part of the row object's
// name.
struct Row {
    const char* key;
    const char* glyph;   // drawn in white on the icon square
    Color icon;
    // What stands at the row's right end. The two switch values give only the state a switch
    // starts in.
    enum class Trail { SwitchOn, SwitchOff, Chevron } trail;
};

// The array's length is set by the window's RowCount. With too few entries the rest would be
// zeroed rows with a null key, which BuildRow cannot append to a string; too many do not compile.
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

// A flat pill button heightUnits high: a face that tints when pressed, with a centred label.
Button* AddPillButton(RectTransform& rect, float heightUnits, const std::string& key, Color face, Color ink)
{
    // The pill takes the raycasts and is also the button's target graphic, so what is pressed is
    // what tints.
    Image* image = UiBuild::AddPill(rect, face, heightUnits, {.raycast = true});
    Button* button = rect.GetGameObject().AddComponent<Button>();
    button->SetTargetGraphic(image);
    RectTransform* label = UiBuild::Stretched("Label", rect, {.left = 24.0f, .right = 24.0f});
    TranslatedLabel::Add(*label, key, {.fontSize = Theme::CalloutSize, .color = ink, .fontStyle = FontStyle::Bold});
    return button;
}

// Needs the window component as well as its rect, because the back button has to name the window
// it closes.
void BuildTitleBar(ShowcaseWindow& window, RectTransform& root)
{
    // Both anchors lie on the top edge, so a width delta of 0 means the full width, and the top
    // pivot lets the bar's height hang down from that edge.
    RectTransform* bar = UiBuild::Between("TitleBar", root, {0.0f, 1.0f}, {1.0f, 1.0f});
    bar->SetPivot({0.5f, 1.0f});
    bar->SetSizeDelta({0.0f, BarHeightUnits});
    UiBuild::AddImage(*bar, nullptr, Theme::Surface, {.raycast = true});
    TranslatedLabel::Add(*UiBuild::Stretched("Title", *bar), "tab_settings",
                         {.fontSize = Theme::TitleSize, .color = Theme::Ink, .fontStyle = FontStyle::Bold});

    // The back arrow closes the window through the stack, as the back key does.
    RectTransform* back = UiBuild::Placed("Back", *bar, {.anchor = {0.0f, 0.5f}, .pivot = {0.0f, 0.5f},
                                                         .position = {16.0f, 0.0f}, .size = {128.0f, 128.0f}});
    // A clear image gives the button a press area of 128 by 128 units, larger than the thin glyph
    // in it.
    UiBuild::AddImage(*back, nullptr, Theme::Clear, {.raycast = true});
    // The inset at the bottom alone moves the middle of the arrow's rect up by 4 units.
    RectTransform* arrow = UiBuild::Stretched("Arrow", *back, {.bottom = 8.0f});
    UiBuild::AddLabel(*arrow, "\u2039", {.fontSize = BackGlyphSize, .color = Theme::Accent})
        ->SetVerticalOverflow(VerticalWrapMode::Overflow);   // the glyph's line is taller than the bar
    // The callback keeps a handle, not the window's pointer, and looks up both the window and its
    // manager at the press. If either is gone by then, the press does nothing.
    const Handle<ShowcaseWindow> owner(&window);
    back->GetGameObject().AddComponent<Button>()->onClick.Subscribe([owner] {
        WindowManager* windows = WindowManager::Instance();
        if (ShowcaseWindow* shown = owner.Get(); shown && windows) windows->CloseMe(shown);
    });

    RectTransform* hairline = UiBuild::Between("Hairline", *bar, {0.0f, 0.0f}, {1.0f, 0.0f});
    // With the pivot at the bottom the line grows upwards, so it stays inside the bar.
    hairline->SetPivot({0.5f, 0.0f});
    hairline->SetSizeDelta({0.0f, HairlineUnits});
    UiBuild::AddImage(*hairline, nullptr, Theme::Hairline, {.raycast = true});
}

void BuildCard(RectTransform& root)
{
    RectTransform* card = UiBuild::Between("Card", root, {0.0f, 1.0f}, {1.0f, 1.0f});
    card->SetPivot({0.5f, 1.0f});
    // The width is relative to the parent: -96 leaves 48 units free on each side, 984 of the 1080
    // reference units.
    card->SetSizeDelta({-2.0f * MarginUnits, CardHeightUnits});
    // Negative y runs down from the top edge: 168 + 40 puts the card's top 208 units below it.
    card->SetAnchoredPosition({0.0f, -(BarHeightUnits + GapUnits)});
    UiBuild::AddRounded(*card, Theme::Accent, Corner::Card);

    // Pinned to the middle of the card's right edge, so it keeps its place there when the card's
    // width changes.
    RectTransform* halo = UiBuild::Placed("Halo", *card, {.anchor = {1.0f, 0.5f}, .pivot = {1.0f, 0.5f},
                                                          .position = {-CardPaddingUnits, 0.0f}, .size = {224.0f, 224.0f}});
    UiBuild::AddCircle(*halo, Halo);
    RectTransform* heart = UiBuild::Placed("Heart", *halo, {.position = {0.0f, -4.0f}, .size = {116.0f, 116.0f}});
    UiBuild::AddIcon(*heart, MenuIcons::IconSprite(MenuIcons::Icon::MyWorks, Theme::OnAccent));

    // Keeps the text 32 units clear of the halo: 56 + 224 + 32 = 312 from the card's right edge.
    // At the reference width that leaves 984 - 56 - 312 = 616 units for a line.
    const float textRight = CardPaddingUnits + 224.0f + 32.0f;
    RectTransform* title = UiBuild::Between("Title", *card, {0.0f, 1.0f}, {1.0f, 1.0f});
    // Offsets count from the card's top edge: the title covers 56 to 140 units below it.
    title->SetOffsetMin({CardPaddingUnits, -CardPaddingUnits - 84.0f});
    title->SetOffsetMax({-textRight, -CardPaddingUnits});
    TranslatedLabel::Add(*title, "MyTessoly", {.fontSize = Theme::DisplaySize, .color = Theme::OnAccent,
                                               .alignment = TextAnchor::MiddleLeft, .fontStyle = FontStyle::Bold});
    RectTransform* body = UiBuild::Between("Body", *card, {0.0f, 1.0f}, {1.0f, 1.0f});
    // Starts 152 units below the card's top, 12 under the title, and is 104 high.
    body->SetOffsetMin({CardPaddingUnits, -CardPaddingUnits - 96.0f - 104.0f});
    body->SetOffsetMax({-textRight, -CardPaddingUnits - 96.0f});
    Text* bodyText = TranslatedLabel::Add(*body, "applike", {.fontSize = Theme::CalloutSize, .color = OnAccentSoft,
                                                             .alignment = TextAnchor::UpperLeft});
    bodyText->SetLineSpacing(1.1f);

    // Used for the rect and for the pill drawn in it, so that the two heights agree.
    constexpr float RateHeightUnits = 104.0f;
    RectTransform* rate = UiBuild::Placed("RateButton", *card, {.anchor = {0.0f, 0.0f}, .pivot = {0.0f, 0.0f},
                                                                .position = {CardPaddingUnits, CardPaddingUnits - 8.0f},
                                                                .size = {420.0f, RateHeightUnits}});
    AddPillButton(*rate, RateHeightUnits, "settings_rate_us", Theme::Surface, Theme::Accent);
}

// A switch: the grey track is the toggle's face, the accent fill is its mark
// (shown while on), and the knob follows the value.
void AddSwitch(RectTransform& row, bool on)
{
    // Pinned to the row's right edge with the same inset that the icon has on the left.
    RectTransform* track = UiBuild::Placed("Switch", row, {.anchor = {1.0f, 0.5f}, .pivot = {1.0f, 0.5f},
                                                           .position = {-RowInsetUnits, 0.0f},
                                                           .size = {TrackWidthUnits, TrackHeightUnits}});
    Image* face = UiBuild::AddPill(*track, Theme::SwitchOff, TrackHeightUnits, {.raycast = true});
    Toggle* toggle = track->GetGameObject().AddComponent<Toggle>();
    toggle->SetTargetGraphic(face);
    // Covers the whole track, so that the accent hides the grey while the switch is on.
    RectTransform* fill = UiBuild::Stretched("On", *track);
    Image* mark = UiBuild::AddPill(*fill, Theme::Accent, TrackHeightUnits);

    const float inset = (TrackHeightUnits - KnobSideUnits) / 2.0f;
    // Gives the knob's centre, measured from the track's left edge: 132 - 7 - 31 = 94 when on, 7 +
    // 31 = 38 when off. It captures the inset by value because the subscription below keeps a copy
    // after this function has returned.
    auto knobX = [inset](bool isOn) {
        return isOn ? TrackWidthUnits - inset - KnobSideUnits / 2.0f : inset + KnobSideUnits / 2.0f;
    };
    // Placed for the starting value right away, since no change event will move it there.
    RectTransform* knob = UiBuild::Placed("Knob", *track, {.anchor = {0.0f, 0.5f}, .position = {knobX(on), 0.0f},
                                                           .size = {KnobSideUnits, KnobSideUnits}});
    // A child of the knob, so it travels with it. It is 4 units wider than the disc and sits 3
    // lower, which leaves a rim of 5 units showing below and none above.
    RectTransform* shadow = UiBuild::Placed("Shadow", *knob, {.position = {0.0f, -3.0f},
                                                              .size = {KnobSideUnits + 4.0f, KnobSideUnits + 4.0f}});
    UiBuild::AddCircle(*shadow, Theme::Shade);
    UiBuild::AddCircle(*UiBuild::Stretched("Disc", *knob), Theme::Surface);

    // The starting value is not a change by the user, so it is set without telling listeners.
    toggle->SetIsOnWithoutNotify(on);
    toggle->SetGraphic(mark);
    // The subscription holds a handle, so a change that comes after the knob is gone is ignored.
    const Handle<RectTransform> knobHandle(knob);
    toggle->onValueChanged.Subscribe([knobHandle, knobX](bool isOn) {
        if (RectTransform* moved = knobHandle.Get()) moved->SetAnchoredPosition({knobX(isOn), 0.0f});
    });
}

// Makes one row: face, icon, label, then a switch or a chevron, then the dividing line. The row's
// position and size are left to the column that BuildList puts on the content.
void BuildRow(RectTransform& content, const Row& row, bool last)
{
    RectTransform* rect = RectTransform::Create(std::string("Row ") + row.key, &content);
    // The column sets its children's heights, so the row states its own here instead of in its
    // rect. Minimum and preferred are equal, which keeps a row from being squeezed below 140.
    auto* size = rect->GetGameObject().AddComponent<LayoutElement>();
    size->SetMinHeight(RowHeightUnits);
    size->SetPreferredHeight(RowHeightUnits);
    Image* face = UiBuild::AddImage(*rect, nullptr, Theme::Surface, {.raycast = true});
    rect->GetGameObject().AddComponent<Button>()->SetTargetGraphic(face);

    RectTransform* icon = UiBuild::Placed("Icon", *rect, {.anchor = {0.0f, 0.5f}, .pivot = {0.0f, 0.5f},
                                                          .position = {RowInsetUnits, 0.0f},
                                                          .size = {IconSideUnits, IconSideUnits}});
    UiBuild::AddRounded(*icon, row.icon, Corner::Control);
    // Letters ("3D") take a smaller size than one symbol, whose UTF-8 starts above ASCII.
    const bool word = std::string(row.glyph).size() > 1 && static_cast<unsigned char>(row.glyph[0]) < 0x80;
    // By that test "3D" is a word: two bytes, the first below 0x80. "?" is a single byte, and a
    // star is several bytes starting above 0x80, so both take the larger size.
    RectTransform* glyph = UiBuild::Stretched("Glyph", *icon);
    UiBuild::AddLabel(*glyph, row.glyph, {.fontSize = word ? Theme::CalloutSize : Theme::TitleSize,
                                          .color = Color::white, .fontStyle = FontStyle::Bold});

    // Whatever is not a chevron counts as a switch, so a new kind of trail would get one, turned
    // off, unless it is handled here.
    const bool isSwitch = row.trail != Row::Trail::Chevron;
    RectTransform* label = UiBuild::Between("Label", *rect, {0.0f, 0.0f}, {1.0f, 1.0f});
    label->SetOffsetMin({LabelLeftUnits, 0.0f});
    // Leaves room for the trail and an inset on both sides of it: 64 + 132 = 196 units before a
    // switch, 64 + 44 = 108 before a chevron.
    label->SetOffsetMax({-(RowInsetUnits * 2.0f + (isSwitch ? TrackWidthUnits : ChevronSideUnits)), 0.0f});
    Text* text = TranslatedLabel::Add(*label, row.key,
                                      {.fontSize = Theme::BodySize, .color = Theme::Ink, .alignment = TextAnchor::MiddleLeft});
    // A longer translation shrinks rather than wrapping into the next row.
    text->SetResizeTextForBestFit(true);
    // The bounds for the fitted size. Below 30 the text stops shrinking, however long the
    // translation is.
    text->SetResizeTextMinSize(30);
    text->SetResizeTextMaxSize(46);

    if (isSwitch) {
        AddSwitch(*rect, row.trail == Row::Trail::SwitchOn);
    } else {
        RectTransform* chevron = UiBuild::Placed("Chevron", *rect, {.anchor = {1.0f, 0.5f}, .pivot = {1.0f, 0.5f},
                                                                    .position = {-RowInsetUnits, 0.0f},
                                                                    .size = {ChevronSideUnits, ChevronSideUnits}});
        UiBuild::AddIcon(*chevron, MenuIcons::IconSprite(MenuIcons::Icon::Chevron, Theme::QuietInk));
    }

    // The last row has nothing below it to be divided from. Anything that every row needs has to
    // be added above this return.
    if (last) return;
    RectTransform* hairline = UiBuild::Between("Hairline", *rect, {0.0f, 0.0f}, {1.0f, 0.0f});
    hairline->SetPivot({0.5f, 0.0f});
    // The line starts under the label, not under the icon, and runs to the row's right edge.
    hairline->SetOffsetMin({LabelLeftUnits, 0.0f});
    hairline->SetOffsetMax({0.0f, HairlineUnits});
    UiBuild::AddImage(*hairline, nullptr, Theme::Hairline, {.raycast = true});
}

// Nests three rects: the rounded card, the masked viewport inside it and the content that scrolls.
// The scroll component it returns is kept by the window.
ScrollRect* BuildList(RectTransform& root)
{
    // Where the card ends plus another gap: 168 + 40 + 372 + 40 = 620. It has to follow the
    // position BuildCard gives the card, or the two would overlap or drift apart.
    const float top = BarHeightUnits + GapUnits + CardHeightUnits + GapUnits;
    RectTransform* card =
        UiBuild::Stretched("List", root, {.left = MarginUnits, .bottom = MarginUnits, .right = MarginUnits, .top = top});
    UiBuild::AddRounded(*card, Theme::Surface, Corner::Card, {.raycast = true});

    // The visible part keeps clear of the rounded corners: the mask clips to a
    // rectangle, and a row scrolled into a corner would square it off.
    RectTransform* viewport =
        UiBuild::Stretched("Viewport", *card, {.bottom = Theme::CornerUnits, .top = Theme::CornerUnits});
    UiBuild::AddImage(*viewport, nullptr, Theme::Surface, {.raycast = true});
    viewport->GetGameObject().AddComponent<Mask>();

    // Hung from the viewport's top edge with its pivot there, so the content grows downwards and
    // the first row stays at the top.
    RectTransform* content = UiBuild::Between("Content", *viewport, {0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    auto* column = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
    // The column gives each row its full width and the height it asks for. Height is not expanded,
    // so spare room would not stretch the rows beyond their 140 units.
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);
    // Makes the content as tall as the column prefers. The twelve rows alone ask for 12 * 140 =
    // 1680 units, more than the viewport shows, and that excess is what scrolls.
    content->GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (std::size_t i = 0; i < Rows.size(); ++i) BuildRow(*content, Rows[i], i + 1 == Rows.size());

    ScrollRect* list = card->GetGameObject().AddComponent<ScrollRect>();
    list->SetViewport(viewport);
    list->SetContent(content);
    // The content is as wide as its viewport, so there is nothing to reach sideways.
    list->SetHorizontal(false);
    list->SetVertical(true);
    list->SetMovementType(ScrollRect::MovementType::Elastic);
    return list;
}

// Words for the log. The switch has no default, so a compiler that checks enum switches can point
// out a new result; a value outside the list falls through to "unknown".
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

// The builder registered as the window's template: it fills the given root with the whole window.
void ShowcaseWindow::Build(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    // Anchors at the parent's corners and a zero size delta make the window fill its parent
    // exactly.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({});
    UiBuild::AddImage(rect, nullptr, Theme::Background, {.raycast = true});
    // Added before the parts are built, because the list is stored in it and the title bar takes a
    // handle to it.
    ShowcaseWindow* window = root.AddComponent<ShowcaseWindow>();
    window->SetOpenStyle(WindowOpenStyle::FromBottom);
    window->SetMoveTime(SlideSeconds);

    window->m_list = BuildList(rect);
    BuildCard(rect);
    BuildTitleBar(*window, rect);
}

// Sets the stage but opens nothing: the window, the sheet and the question follow from Start. The
// check on the loader's list keeps a repeated load of the scene from adding the name twice.
void UiShowcase::Build()
{
    Templates::Register(WindowTemplate, ShowcaseWindow::Build);
    // Without the first scene's loader the window manager says why nothing opens.
    if (PrefabLoader* loader = PrefabLoader::instance.Get(); loader && !loader->Has(WindowTemplate))
        loader->windows.emplace_back(WindowTemplate);

    GameObject* canvasObject = GameObject::Create("Canvas");
    RectTransform& canvasRect = EnsureRectTransform(*canvasObject);
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    // The same 1080 by 1920 reference that the layout constants are written for.
    canvasObject->AddComponent<CanvasScaler>()->SetReferenceResolution({1080.0f, 1920.0f});
    // What shows behind the window while it slides in.
    UiBuild::AddImage(*UiBuild::Stretched("Backdrop", canvasRect), nullptr, Theme::Ink, {.raycast = true});

    // Windows get a parent of their own, apart from the backdrop.
    RectTransform* ui = UiBuild::Stretched("UI", canvasRect);
    WindowManager* windows = ui->GetGameObject().AddComponent<WindowManager>();
    windows->SetCanvas(canvas);
    windows->SetUiParent(ui);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // The coroutine reads this manager, so it has to be set before Start runs.
    canvasObject->AddComponent<UiShowcase>()->m_windows = windows;
}

void UiShowcase::Start() { StartRoutine(ShowcaseCoroutine()); }

// The steps follow a clock, not the answers: the question comes DialogDelaySeconds after the sheet
// was asked for, whether or not the sheet has been answered. Each callback logs its answer
// whenever it arrives.
Routine UiShowcase::ShowcaseCoroutine()
{
    // Without a window manager only this step is skipped; the sheet and the question are still
    // asked for.
    if (WindowManager* windows = m_windows.Get()) windows->OpenHelpWindow();
    co_await WaitSeconds(SheetDelaySeconds);
    ActionSheetWrapper::ShowSavedWorkActionSheet(
        [](ActionSheetResult result) { Log::Info("showcase: the action sheet answered " + ResultName(result)); });
    co_await WaitSeconds(DialogDelaySeconds);
    DialogToolWrapper::ShowDeleteDialog([](bool confirmed) {
        Log::Info(std::string("showcase: the delete question answered ") + (confirmed ? "delete" : "cancel"));
    });
}
