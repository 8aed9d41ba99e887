/*
 * Builds the object tree of the colouring window in code: an input surface, a top bar, a paged
 * palette, a covering plane and a completion plate. Build is the entry point. It registers the
 * templates for palette pages, swatches and page dots, gives the scene's pieces to the session,
 * then creates the layers in back-to-front order, since later siblings draw over earlier ones and
 * take touches first. The helpers return raw pointers to what they made, which are gathered into
 * Parts structures and handed over once the pieces exist. Click handlers hold handles or look up
 * the session when clicked, so a click after the target is gone does nothing. The window ends up
 * inactive, and its visible graphics are then listed for the renderer to prepare.
 */
#include "src/game2d/NewWorkbookTemplate.h"

#include "engine/core/Animation.h"
#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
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
#include "src/daily/DailyGameTemplate.h"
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
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/ThemeSprites.h"
#include "src/ui/kit/UiBuild.h"
#include "src/ui/localisation/TranslatedLabel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {
// Used only when the canvas reports a size that is not positive, each axis on its own: a canvas of
// 0 by 1334 is laid out as 1080 by 1334.
constexpr float ReferenceCanvasHeight = 1920.0f;
constexpr float ReferenceCanvasWidth = 1080.0f;

// Buttons on the right of the bar are placed by their distance from its right edge. The first sits
// at 36, the next at 36 + 108 + 24 = 168, so a change to the button size or gap moves the second
// one along.
constexpr float BarButtonUnits = 108.0f;
constexpr float BarIconUnits = 62.0f;
constexpr float BarInsetUnits = 36.0f;
constexpr float BarGapUnits = 24.0f;
constexpr float ShadowUnits = 18.0f;
// The bars' shadow sprites are black; this keeps them faint.
constexpr Color ShadowTint{1.0f, 1.0f, 1.0f, 0.5f};

constexpr float SwatchInsetUnits = 9.0f;
constexpr float MarkUnits = 54.0f;
constexpr float DotUnits = 14.0f;

constexpr float BadgeWidthUnits = 214.0f;
constexpr float BadgeHeightUnits = 84.0f;
constexpr float BadgeMarginUnits = 24.0f;
constexpr float ChipUnits = 52.0f;

// The three pills and their two gaps take 3 * 300 + 2 * 36 = 972 units, which fits the 1080-unit
// reference width with 54 left on each side. The pills are not shrunk by their row, so a wider
// pill or a fourth one has to be checked against this sum.
constexpr float ToolWidthUnits = 300.0f;
constexpr float ToolHeightUnits = 88.0f;
constexpr float ToolIconUnits = 60.0f;
constexpr float ToolGapUnits = 36.0f;

// The card's contents are placed by fixed distances inside these 800 units of height;
// BuildCompletionPlate has to be adjusted together with them.
constexpr float CardWidthUnits = 840.0f;
constexpr float CardHeightUnits = 800.0f;
constexpr float DoneBadgeUnits = 260.0f;
constexpr float OkWidthUnits = 560.0f;
constexpr float OkHeightUnits = 132.0f;
constexpr float CloseUnits = 96.0f;

// Lengths of whole states in seconds. The keyframes below are written as shares of these, from 0
// to 1, so changing a length stretches the motion without touching its keys.
constexpr float BadgeShowSeconds = 0.25f;
constexpr float BadgeHideSeconds = 0.2f;
constexpr float LabelPulseSeconds = 0.2f;
constexpr float HintSeconds = 2.4f;
constexpr float HintTravelUnits = 26.0f;

// An icon of the given side in the middle of its parent.
Image* Icon(const std::string& name, Transform& parent, std::shared_ptr<Sprite> sprite, Color color, float side)
{
    return UiBuild::AddIcon(*UiBuild::Placed(name, parent, {.size = {side, side}}), std::move(sprite), color);
}

// The face has to be a raycast target, or taps would pass through the button. The handler is
// stored in the button and can outlive the caller's locals, so it should capture handles or
// values, not references to locals.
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
    // The square is inset by 9 on each side, so at this size the visible tile is 82 units wide and
    // neighbouring swatches placed edge to edge show a gap of 18. The square is stretched, so it
    // follows if the root is resized.
    rect.SetSizeDelta({100.0f, 100.0f});
    ColorImage* swatch = root.AddComponent<ColorImage>();

    RectTransform* square = UiBuild::Stretched("Square", rect);
    square->SetOffsetMin({SwatchInsetUnits, SwatchInsetUnits});
    square->SetOffsetMax({-SwatchInsetUnits, -SwatchInsetUnits});
    Image* face = UiBuild::AddRounded(*square, Color::white, Corner::Control, {.raycast = true});
    // The button can only hold a handle here: the lookup at click time gives null once the swatch
    // is gone, and the click is then dropped.
    const Handle<ColorImage> owner(swatch);
    Button* button = MakeButton(*square, *face, [owner] {
        if (ColorImage* clicked = owner.Get()) clicked->Click();
    });
    // A finished swatch shows its own colour at half alpha, not the button's grey disabled tint.
    ColorBlock colors = button->GetColors();
    colors.disabledColor = Color::white;
    button->SetColors(colors);
    // A hairline so pale colours still read as a tile on the white bar.
    UiBuild::AddImage(*UiBuild::Stretched("Edge", *square), ThemeSprites::RoundedFrame(Corner::Control), Theme::Edge);

    // Created after the face and the edge, so the number draws over both. It starts empty because
    // a template does not know which colour it will stand for.
    Text* title = UiBuild::AddLabel(*UiBuild::Stretched("Number", *square), "",
                                    {.fontSize = Theme::BodySize, .color = Color::black, .fontStyle = FontStyle::Bold});
    Image* mark = Icon("Mark", *square, WorkbookArt::CheckIcon(), Color::black, MarkUnits);
    // New swatches start unfinished, so the check mark is off. The swatch gets the mark's object
    // rather than its image, so it can be switched on and off as a whole.
    mark->GetGameObject().SetActive(false);

    swatch->SetImage(face);
    swatch->SetTitle(title);
    swatch->SetMark(&mark->GetGameObject());
}

void BuildPage(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    ColorsPage* page = root.AddComponent<ColorsPage>();
    // The page is given the key under which RegisterTemplates registers BuildSwatch, not an
    // object. Registration order does not matter, but both templates have to be registered before
    // a page makes its swatches.
    page->SetColorPrefab(NewWorkbookTemplate::ColorImageTemplate);
    // Two rows from the page's top: the first row on top, the second under it.
    RectTransform* firstRow = UiBuild::Placed("FirstRow", rect, {.anchor = {0.0f, 1.0f}, .pivot = {0.0f, 1.0f}});
    RectTransform* secondRow = RectTransform::Create("SecondRow", &rect);
    // Anchor and pivot are both the page's bottom-left corner, while the first row uses the
    // top-left one. The distance between the rows therefore follows the page's height. The zero
    // size makes the row a mere origin for what is put in it.
    secondRow->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    secondRow->SetPivot({0.0f, 0.0f});
    secondRow->SetSizeDelta({0.0f, 0.0f});
    page->SetRows(firstRow, secondRow);
}

void BuildPoint(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    // Positions of a dot are measured from the middle of its parent, so a row of dots can be
    // centred with offsets on both sides of zero.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({DotUnits, DotUnits});
    UiBuild::AddCircle(rect, Theme::Ink);
}

// --- Animations ---------------------------------------------------------------

void SetGroupAlpha(GameObject& object, float alpha)
{
    // Does nothing on an object without a CanvasGroup, so a fade track on such an object would run
    // with no visible effect. The badge gets its group in BuildPalette.
    if (CanvasGroup* group = object.GetComponent<CanvasGroup>()) group->SetAlpha(alpha);
}

void SetUniformScale(GameObject& object, float scale) { object.GetTransform().SetLocalScale({scale, scale, 1.0f}); }

void AddBadgeStates(Animator& animator)
{
    // The fade and the growth reach their peak together at 0.6 of the state, which is 0.6 * 0.25 =
    // 0.15 seconds. The scale overshoots to 1.06 there and uses the rest of the time to settle at
    // exactly 1, the size the hide state starts from.
    AnimationState show(ColorsPanel::BadgeShowState, BadgeShowSeconds);
    show.AddTrack<float>({{0.0f, 0.0f}, {0.6f, 1.0f}}, SetGroupAlpha);
    show.AddTrack<float>({{0.0f, 0.82f}, {0.6f, 1.06f}, {1.0f, 1.0f}}, SetUniformScale);
    animator.AddState(std::move(show));
    // Starts at full alpha and scale 1, where the show state ends, so playing one after the other
    // does not jump.
    AnimationState hide(ColorsPanel::BadgeHideState, BadgeHideSeconds);
    hide.AddTrack<float>({{0.0f, 1.0f}, {1.0f, 0.0f}}, SetGroupAlpha);
    hide.AddTrack<float>({{0.0f, 1.0f}, {1.0f, 0.85f}}, SetUniformScale);
    animator.AddState(std::move(hide));
}
}  // namespace

namespace {
void AddLabelPulse(Animator& animator)
{
    // The label jumps to 1.28 at once and shrinks back. The last key must stay at 1, since that is
    // the scale the label is left with between pulses.
    AnimationState pulse(ColorsPanel::LabelChangeState, LabelPulseSeconds);
    pulse.AddTrack<float>({{0.0f, 1.28f}, {1.0f, 1.0f}}, SetUniformScale);
    animator.AddState(std::move(pulse));
}

// A little arrow at the left of the page dots that nudges towards the tools
// page three times. Its controller sits on an object that stays hidden, so
// the nudging holds until the window lets it run (culling set to always animate).
Animator* BuildToolsHint(RectTransform& points, RectTransform& panel)
{
    // The icon is made in the middle of its parent and then anchored to the left edge, 64 units
    // in. The hint moves it 26 units further left, to 38, which with half of its 40-unit width
    // still leaves 18 units to the edge.
    Image* arrow = Icon("ToolsHint", points, WorkbookArt::BackIcon(), Theme::Accent, 40.0f);
    RectTransform& arrowRect = arrow->GetRectTransform();
    arrowRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    const float restX = 64.0f;
    arrowRect.SetAnchoredPosition({restX, 0.0f});
    // The animator sits on the driver object, not on the arrow, so the tracks below ignore the
    // object passed to them and reach the arrow through this handle.
    const Handle<Image> target(arrow);
    AnimationState hint("Hint", HintSeconds);
    std::vector<Keyframe<float>> alpha{{0.0f, 0.0f}, {0.06f, 1.0f}, {0.9f, 1.0f}, {1.0f, 0.0f}};
    std::vector<Keyframe<float>> nudge;
    constexpr int Nudges = 3;
    for (int i = 0; i < Nudges; ++i) {
        // Each nudge starts 0.3 after the previous one and takes 0.26: the starts are 0.05, 0.35
        // and 0.65, the furthest points 0.17, 0.47 and 0.77. The last return is at 0.91, while the
        // arrow fades out. A fourth nudge would start at 0.95 and end at 1.21, past the end of the
        // state, so adding one means tightening the spacing.
        const float start = 0.05f + 0.3f * static_cast<float>(i);
        nudge.push_back({start, 0.0f});
        nudge.push_back({start + 0.12f, -HintTravelUnits});
        nudge.push_back({start + 0.26f, 0.0f});
    }
    hint.AddTrack<float>(std::move(alpha), [target](GameObject&, const float& value) {
        if (Image* image = target.Get()) {
            // Only the alpha is replaced; reading the colour back first keeps the arrow's tint.
            Color color = image->GetColor();
            color.a = value;
            image->SetColor(color);
        }
    });
    hint.AddTrack<float>(std::move(nudge), [target, restX](GameObject&, const float& value) {
        // The keys are offsets from the resting place, not positions, so the resting place can
        // change without rewriting them. Here x runs between 64 and 38.
        if (Image* image = target.Get()) image->GetRectTransform().SetAnchoredPosition({restX + value, 0.0f});
    });

    RectTransform* driver = RectTransform::Create("HintDriver", &panel);
    Animator* animator = driver->GetGameObject().AddComponent<Animator>();
    animator->AddState(std::move(hint));
    // This mode is what makes hiding the driver hold the clip. The clip is already playing when
    // the object is switched off below, so switching the mode is enough to let it run, with no
    // further call to Play.
    animator->SetCullingMode(AnimatorCullingMode::CullWhenInactive);
    animator->Play("Hint");
    driver->GetGameObject().SetActive(false);
    return animator;
}

// Pointers to objects that belong to the scene tree, passed from MakeToolPill to BuildToolsPage
// while the page is being built. The struct owns nothing, so it must not be kept past the life of
// the pill.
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
    pill.rect = UiBuild::Placed(name, row, {.size = {ToolWidthUnits, ToolHeightUnits}});
    Image* face = UiBuild::AddRounded(*pill.rect, Theme::QuietFill, Corner::Control, {.raycast = true});
    // The button gets no click handler here, as the pill does not know its tool yet. AddTool finds
    // this button on the same object and subscribes to it, so it has to be added first.
    pill.rect->GetGameObject().AddComponent<Button>()->SetTargetGraphic(face);
    pill.icon = Icon("Icon", *pill.rect, std::move(sprite), iconColor, ToolIconUnits);
    RectTransform& iconRect = pill.icon->GetRectTransform();
    iconRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    // The icon's centre is at 88 / 2 + 6 = 50, so the 60-unit icon covers 20 to 80. The label
    // starts at 88 + 12 = 100 and stops 12 short of the right edge, which leaves it 188 units. A
    // longer translation has to fit into that.
    iconRect.SetAnchoredPosition({ToolHeightUnits / 2.0f + 6.0f, 0.0f});
    Text* label = TranslatedLabel::Add(*UiBuild::Stretched("Label", *pill.rect), labelKey,
                                       {.fontSize = Theme::CaptionSize, .color = Theme::Ink,
                                        .alignment = TextAnchor::MiddleLeft, .fontStyle = FontStyle::Bold});
    label->GetRectTransform().SetOffsetMin({ToolHeightUnits + 12.0f, 0.0f});
    label->GetRectTransform().SetOffsetMax({-12.0f, 0.0f});
    RectTransform* marker = UiBuild::Stretched("Armed", *pill.rect);
    // Negative minimum and positive maximum offsets push the frame 7 units outside the pill on
    // each side, making it 314 by 102, so it rings the face instead of covering its edge.
    marker->SetOffsetMin({-7.0f, -7.0f});
    marker->SetOffsetMax({7.0f, 7.0f});
    UiBuild::AddImage(*marker, ThemeSprites::RoundedFrame(Corner::Control), Theme::Accent);
    pill.marker = &marker->GetGameObject();
    pill.marker->SetActive(false);
    return pill;
}

// The tool buttons sit on the pills; each pill's tap goes to the component on it.
template <typename Tool>
Tool* AddTool(GameObject& pillObject)
{
    // Tool can be any component with a Click method. The pill must already carry its Button:
    // without one the tool is still added and returned, but no tap would reach it.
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
    RectTransform* row = UiBuild::Stretched("Tools", toolsPage);
    row->SetOffsetMin({0.0f, NewWorkbookTemplate::PointsUnits});
    // The row only positions the pills and spaces them around its middle. With child control and
    // forced expansion off, they keep the size MakeToolPill gave them instead of being stretched
    // across the page.
    auto* layout = row->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    layout->SetSpacing(ToolGapUnits);
    layout->SetChildAlignment(TextAnchor::MiddleCenter);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);

    ToolPill lassoPill = MakeToolPill("Lasso", *row, WorkbookArt::LassoIcon(), Theme::Ink, "tool_lasso");
    LassoButton* lasso = AddTool<LassoButton>(lassoPill.rect->GetGameObject());
    lasso->SetImage(lassoPill.icon);
    lasso->SetActivePointer(lassoPill.marker);

    // The bomb and the bulb are tinted white, which leaves the colours of their sprites as they
    // are, while the lasso takes the theme's ink colour.
    ToolPill bombPill = MakeToolPill("Bomb", *row, WorkbookArt::BombIcon(), Color::white, "tool_bomb");
    BombButton* bomb = AddTool<BombButton>(bombPill.rect->GetGameObject());
    bomb->SetImage(bombPill.icon);
    bomb->SetActivePointer(bombPill.marker);

    ToolPill bulbPill = MakeToolPill("Bulb", *row, WorkbookArt::BulbOnIcon(), Color::white, "tool_highlight");
    BulbButton* bulb = AddTool<BulbButton>(bulbPill.rect->GetGameObject());
    // The same image serves as the pill's icon and as the one the bulb swaps its two sprites on,
    // so the sprite given to MakeToolPill is only the starting look.
    bulb->SetImage(bulbPill.icon);
    bulb->SetSprites(WorkbookArt::BulbOnIcon(), WorkbookArt::BulbOffIcon());
    // The bulb shows its state in its icon; it has no armed marker.
    Object::DestroyImmediate(bulbPill.marker);
}
}  // namespace

// A rounded square button of the top bar with its icon.
Button* NewWorkbookTemplate::BarButton(const std::string& name, Transform& bar, float rightInset,
                                       std::shared_ptr<Sprite> icon)
{
    // The sign of the inset picks the side. A negative value means the left edge, and its size is
    // ignored: -1 puts the button at the standard inset of 36. Zero or more is the distance from
    // the right edge, so 168 gives a position of -168.
    const bool left = rightInset < 0.0f;
    const Vector2 side{left ? 0.0f : 1.0f, 0.5f};
    RectTransform* rect = UiBuild::Placed(name, bar,
                                          {.anchor = side, .pivot = side,
                                           .position = {left ? BarInsetUnits : -rightInset, 0.0f},
                                           .size = {BarButtonUnits, BarButtonUnits}});
    Image* face = UiBuild::AddRounded(*rect, Theme::QuietFill, Corner::Control, {.raycast = true});
    Button* button = rect->GetGameObject().AddComponent<Button>();
    button->SetTargetGraphic(face);
    // A null icon leaves an empty face, which the brush switcher relies on to add its own sliding
    // content.
    if (icon) Icon("Icon", *rect, std::move(icon), Theme::Ink, BarIconUnits);
    return button;
}

RectTransform* NewWorkbookTemplate::BuildTopBarFrame(RectTransform& content)
{
    RectTransform* bar = UiBuild::Placed("TopBar", content, {.anchor = {0.0f, 1.0f}, .pivot = {0.5f, 1.0f},
                                                             .size = {0.0f, NewWorkbookTemplate::TopBarUnits}});
    // Placed set a single anchor point; spreading the anchors across the top turns the zero width
    // into "as wide as the parent", so the bar follows the content's width.
    bar->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    // The image has no sprite, but it takes raycasts, so touches on the bar's empty parts do not
    // fall through to the input surface and paint.
    UiBuild::AddImage(*bar, nullptr, Theme::Surface, {.raycast = true});
    RectTransform* shadow = RectTransform::Create("Shadow", bar);
    // Anchored to the bar's bottom edge with the pivot at its own top, so the shadow lies wholly
    // below the bar, over the picture. It takes no height from the bar.
    shadow->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    shadow->SetPivot({0.5f, 1.0f});
    shadow->SetSizeDelta({0.0f, ShadowUnits});
    UiBuild::AddImage(*shadow, WorkbookArt::ShadowBelow(), ShadowTint);
    return bar;
}

namespace {
using BarButtons = NewWorkbookTemplate;

RectTransform* BuildTopBar(RectTransform& content, NewWorkbook& window)
{
    RectTransform* bar = NewWorkbookTemplate::BuildTopBarFrame(content);
    const Handle<NewWorkbook> owner(&window);
    BarButtons::BarButton("BackButton", *bar, -1.0f, WorkbookArt::BackIcon())->onClick.Subscribe([owner] {
        if (NewWorkbook* live = owner.Get()) live->BackButtonClick();
    });
    BarButtons::BarButton("ReplayButton", *bar, BarInsetUnits, WorkbookArt::ReplayIcon())->onClick.Subscribe([] {
        // The session is looked up at the moment of the tap rather than captured, so the button
        // does nothing when there is none.
        if (NewWorkbookManager* session = NewWorkbookManager::Instance()) session->PlayVideo();
    });

    // The brush switcher: its icons slide inside a frame that clips them.
    Button* switcherButton = BarButtons::BarButton("BrushSwitcher", *bar, BarInsetUnits + BarButtonUnits + BarGapUnits, nullptr);
    GameObject& switcherObject = switcherButton->GetGameObject();
    switcherObject.AddComponent<RectMask2D>();
    BrushTypeSwitcher* switcher = switcherObject.AddComponent<BrushTypeSwitcher>();
    RectTransform* sliding = UiBuild::Stretched("Content", switcherObject.GetTransform());
    Image* singular = Icon("Singular", *sliding, WorkbookArt::SingleBrushIcon(), Theme::Ink, BarIconUnits);
    Image* plural = Icon("Plural", *sliding, WorkbookArt::StrokeBrushIcon(), Theme::Accent, BarIconUnits);
    // Both icons are built on the same spot, so one has to start hidden. This one matches the
    // single brush being the look at the start.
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

}  // namespace

NewWorkbookTemplate::PaletteBuild NewWorkbookTemplate::BuildPalette(RectTransform& content, float canvasWidth,
                                                                    float canvasHeight)
{
    PaletteBuild made;
    // The height is a share of the canvas, so the palette keeps its proportion to the screen. The
    // bar, the panel and each page start from this one value and must agree.
    const float designHeight = NewWorkbookTemplate::PaletteDesignShare * canvasHeight;
    RectTransform* bar = RectTransform::Create("BottomBar", &content);
    bar->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    bar->SetPivot({0.5f, 0.0f});
    bar->SetSizeDelta({0.0f, designHeight});
    UiBuild::AddImage(*bar, nullptr, Theme::Surface, {.raycast = true});
    // The bar takes its height from its children: the column reads the panel's preferred height
    // and the fitter below applies the sum to the bar. Changing the panel's LayoutElement is
    // therefore enough to resize the whole bar, and setting the bar's own height directly would be
    // overwritten by the next layout.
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
    // Without this the column would stack the shadow as a row of its own, moving the panel down
    // and adding to the height the fitter computes.
    shadow->GetGameObject().AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    UiBuild::AddImage(*shadow, WorkbookArt::ShadowAbove(), ShadowTint);

    // The panel hangs from the bar's top, so its anchored height is its whole height.
    RectTransform* panelRect = UiBuild::Placed("ColorsPanel", *bar, {.anchor = {0.0f, 1.0f}, .pivot = {0.5f, 1.0f},
                                                                     .size = {canvasWidth, designHeight}});
    LayoutElement* layout = panelRect->GetGameObject().AddComponent<LayoutElement>();
    // Preferred and minimum height are set together, so the column cannot squeeze the panel below
    // its design height. A change of the palette's height has to touch both. The element is passed
    // on in the panel's parts.
    layout->SetPreferredHeight(designHeight);
    layout->SetMinHeight(designHeight);
    ColorsPanel* panel = panelRect->GetGameObject().AddComponent<ColorsPanel>();
    made.panel = panel;

    RectTransform* view = UiBuild::Stretched("Scroll", *panelRect);
    // A fully transparent image that takes raycasts gives drags something to hit in the gaps
    // between swatches. The mask next to it cuts off the pages lying to the side of the current
    // one.
    UiBuild::AddImage(*view, nullptr, Color::clear, {.raycast = true});
    view->GetGameObject().AddComponent<RectMask2D>();
    // The pages and the tools page hang from their parent's top-left corner.
    const Placement page{.anchor = {0.0f, 1.0f}, .pivot = {0.0f, 1.0f}, .size = {canvasWidth, designHeight}};
    PositScrollRect* scroll = UiBuild::AddPagingView(*view, page);
    RectTransform* pages = scroll->GetContent();

    // The tools page shares its parent and its placement with the colour pages, so it scrolls as
    // one page among them, one canvas width wide.
    RectTransform* toolsPage = UiBuild::Placed("ToolsPage", *pages, page);
    RectTransform* inner = RectTransform::Create("Inner", toolsPage);
    inner->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    inner->SetPivot({0.5f, 0.0f});
    inner->SetSizeDelta({0.0f, 0.0f});
    BuildToolsPage(*toolsPage);

    // A strip along the panel's bottom edge, outside the scroll content, so the dots stay put
    // while the pages move. Its height is the same PointsUnits that the tools row leaves free,
    // which keeps the pills off the dots.
    RectTransform* points = RectTransform::Create("Points", panelRect);
    points->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    points->SetPivot({0.5f, 0.0f});
    points->SetSizeDelta({0.0f, NewWorkbookTemplate::PointsUnits});
    made.hint = BuildToolsHint(*points, *panelRect);

    // The cells-left badge floats over the picture just above the palette.
    RectTransform* badge = UiBuild::Placed("RestColorPanel", *panelRect,
                                           {.anchor = {0.0f, 1.0f}, .pivot = {0.0f, 0.0f},
                                            .position = {BadgeMarginUnits, BadgeMarginUnits + ShadowUnits},
                                            .size = {BadgeWidthUnits, BadgeHeightUnits}});
    // The badge's bottom edge is 24 + 18 = 42 units above the panel's top, clear of the bar's
    // shadow. It has to be a child of the panel and not of the scroll view, whose mask would cut
    // it off there.
    UiBuild::AddRounded(*badge, Theme::Surface, Corner::Control);
    UiBuild::AddImage(*UiBuild::Stretched("Edge", *badge), ThemeSprites::RoundedFrame(Corner::Control), Theme::Edge);
    // The group does two jobs: the show and hide states fade the badge through it, and with
    // raycasts off, touches on the badge reach the picture underneath.
    badge->GetGameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    AddBadgeStates(*badge->GetGameObject().AddComponent<Animator>());
    RectTransform* chipRect = UiBuild::Placed("Chip", *badge, {.anchor = {0.0f, 0.5f}, .pivot = {0.0f, 0.5f},
                                                               .position = {22.0f, 0.0f}, .size = {ChipUnits, ChipUnits}});
    Image* chip = UiBuild::AddCircle(*chipRect, Color::white);
    UiBuild::AddImage(*UiBuild::Stretched("Rim", *chipRect), ThemeSprites::Ring(), Theme::Shade);
    Text* count = UiBuild::AddLabel(*UiBuild::Stretched("Count", *badge), "",
                                    {.fontSize = Theme::CalloutSize, .color = Theme::Ink, .fontStyle = FontStyle::Bold});
    // The label starts where the chip ends, at 22 + 52 = 74, so the number is centred in the
    // remaining 140 units rather than in the whole badge.
    count->GetRectTransform().SetOffsetMin({22.0f + ChipUnits, 0.0f});
    // The number has an animator of its own because both the pulse and the badge's states drive a
    // scale. On separate objects they can run at the same time without overwriting each other.
    Animator* countAnimator = count->GetGameObject().AddComponent<Animator>();
    AddLabelPulse(*countAnimator);
    badge->GetGameObject().SetActive(false);

    RectTransform* pointerRect = UiBuild::Stretched("ColorPointer", *panelRect);
    Image* frame = UiBuild::AddImage(*pointerRect, ThemeSprites::RoundedFrame(Corner::Control), Theme::Accent);
    ColorPointer* pointer = pointerRect->GetGameObject().AddComponent<ColorPointer>();
    pointer->SetImage(frame);
    // Pinned to the frame's top-right corner, so the dot stays there whatever size the frame is
    // given.
    RectTransform* corner =
        UiBuild::Placed("Corner", *pointerRect, {.anchor = {1.0f, 1.0f}, .pivot = {1.0f, 1.0f}, .size = {24.0f, 24.0f}});
    UiBuild::AddCircle(*corner, Theme::Accent);
    pointer->SetIphoneXAngle(&corner->GetGameObject());

    // The two prefab entries are template keys; the others are live objects of this palette. The
    // panel receives them in one call at the end, so it never sees a half-filled set.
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

NewWorkbookTemplate::PlateBuild NewWorkbookTemplate::BuildCompletionPlate(RectTransform& window)
{
    PlateBuild made;
    RectTransform* plane = UiBuild::Stretched("CompletedPlane", window);
    made.plane = &plane->GetGameObject();
    // The scrim fills the window and takes raycasts, so nothing behind the open plate can be
    // tapped. Each graphic of the plate is also added to the elements list, which the window
    // receives; a graphic added later belongs there too.
    made.elements.push_back(UiBuild::AddImage(*plane, nullptr, Theme::Scrim, {.raycast = true}));

    // Measured from the card's top, the badge covers 56 to 316, the title 336 to 426 and the body
    // 444 to 574. The button stands 64 above the bottom, so its top is at 800 - 64 - 132 = 604,
    // leaving 30 units below the body. A taller body or card means redoing this sum.
    RectTransform* card = UiBuild::Placed("Card", *plane, {.size = {CardWidthUnits, CardHeightUnits}});
    made.elements.push_back(UiBuild::AddRounded(*card, Theme::Surface, Corner::Card, {.raycast = true}));

    Image* badge = Icon("Badge", *card, WorkbookArt::DoneBadge(), Color::white, DoneBadgeUnits);
    badge->GetRectTransform().SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    badge->GetRectTransform().SetPivot({0.5f, 1.0f});
    badge->GetRectTransform().SetAnchoredPosition({0.0f, -56.0f});
    made.elements.push_back(badge);

    Text* title = TranslatedLabel::Add(*UiBuild::Stretched("Title", *card), "completed_title",
                                       {.fontSize = Theme::DisplaySize, .color = Theme::Ink, .fontStyle = FontStyle::Bold});
    RectTransform& titleRect = title->GetRectTransform();
    // The label was created stretched over the whole card. Anchoring it to the top edge changes
    // what the size means: the width becomes the card's less 80, which is 760, and the height
    // becomes absolute. The size therefore has to be set after the anchors.
    titleRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    titleRect.SetPivot({0.5f, 1.0f});
    titleRect.SetSizeDelta({-80.0f, 90.0f});
    titleRect.SetAnchoredPosition({0.0f, -336.0f});
    made.elements.push_back(title);

    Text* body = TranslatedLabel::Add(*UiBuild::Stretched("Body", *card), "completed_body",
                                      {.fontSize = Theme::BodySize, .color = Theme::SoftInk,
                                       .alignment = TextAnchor::UpperCenter});
    RectTransform& bodyRect = body->GetRectTransform();
    bodyRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    bodyRect.SetPivot({0.5f, 1.0f});
    bodyRect.SetSizeDelta({-120.0f, 130.0f});
    bodyRect.SetAnchoredPosition({0.0f, -444.0f});
    made.elements.push_back(body);

    RectTransform* ok = UiBuild::Placed("OkButton", *card, {.anchor = {0.5f, 0.0f}, .pivot = {0.5f, 0.0f},
                                                            .position = {0.0f, 64.0f},
                                                            .size = {OkWidthUnits, OkHeightUnits}});
    Image* okFace = UiBuild::AddRounded(*ok, Theme::Accent, Corner::Control, {.raycast = true});
    made.elements.push_back(okFace);
    made.elements.push_back(
        TranslatedLabel::Add(*UiBuild::Stretched("Text", *ok), "ok",
                             {.fontSize = Theme::HeadingSize, .color = Theme::OnAccent, .fontStyle = FontStyle::Bold}));
    // The two buttons are returned without handlers, because this method only knows the window's
    // rectangle. Build connects them once it has the window component.
    made.ok = ok->GetGameObject().AddComponent<Button>();
    made.ok->SetTargetGraphic(okFace);

    RectTransform* close = UiBuild::Placed("CloseButton", *card,
                                           {.anchor = {1.0f, 1.0f}, .pivot = {1.0f, 1.0f}, .position = {-28.0f, -28.0f},
                                            .size = {CloseUnits, CloseUnits}});
    Image* closeFace = UiBuild::AddCircle(*close, Theme::QuietFill, {.raycast = true});
    made.elements.push_back(closeFace);
    made.elements.push_back(Icon("Icon", *close, WorkbookArt::CloseIcon(), Theme::SoftInk, 64.0f));
    made.close = close->GetGameObject().AddComponent<Button>();
    made.close->SetTargetGraphic(closeFace);

    made.plane->SetActive(false);
    return made;
}

void NewWorkbookTemplate::RegisterTemplates()
{
    // Links each key to the function that fills a fresh object. Build calls this before anything
    // else, so the keys handed to the panel and the pages are known by the time they are used.
    Templates::Register(ColorsPageTemplate, BuildPage);
    Templates::Register(ColorImageTemplate, BuildSwatch);
    Templates::Register(PagePointTemplate, BuildPoint);
}

ColouringWindow::Parts NewWorkbookTemplate::PartsOf(RectTransform& content, RectTransform& topBar,
                                                    const PaletteBuild& palette, GameObject& blockPlane,
                                                    const PlateBuild& plate, RectTransform* workspace)
{
    ColouringWindow::Parts parts;
    parts.content = &content;
    parts.topPanels = {&topBar};
    parts.bottomPanels = {palette.bottomBar};
    // This is the animator of the tools hint on its hidden driver, not one on the panel itself.
    // Through it the window can change the culling mode and let the waiting hint run.
    parts.colorPanelAnimator = palette.hint;
    parts.colorsPanel = palette.panel;
    parts.blockPlane = &blockPlane;
    parts.completedPlane = plate.plane;
    parts.completePlateElements = plate.elements;
    parts.workspace = workspace;
    return parts;
}

namespace {
// The window shows a few frames after the scene is built: every kind of quad
// it draws (each texture and material, blended, and opaque where it may be)
// is drawn unseen in the scene's first frame, so that the window's first
// frame finds what drawing it takes made ready.
void PrepareToDrawTheWindow(const GameObject& window)
{
    std::vector<QuadStyle> styles;
    // Two styles count as the same when texture, render texture, material and opacity all match,
    // so a hundred images sharing one sprite sheet and material add a single entry. The linear
    // search suits the short list that is left.
    const auto add = [&styles](const TextureRef& texture, const Material* material, bool opaque) {
        const bool known = std::any_of(styles.begin(), styles.end(), [&](const QuadStyle& style) {
            return style.texture.texture == texture.texture && style.texture.renderTexture == texture.renderTexture &&
                   style.material == material && style.opaque == opaque;
        });
        if (!known) styles.push_back({texture, material, std::nullopt, opaque});
    };
    // Inactive objects have to be included, as Build has already switched the window off and its
    // whole tree would otherwise be skipped.
    for (const Graphic* graphic : window.GetComponentsInChildren<Graphic>(true)) {
        // Only what shows when the window does: hidden pages and the completion plate wait for their own time.
        bool shows = graphic->IsEnabled();
        // Climbs from the graphic up to the window but stops before testing the window itself,
        // which is inactive at this point. Each ancestor's own flag is read for the same reason:
        // the state in the hierarchy would be off for the entire tree.
        for (const Transform* at = &graphic->GetTransform(); shows && at && at != &window.GetTransform(); at = at->GetParent())
            shows = at->GetGameObject().IsActiveSelf();
        if (!shows) continue;
        const TextureRef texture = graphic->GetMainTexture();
        add(texture, graphic->GetMaterial().get(), false);
        // The blended entry is added in either case; a graphic with opaque texels needs a second
        // one, since opaque and blended quads are kept apart in the list.
        if (graphic->HasOpaqueTexels()) add(texture, graphic->GetMaterial().get(), true);
    }
    Renderer::PrepareToDrawQuads(styles);
}
}  // namespace

NewWorkbook* NewWorkbookTemplate::Build(NewWorkbookManager& session, const Scene2D& scene)
{
    RegisterTemplates();
    // The session gets these before the check below, so it holds them even when the window cannot
    // be built and null is returned. Callers have to handle that null.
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
    // The session knows the window from here on, but the window's parts are only set near the end
    // of this method, so nothing in between may use them.
    session.SetWorkbook(window);

    // Under the bars: the surface whose touches paint, pan and zoom the picture.
    RectTransform* surface = UiBuild::Stretched("InputSurface", *windowRect);
    // The image draws nothing visible; it is there so touches have something to hit. Being the
    // first layer made here, it only gets those that the bars and planes above do not take.
    UiBuild::AddImage(*surface, nullptr, Color::clear, {.raycast = true});
    InputReceiver* input = surface->GetGameObject().AddComponent<InputReceiver>();
    input->SetCanvas(canvas);
    input->SetCameraManager(scene.cameraManager);
    input->SetNumberColoring(scene.numberColoring);

    RectTransform* content = UiBuild::Stretched("Content", *windowRect);
    RectTransform* topBar = BuildTopBar(*content, *window);
    const PaletteBuild palette = BuildPalette(*content, canvasWidth, canvasHeight);

    // The loupe shows over the bars, where a finger near an edge pushes it.
    if (Loupe* loupe = scene.loupe) {
        // Last only as of this moment: the block plane and the completion plate are created
        // afterwards, so if the loupe shares the window as parent, they cover it. Its image takes
        // no raycasts, or it would catch the very touches that move it.
        loupe->GetTransform().SetAsLastSibling();
        if (Graphic* image = loupe->GetGameObject().GetComponent<Graphic>()) image->SetRaycastTarget(false);
    }

    // Covers the picture while its layers are set up, and takes the touches meanwhile.
    RectTransform* block = UiBuild::Stretched("BlockPlane", *windowRect);
    // Made after the content, so it covers the bars as well as the picture, and before the plate,
    // which must be able to show above it.
    UiBuild::AddImage(*block, nullptr, Theme::Background, {.raycast = true});

    const PlateBuild plate = BuildCompletionPlate(*windowRect);
    // Over the plate, so a daily picture's stars show on it.
    DailyGameTemplate::Build(*windowRect, NewWorkbookTemplate::TopBarUnits + 30.0f);
    // The button handlers live in the plate's objects, so they hold the window by handle and skip
    // the call when it no longer exists.
    const Handle<NewWorkbook> owner(window);
    plate.ok->onClick.Subscribe([owner] {
        if (NewWorkbook* live = owner.Get()) live->OkButtonClick();
    });
    plate.close->onClick.Subscribe([owner] {
        if (NewWorkbook* live = owner.Get()) live->CloseCompletedPlateButtonClick();
    });

    // Comes after the last piece has been built, because the parts are plain pointers copied from
    // the palette and plate results, which are locals of this method.
    window->SetParts(PartsOf(*content, *topBar, palette, block->GetGameObject(), plate, scene.workspace));

    // The window waits hidden until it is opened. The preparation below runs after this and
    // disregards the window's own inactive state, so it still finds the graphics that will show
    // first.
    windowRect->GetGameObject().SetActive(false);
    PrepareToDrawTheWindow(windowRect->GetGameObject());
    return window;
}
