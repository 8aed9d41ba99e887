#include "src/game2d/NewWorkbookTemplate.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Animation.h"
#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "src/game2d/BombButton.h"
#include "src/game2d/BrushTypeSwitcher.h"
#include "src/game2d/BulbButton.h"
#include "src/game2d/ColorImage.h"
#include "src/game2d/ColorPointer.h"
#include "src/game2d/ColorsPage.h"
#include "src/game2d/ColorsPanel.h"
#include "src/game2d/InputReceiver.h"
#include "src/game2d/LassoButton.h"
#include "src/game2d/Loupe.h"
#include "src/game2d/NewWorkbook.h"
#include "src/game2d/NewWorkbookManager.h"
#include "src/game2d/Scene2D.h"
#include "src/game2d/WorkbookArt.h"
#include "src/ui/WindowManager.h"
#include "src/ui/kit/PositScrollRect.h"
#include "src/ui/localisation/TranslatableText.h"

namespace {
constexpr float ReferenceCanvasHeight = 1920.0f;
constexpr float ReferenceCanvasWidth = 1080.0f;

constexpr float BarButtonUnits = 108.0f;
constexpr float BarIconUnits = 62.0f;
constexpr float BarInsetUnits = 36.0f;
constexpr float BarGapUnits = 24.0f;
constexpr float ShadowUnits = 18.0f;

constexpr float SwatchInsetUnits = 9.0f;
constexpr int SwatchFontSize = 44;
constexpr float MarkUnits = 54.0f;
constexpr float DotUnits = 14.0f;

constexpr float BadgeWidthUnits = 214.0f;
constexpr float BadgeHeightUnits = 84.0f;
constexpr float BadgeMarginUnits = 24.0f;
constexpr float ChipUnits = 52.0f;
constexpr int BadgeFontSize = 42;

constexpr float ToolWidthUnits = 300.0f;
constexpr float ToolHeightUnits = 88.0f;
constexpr float ToolIconUnits = 60.0f;
constexpr float ToolGapUnits = 36.0f;
constexpr int ToolFontSize = 36;

constexpr float CardWidthUnits = 840.0f;
constexpr float CardHeightUnits = 800.0f;
constexpr float DoneBadgeUnits = 260.0f;
constexpr float OkWidthUnits = 560.0f;
constexpr float OkHeightUnits = 132.0f;
constexpr float CloseUnits = 96.0f;
constexpr int TitleFontSize = 66;
constexpr int BodyFontSize = 44;
constexpr int OkFontSize = 50;

constexpr float BadgeShowSeconds = 0.25f;
constexpr float BadgeHideSeconds = 0.2f;
constexpr float LabelPulseSeconds = 0.2f;
constexpr float HintSeconds = 2.4f;
constexpr float HintTravelUnits = 26.0f;

RectTransform* Stretched(const std::string& name, Transform& parent)
{
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

RectTransform* Placed(const std::string& name, Transform& parent, Vector2 anchor, Vector2 pivot, Vector2 size,
                      Vector2 position = {})
{
    RectTransform* rect = RectTransform::Create(name, &parent);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

Image* AddImage(RectTransform& rect, std::shared_ptr<Sprite> sprite, Color color, bool raycast = false)
{
    Image* image = rect.GetGameObject().AddComponent<Image>();
    const bool sliced = sprite && sprite->GetBorder().x > 0.0f;
    image->SetSprite(std::move(sprite));
    if (sliced) image->SetType(Image::Type::Sliced);
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

// An icon of the given side in the middle of its parent.
Image* Icon(const std::string& name, Transform& parent, std::shared_ptr<Sprite> sprite, Color color, float side)
{
    RectTransform* rect = Placed(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {side, side});
    Image* image = AddImage(*rect, std::move(sprite), color);
    image->SetPreserveAspect(true);
    return image;
}

Text* Label(const std::string& name, Transform& parent, const std::string& textOrKey, int fontSize, Color color,
            FontStyle style, TextAnchor alignment, bool translated)
{
    RectTransform* rect = Stretched(name, parent);
    Text* text = rect->GetGameObject().AddComponent<Text>();
    text->SetText(textOrKey);
    text->SetFontSize(fontSize);
    text->SetFontStyle(style);
    text->SetColor(color);
    text->SetAlignment(alignment);
    text->SetRaycastTarget(false);
    if (translated) rect->GetGameObject().AddComponent<TranslatableText>();
    return text;
}

template <typename Handler>
Button* MakeButton(RectTransform& rect, Image& face, Handler handler)
{
    Button* button = rect.GetGameObject().AddComponent<Button>();
    button->SetTargetGraphic(&face);
    face.SetRaycastTarget(true);
    button->onClick.Subscribe(std::move(handler));
    return button;
}

// --- Palette templates -------------------------------------------------------

void BuildSwatch(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    rect.SetSizeDelta({100.0f, 100.0f});
    ColorImage* swatch = root.AddComponent<ColorImage>();

    RectTransform* square = Stretched("Square", rect);
    square->SetOffsetMin({SwatchInsetUnits, SwatchInsetUnits});
    square->SetOffsetMax({-SwatchInsetUnits, -SwatchInsetUnits});
    Image* face = AddImage(*square, WorkbookArt::RoundedRect(), Color::white, true);
    const Handle<ColorImage> owner(swatch);
    Button* button = MakeButton(*square, *face, [owner] {
        if (ColorImage* clicked = owner.Get()) clicked->Click();
    });
    // A finished swatch shows its own colour at half alpha, not the button's grey disabled tint.
    ColorBlock colors = button->GetColors();
    colors.disabledColor = Color::white;
    button->SetColors(colors);
    // A hairline so pale colours still read as a tile on the white bar.
    AddImage(*Stretched("Edge", *square), WorkbookArt::RoundedFrame(), Color{0.0f, 0.0f, 0.0f, 0.07f});

    Text* title = Label("Number", *square, "", SwatchFontSize, Color::black, FontStyle::Bold, TextAnchor::MiddleCenter,
                        false);
    Image* mark = Icon("Mark", *square, WorkbookArt::CheckIcon(), Color::black, MarkUnits);
    mark->GetGameObject().SetActive(false);

    swatch->SetImage(face);
    swatch->SetTitle(title);
    swatch->SetMark(&mark->GetGameObject());
}

void BuildPage(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    ColorsPage* page = root.AddComponent<ColorsPage>();
    page->SetColorPrefab(NewWorkbookTemplate::ColorImageTemplate);
    // Two rows from the page's top: the first row on top, the second under it.
    RectTransform* firstRow = Placed("FirstRow", rect, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f});
    RectTransform* secondRow = RectTransform::Create("SecondRow", &rect);
    secondRow->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    secondRow->SetPivot({0.0f, 0.0f});
    secondRow->SetSizeDelta({0.0f, 0.0f});
    page->SetRows(firstRow, secondRow);
}

void BuildPoint(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({DotUnits, DotUnits});
    AddImage(rect, WorkbookArt::Circle(), WorkbookArt::Ink);
}

// --- Animations ---------------------------------------------------------------

void SetGroupAlpha(GameObject& object, float alpha)
{
    if (CanvasGroup* group = object.GetComponent<CanvasGroup>()) group->SetAlpha(alpha);
}

void SetUniformScale(GameObject& object, float scale) { object.GetTransform().SetLocalScale({scale, scale, 1.0f}); }

void AddBadgeStates(Animator& animator)
{
    AnimationState show(ColorsPanel::BadgeShowState, BadgeShowSeconds);
    show.AddTrack<float>({{0.0f, 0.0f}, {0.6f, 1.0f}}, SetGroupAlpha);
    show.AddTrack<float>({{0.0f, 0.82f}, {0.6f, 1.06f}, {1.0f, 1.0f}}, SetUniformScale);
    animator.AddState(std::move(show));
    AnimationState hide(ColorsPanel::BadgeHideState, BadgeHideSeconds);
    hide.AddTrack<float>({{0.0f, 1.0f}, {1.0f, 0.0f}}, SetGroupAlpha);
    hide.AddTrack<float>({{0.0f, 1.0f}, {1.0f, 0.85f}}, SetUniformScale);
    animator.AddState(std::move(hide));
}
}  // namespace

namespace {
void AddLabelPulse(Animator& animator)
{
    AnimationState pulse(ColorsPanel::LabelChangeState, LabelPulseSeconds);
    pulse.AddTrack<float>({{0.0f, 1.28f}, {1.0f, 1.0f}}, SetUniformScale);
    animator.AddState(std::move(pulse));
}

// A little arrow at the left of the page dots that nudges towards the tools
// page three times. Its controller sits on an object that stays hidden, so
// the nudging holds until the window lets it run (culling set to always animate).
Animator* BuildToolsHint(RectTransform& points, RectTransform& panel)
{
    Image* arrow = Icon("ToolsHint", points, WorkbookArt::BackIcon(), WorkbookArt::Accent, 40.0f);
    RectTransform& arrowRect = arrow->GetRectTransform();
    arrowRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    const float restX = 64.0f;
    arrowRect.SetAnchoredPosition({restX, 0.0f});
    const Handle<Image> target(arrow);
    AnimationState hint("Hint", HintSeconds);
    std::vector<Keyframe<float>> alpha{{0.0f, 0.0f}, {0.06f, 1.0f}, {0.9f, 1.0f}, {1.0f, 0.0f}};
    std::vector<Keyframe<float>> nudge;
    constexpr int Nudges = 3;
    for (int i = 0; i < Nudges; ++i) {
        const float start = 0.05f + 0.3f * static_cast<float>(i);
        nudge.push_back({start, 0.0f});
        nudge.push_back({start + 0.12f, -HintTravelUnits});
        nudge.push_back({start + 0.26f, 0.0f});
    }
    hint.AddTrack<float>(std::move(alpha), [target](GameObject&, const float& value) {
        if (Image* image = target.Get()) {
            Color color = image->GetColor();
            color.a = value;
            image->SetColor(color);
        }
    });
    hint.AddTrack<float>(std::move(nudge), [target, restX](GameObject&, const float& value) {
        if (Image* image = target.Get()) image->GetRectTransform().SetAnchoredPosition({restX + value, 0.0f});
    });

    RectTransform* driver = RectTransform::Create("HintDriver", &panel);
    Animator* animator = driver->GetGameObject().AddComponent<Animator>();
    animator->AddState(std::move(hint));
    animator->SetCullingMode(AnimatorCullingMode::CullWhenInactive);
    animator->Play("Hint");
    driver->GetGameObject().SetActive(false);
    return animator;
}

struct ToolPill {
    RectTransform* rect = nullptr;
    Image* icon = nullptr;
    GameObject* marker = nullptr;
};

// A pill button with its icon and name, and the marker shown while its tool is armed.
ToolPill MakeToolPill(const std::string& name, Transform& row, std::shared_ptr<Sprite> sprite, Color iconColor,
                      const char* labelKey)
{
    ToolPill pill;
    pill.rect = Placed(name, row, {0.5f, 0.5f}, {0.5f, 0.5f}, {ToolWidthUnits, ToolHeightUnits});
    Image* face = AddImage(*pill.rect, WorkbookArt::RoundedRect(), WorkbookArt::Quiet, true);
    pill.rect->GetGameObject().AddComponent<Button>()->SetTargetGraphic(face);
    pill.icon = Icon("Icon", *pill.rect, std::move(sprite), iconColor, ToolIconUnits);
    RectTransform& iconRect = pill.icon->GetRectTransform();
    iconRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    iconRect.SetAnchoredPosition({ToolHeightUnits / 2.0f + 6.0f, 0.0f});
    Text* label = Label("Label", *pill.rect, labelKey, ToolFontSize, WorkbookArt::Ink, FontStyle::Bold,
                        TextAnchor::MiddleLeft, true);
    label->GetRectTransform().SetOffsetMin({ToolHeightUnits + 12.0f, 0.0f});
    label->GetRectTransform().SetOffsetMax({-12.0f, 0.0f});
    RectTransform* marker = Stretched("Armed", *pill.rect);
    marker->SetOffsetMin({-7.0f, -7.0f});
    marker->SetOffsetMax({7.0f, 7.0f});
    AddImage(*marker, WorkbookArt::RoundedFrame(), WorkbookArt::Accent);
    pill.marker = &marker->GetGameObject();
    pill.marker->SetActive(false);
    return pill;
}

// The tool buttons sit on the pills; each pill's tap goes to the component on it.
template <typename Tool>
Tool* AddTool(GameObject& pillObject)
{
    Tool* tool = pillObject.AddComponent<Tool>();
    const Handle<Tool> handle(tool);
    if (Button* button = pillObject.GetComponent<Button>())
        button->onClick.Subscribe([handle] {
            if (Tool* live = handle.Get()) live->Click();
        });
    return tool;
}

void BuildToolsPage(RectTransform& toolsPage)
{
    // The tools fill what the page shows above the dots, one row of palette or two.
    RectTransform* row = Stretched("Tools", toolsPage);
    row->SetOffsetMin({0.0f, NewWorkbookTemplate::PointsUnits});
    auto* layout = row->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    layout->SetSpacing(ToolGapUnits);
    layout->SetChildAlignment(TextAnchor::MiddleCenter);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);

    ToolPill lassoPill = MakeToolPill("Lasso", *row, WorkbookArt::LassoIcon(), WorkbookArt::Ink, "tool_lasso");
    LassoButton* lasso = AddTool<LassoButton>(lassoPill.rect->GetGameObject());
    lasso->SetImage(lassoPill.icon);
    lasso->SetActivePointer(lassoPill.marker);

    ToolPill bombPill = MakeToolPill("Bomb", *row, WorkbookArt::BombIcon(), Color::white, "tool_bomb");
    BombButton* bomb = AddTool<BombButton>(bombPill.rect->GetGameObject());
    bomb->SetImage(bombPill.icon);
    bomb->SetActivePointer(bombPill.marker);

    ToolPill bulbPill = MakeToolPill("Bulb", *row, WorkbookArt::BulbOnIcon(), Color::white, "tool_highlight");
    BulbButton* bulb = AddTool<BulbButton>(bulbPill.rect->GetGameObject());
    bulb->SetImage(bulbPill.icon);
    bulb->SetSprites(WorkbookArt::BulbOnIcon(), WorkbookArt::BulbOffIcon());
    // The bulb shows its state in its icon; it has no armed marker.
    Object::DestroyImmediate(bulbPill.marker);
}
}  // namespace

namespace {
// A rounded square button of the top bar with its icon.
Button* BarButton(const std::string& name, Transform& bar, float rightInset, std::shared_ptr<Sprite> icon)
{
    const bool left = rightInset < 0.0f;
    RectTransform* rect = Placed(name, bar, {left ? 0.0f : 1.0f, 0.5f}, {left ? 0.0f : 1.0f, 0.5f},
                                 {BarButtonUnits, BarButtonUnits}, {left ? BarInsetUnits : -rightInset, 0.0f});
    Image* face = AddImage(*rect, WorkbookArt::RoundedRect(), WorkbookArt::Quiet, true);
    Button* button = rect->GetGameObject().AddComponent<Button>();
    button->SetTargetGraphic(face);
    if (icon) Icon("Icon", *rect, std::move(icon), WorkbookArt::Ink, BarIconUnits);
    return button;
}

RectTransform* BuildTopBar(RectTransform& content, NewWorkbook& window)
{
    RectTransform* bar = Placed("TopBar", content, {0.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, NewWorkbookTemplate::TopBarUnits});
    bar->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    AddImage(*bar, nullptr, WorkbookArt::Panel, true);
    RectTransform* shadow = RectTransform::Create("Shadow", bar);
    shadow->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    shadow->SetPivot({0.5f, 1.0f});
    shadow->SetSizeDelta({0.0f, ShadowUnits});
    AddImage(*shadow, WorkbookArt::ShadowBelow(), Color{1.0f, 1.0f, 1.0f, 0.5f});

    const Handle<NewWorkbook> owner(&window);
    BarButton("BackButton", *bar, -1.0f, WorkbookArt::BackIcon())->onClick.Subscribe([owner] {
        if (NewWorkbook* live = owner.Get()) live->BackButtonClick();
    });
    BarButton("ReplayButton", *bar, BarInsetUnits, WorkbookArt::ReplayIcon())->onClick.Subscribe([] {
        if (NewWorkbookManager* session = NewWorkbookManager::Instance()) session->PlayVideo();
    });

    // The brush switcher: its icons slide inside a frame that clips them.
    Button* switcherButton = BarButton("BrushSwitcher", *bar, BarInsetUnits + BarButtonUnits + BarGapUnits, nullptr);
    GameObject& switcherObject = switcherButton->GetGameObject();
    switcherObject.AddComponent<RectMask2D>();
    BrushTypeSwitcher* switcher = switcherObject.AddComponent<BrushTypeSwitcher>();
    RectTransform* sliding = Stretched("Content", switcherObject.GetTransform());
    Image* singular = Icon("Singular", *sliding, WorkbookArt::SingleBrushIcon(), WorkbookArt::Ink, BarIconUnits);
    Image* plural = Icon("Plural", *sliding, WorkbookArt::StrokeBrushIcon(), WorkbookArt::Accent, BarIconUnits);
    plural->GetGameObject().SetActive(false);
    switcher->SetContent(sliding);
    switcher->SetSingularImage(&singular->GetGameObject());
    switcher->SetPluralImage(&plural->GetGameObject());
    const Handle<BrushTypeSwitcher> switcherHandle(switcher);
    switcherButton->onClick.Subscribe([switcherHandle] {
        if (BrushTypeSwitcher* live = switcherHandle.Get()) live->Click();
    });
    return bar;
}

struct PaletteBuild {
    RectTransform* bottomBar = nullptr;
    ColorsPanel* panel = nullptr;
    Animator* hint = nullptr;
};

PaletteBuild BuildPalette(RectTransform& content, float canvasWidth, float canvasHeight)
{
    PaletteBuild made;
    const float designHeight = NewWorkbookTemplate::PaletteDesignShare * canvasHeight;
    RectTransform* bar = RectTransform::Create("BottomBar", &content);
    bar->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    bar->SetPivot({0.5f, 0.0f});
    bar->SetSizeDelta({0.0f, designHeight});
    AddImage(*bar, nullptr, WorkbookArt::Panel, true);
    auto* column = bar->GetGameObject().AddComponent<VerticalLayoutGroup>();
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);
    bar->GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    made.bottomBar = bar;

    RectTransform* shadow = RectTransform::Create("Shadow", bar);
    shadow->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    shadow->SetPivot({0.5f, 0.0f});
    shadow->SetSizeDelta({0.0f, ShadowUnits});
    shadow->GetGameObject().AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    AddImage(*shadow, WorkbookArt::ShadowAbove(), Color{1.0f, 1.0f, 1.0f, 0.5f});

    // The panel hangs from the bar's top, so its anchored height is its whole height.
    RectTransform* panelRect = Placed("ColorsPanel", *bar, {0.0f, 1.0f}, {0.5f, 1.0f}, {canvasWidth, designHeight});
    LayoutElement* layout = panelRect->GetGameObject().AddComponent<LayoutElement>();
    layout->SetPreferredHeight(designHeight);
    layout->SetMinHeight(designHeight);
    ColorsPanel* panel = panelRect->GetGameObject().AddComponent<ColorsPanel>();
    made.panel = panel;

    RectTransform* view = Stretched("Scroll", *panelRect);
    AddImage(*view, nullptr, Color::clear, true);
    view->GetGameObject().AddComponent<RectMask2D>();
    RectTransform* pages = Placed("Pages", *view, {0.0f, 1.0f}, {0.0f, 1.0f}, {canvasWidth, designHeight});
    auto* row = pages->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    row->SetChildAlignment(TextAnchor::UpperLeft);
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    auto* scroll = view->GetGameObject().AddComponent<PositScrollRect>();
    scroll->SetContent(pages);
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);

    RectTransform* toolsPage = Placed("ToolsPage", *pages, {0.0f, 1.0f}, {0.0f, 1.0f}, {canvasWidth, designHeight});
    RectTransform* inner = RectTransform::Create("Inner", toolsPage);
    inner->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    inner->SetPivot({0.5f, 0.0f});
    inner->SetSizeDelta({0.0f, 0.0f});
    BuildToolsPage(*toolsPage);

    RectTransform* points = RectTransform::Create("Points", panelRect);
    points->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    points->SetPivot({0.5f, 0.0f});
    points->SetSizeDelta({0.0f, NewWorkbookTemplate::PointsUnits});
    made.hint = BuildToolsHint(*points, *panelRect);

    // The cells-left badge floats over the picture just above the palette.
    RectTransform* badge = Placed("RestColorPanel", *panelRect, {0.0f, 1.0f}, {0.0f, 0.0f},
                                  {BadgeWidthUnits, BadgeHeightUnits}, {BadgeMarginUnits, BadgeMarginUnits + ShadowUnits});
    AddImage(*badge, WorkbookArt::RoundedRect(), WorkbookArt::Panel);
    AddImage(*Stretched("Edge", *badge), WorkbookArt::RoundedFrame(), Color{0.0f, 0.0f, 0.0f, 0.08f});
    badge->GetGameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    AddBadgeStates(*badge->GetGameObject().AddComponent<Animator>());
    RectTransform* chipRect = Placed("Chip", *badge, {0.0f, 0.5f}, {0.0f, 0.5f}, {ChipUnits, ChipUnits}, {22.0f, 0.0f});
    Image* chip = AddImage(*chipRect, WorkbookArt::Circle(), Color::white);
    AddImage(*Stretched("Rim", *chipRect), WorkbookArt::Ring(), Color{0.0f, 0.0f, 0.0f, 0.12f});
    Text* count = Label("Count", *badge, "", BadgeFontSize, WorkbookArt::Ink, FontStyle::Bold, TextAnchor::MiddleCenter,
                        false);
    count->GetRectTransform().SetOffsetMin({22.0f + ChipUnits, 0.0f});
    Animator* countAnimator = count->GetGameObject().AddComponent<Animator>();
    AddLabelPulse(*countAnimator);
    badge->GetGameObject().SetActive(false);

    RectTransform* pointerRect = Stretched("ColorPointer", *panelRect);
    Image* frame = AddImage(*pointerRect, WorkbookArt::RoundedFrame(), WorkbookArt::Accent);
    ColorPointer* pointer = pointerRect->GetGameObject().AddComponent<ColorPointer>();
    pointer->SetImage(frame);
    RectTransform* corner = Placed("Corner", *pointerRect, {1.0f, 1.0f}, {1.0f, 1.0f}, {24.0f, 24.0f});
    AddImage(*corner, WorkbookArt::Circle(), WorkbookArt::Accent);
    pointer->SetIphoneXAngle(&corner->GetGameObject());

    ColorsPanel::Parts parts;
    parts.layoutElement = layout;
    parts.colorsPagePrefab = NewWorkbookTemplate::ColorsPageTemplate;
    parts.colorsPagesParent = pages;
    parts.positScrollRect = scroll;
    parts.specPage = toolsPage;
    parts.specPageInternal = inner;
    parts.colorPointer = pointer;
    parts.pointPrefab = NewWorkbookTemplate::PagePointTemplate;
    parts.pointsParent = points;
    parts.restColorPanel = &badge->GetGameObject();
    parts.restColorIndicator = chip;
    parts.restLabel = count;
    parts.resetTextAni = countAnimator;
    panel->SetParts(parts);
    return made;
}

struct PlateBuild {
    GameObject* plane = nullptr;
    std::vector<Graphic*> elements;
};

PlateBuild BuildCompletionPlate(RectTransform& window)
{
    PlateBuild made;
    RectTransform* plane = Stretched("CompletedPlane", window);
    made.plane = &plane->GetGameObject();
    made.elements.push_back(AddImage(*plane, nullptr, WorkbookArt::Dim, true));

    RectTransform* card = Placed("Card", *plane, {0.5f, 0.5f}, {0.5f, 0.5f}, {CardWidthUnits, CardHeightUnits});
    made.elements.push_back(AddImage(*card, WorkbookArt::RoundedRect(), WorkbookArt::Panel, true));

    Image* badge = Icon("Badge", *card, WorkbookArt::DoneBadge(), Color::white, DoneBadgeUnits);
    badge->GetRectTransform().SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    badge->GetRectTransform().SetPivot({0.5f, 1.0f});
    badge->GetRectTransform().SetAnchoredPosition({0.0f, -56.0f});
    made.elements.push_back(badge);

    Text* title = Label("Title", *card, "completed_title", TitleFontSize, WorkbookArt::Ink, FontStyle::Bold,
                        TextAnchor::MiddleCenter, true);
    RectTransform& titleRect = title->GetRectTransform();
    titleRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    titleRect.SetPivot({0.5f, 1.0f});
    titleRect.SetSizeDelta({-80.0f, 90.0f});
    titleRect.SetAnchoredPosition({0.0f, -336.0f});
    made.elements.push_back(title);

    Text* body = Label("Body", *card, "completed_body", BodyFontSize, WorkbookArt::SoftInk, FontStyle::Normal,
                       TextAnchor::UpperCenter, true);
    RectTransform& bodyRect = body->GetRectTransform();
    bodyRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    bodyRect.SetPivot({0.5f, 1.0f});
    bodyRect.SetSizeDelta({-120.0f, 130.0f});
    bodyRect.SetAnchoredPosition({0.0f, -444.0f});
    made.elements.push_back(body);

    RectTransform* ok = Placed("OkButton", *card, {0.5f, 0.0f}, {0.5f, 0.0f}, {OkWidthUnits, OkHeightUnits}, {0.0f, 64.0f});
    Image* okFace = AddImage(*ok, WorkbookArt::RoundedRect(), WorkbookArt::Accent, true);
    made.elements.push_back(okFace);
    made.elements.push_back(
        Label("Text", *ok, "ok", OkFontSize, Color::white, FontStyle::Bold, TextAnchor::MiddleCenter, true));
    ok->GetGameObject().AddComponent<Button>()->SetTargetGraphic(okFace);

    RectTransform* close = Placed("CloseButton", *card, {1.0f, 1.0f}, {1.0f, 1.0f}, {CloseUnits, CloseUnits},
                                  {-28.0f, -28.0f});
    Image* closeFace = AddImage(*close, WorkbookArt::Circle(), WorkbookArt::Quiet, true);
    made.elements.push_back(closeFace);
    made.elements.push_back(Icon("Icon", *close, WorkbookArt::CloseIcon(), WorkbookArt::SoftInk, 64.0f));
    close->GetGameObject().AddComponent<Button>()->SetTargetGraphic(closeFace);

    made.plane->SetActive(false);
    return made;
}
}  // namespace

void NewWorkbookTemplate::RegisterTemplates()
{
    Templates::Register(ColorsPageTemplate, BuildPage);
    Templates::Register(ColorImageTemplate, BuildSwatch);
    Templates::Register(PagePointTemplate, BuildPoint);
}

NewWorkbook* NewWorkbookTemplate::Build(NewWorkbookManager& session, const Scene2D& scene)
{
    RegisterTemplates();
    session.SetNumberColoring(scene.numberColoring);
    session.SetColoringVideo(scene.coloringVideo);
    session.SetCameraManager(scene.cameraManager);
    RectTransform* windowRect = scene.window;
    Canvas* canvas = scene.canvas;
    if (!windowRect || !canvas) {
        Log::Error("game2d: the 2D scene has no canvas or game window rectangle; the game window is not built");
        return nullptr;
    }

    // The scene's window stack lives on the UI root, the canvas.
    WindowManager* windows = canvas->GetGameObject().AddComponent<WindowManager>();
    windows->SetUiParent(&canvas->GetTransform());
    windows->SetCanvas(canvas);

    const Vector2 canvasSize = canvas->GetSize();
    const float canvasWidth = canvasSize.x > 0.0f ? canvasSize.x : ReferenceCanvasWidth;
    const float canvasHeight = canvasSize.y > 0.0f ? canvasSize.y : ReferenceCanvasHeight;

    NewWorkbook* window = windowRect->GetGameObject().AddComponent<NewWorkbook>();
    // The window does not slide as a whole: its bars slide in on their own.
    window->SetOpenStyle(BaseWindow::WindowOpenStyle::None);
    session.SetWorkbook(window);

    // Under the bars: the surface whose touches paint, pan and zoom the picture.
    RectTransform* surface = Stretched("InputSurface", *windowRect);
    AddImage(*surface, nullptr, Color::clear, true);
    InputReceiver* input = surface->GetGameObject().AddComponent<InputReceiver>();
    input->SetCanvas(canvas);
    input->SetCameraManager(scene.cameraManager);
    input->SetNumberColoring(scene.numberColoring);

    RectTransform* content = Stretched("Content", *windowRect);
    RectTransform* topBar = BuildTopBar(*content, *window);
    const PaletteBuild palette = BuildPalette(*content, canvasWidth, canvasHeight);

    // The loupe shows over the bars, where a finger near an edge pushes it.
    if (Loupe* loupe = scene.loupe) {
        loupe->GetTransform().SetAsLastSibling();
        if (Graphic* image = loupe->GetGameObject().GetComponent<Graphic>()) image->SetRaycastTarget(false);
    }

    // Covers the picture while its layers are set up, and takes the touches meanwhile.
    RectTransform* block = Stretched("BlockPlane", *windowRect);
    AddImage(*block, nullptr, WorkbookArt::Backdrop, true);

    const PlateBuild plate = BuildCompletionPlate(*windowRect);
    const Handle<NewWorkbook> owner(window);
    if (Transform* ok = plate.plane->GetTransform().Find("Card/OkButton"))
        ok->GetGameObject().GetComponent<Button>()->onClick.Subscribe([owner] {
            if (NewWorkbook* live = owner.Get()) live->OkButtonClick();
        });
    if (Transform* close = plate.plane->GetTransform().Find("Card/CloseButton"))
        close->GetGameObject().GetComponent<Button>()->onClick.Subscribe([owner] {
            if (NewWorkbook* live = owner.Get()) live->CloseCompletedPlateButtonClick();
        });

    NewWorkbook::Parts parts;
    parts.content = content;
    parts.topPanels = {topBar};
    parts.bottomPanels = {palette.bottomBar};
    parts.colorPanelAnimator = palette.hint;
    parts.colorsPanel = palette.panel;
    parts.blockPlane = &block->GetGameObject();
    parts.completedPlane = plate.plane;
    parts.completePlateElements = plate.elements;
    parts.workspace = scene.workspace;
    window->SetParts(parts);

    windowRect->GetGameObject().SetActive(false);
    return window;
}
