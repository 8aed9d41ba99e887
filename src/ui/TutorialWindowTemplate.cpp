/*
 * Builds the tutorial window's object tree in code and registers that builder under the window's
 * template name. Build lays out the background, the paging view with its pages, the dots and the
 * close button, then passes the parts to TutorialWindow through SetParts. Each page gets its title
 * and text from BuildPage and its demonstration from a separate function. The moving
 * demonstrations put a controller and an Animator on the same object, because the animation
 * callbacks look the controller up on the object being animated.
 */
#include "src/ui/TutorialWindowTemplate.h"

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/ui/MenuIcons.h"
#include "src/ui/TutorAnimationControllers.h"
#include "src/ui/TutorialWindow.h"
#include "src/ui/kit/PositScrollRect.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/UiBuild.h"
#include "src/ui/localisation/TranslatedLabel.h"

#include <memory>
#include <string>
#include <vector>

namespace {
// The size pages are laid out with here; TutorialWindow::Init later replaces it with the window's
// real size.
constexpr float PageWidthUnits = 1080.0f;
constexpr float PageHeightUnits = 1920.0f;
constexpr float DemoUnits = 560.0f;
// Above the page text, whatever the window's height.
constexpr float DemoRaiseUnits = 200.0f;
constexpr int DemoTexels = 24;
// Tied to the demos array in Build, which holds one function fewer than this, and to the
// tutorial_page_1 to tutorial_page_5 texts. Raising it without adding a demo would leave a null
// function pointer in the array.
constexpr int PageCount = 5;
constexpr float DotUnits = 28.0f;
// Measured from one dot's place to the next, not between their edges: with dots 28 wide, 28 units
// stay clear.
constexpr float DotGapUnits = 56.0f;
constexpr const char* DemoState = "Demo";

// The demonstration picture: a white card of faint cells, the flower's head
// and stem in the grey of cells still to colour.
std::shared_ptr<Texture2D> DemoPicture(bool coloured)
{
    // Every call makes a fresh texture, so the picture and the loupe of the brush demonstration
    // don't share pixels.
    auto texture = std::make_shared<Texture2D>(DemoTexels, DemoTexels);
    texture->SetFilterMode(FilterMode::Point);
    for (int y = 0; y < DemoTexels; ++y)
        for (int x = 0; x < DemoTexels; ++x) {
            // A checkerboard: cells whose x + y is even, such as (0, 0), get the lighter shade,
            // and their direct neighbours the darker one.
            const float shade = (x + y) % 2 == 0 ? 0.97f : 0.93f;
            texture->SetPixel(x, y, {shade, shade, shade, 1.0f});
        }
    const Color head = coloured ? Color{0.976f, 0.93f, 0.353f, 1.0f} : Color{0.80f, 0.80f, 0.82f, 1.0f};
    const Color stem = coloured ? Color{0.682f, 0.8f, 0.333f, 1.0f} : Color{0.72f, 0.73f, 0.75f, 1.0f};
    // The head fills 5 by 4 cells, 20 in all. The stem is column 14 from row 9 to 14, ending right
    // where the head's first row begins, with three more cells beside it, which makes 9.
    for (int y = 15; y <= 18; ++y)
        for (int x = 12; x <= 16; ++x) texture->SetPixel(x, y, head);
    for (int y = 9; y <= 14; ++y) texture->SetPixel(14, y, stem);
    texture->SetPixel(13, 12, stem);
    texture->SetPixel(13, 13, stem);
    texture->SetPixel(15, 11, stem);
    texture->Apply();
    return texture;
}

std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture2D> texture)
{
    // Measured into a local first, because the std::move in the next statement may leave the
    // pointer empty.
    const Rect whole{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Sprite::Create(std::move(texture), whole, {0.5f, 0.5f});
}

Image* DemoImage(const std::string& name, RectTransform& parent, Placement placement, std::shared_ptr<Texture2D> picture)
{
    RectTransform* rect = UiBuild::Placed(name, parent, placement);
    Image* image = UiBuild::AddImage(*rect, Whole(std::move(picture)), Color::white);
    image->SetPreserveAspect(true);
    return image;
}

// A looping demonstration: -1 at its start, then one painting event per cell.
template <typename Controller>
AnimationState PaintingState(float seconds, int cells)
{
    // All events share one handler and differ in the index they pass. The first passes -1 at time
    // 0, so on each loop the controller hears of the start before any cell.
    AnimationState state(DemoState, seconds, true);
    auto handler = [](GameObject& object, int index) {
        // The controller is looked up when the event fires; an object without one ignores the
        // event.
        if (Controller* controller = object.GetComponent<Controller>()) controller->AnimationEventHandler(index);
    };
    state.AddEvent(0.0f, handler, -1);
    // Spreads the cells evenly from 0.1 and stays below 0.8 for any count. With 16 cells, index 0
    // falls at 0.1, index 8 at 0.45 and index 15 at about 0.756. With no cells the loop doesn't
    // run, so nothing is divided by zero.
    for (int i = 0; i < cells; ++i)
        state.AddEvent(0.1f + 0.7f * static_cast<float>(i) / static_cast<float>(cells), handler, i);
    return state;
}

// The animator plays its one state whenever its page is shown.
void Animate(GameObject& object, AnimationState state)
{
    // Copied before the state is moved into the animator, since the name is still needed for
    // SetDefaultState.
    const std::string name = state.Name();
    Animator* animator = object.AddComponent<Animator>();
    animator->AddState(std::move(state));
    animator->SetDefaultState(name);
}

// What Build needs of a finished page: the component to hand to the window, and the content
// rectangle the demonstration is built into.
struct Page {
    TutorialPage* page = nullptr;
    RectTransform* content = nullptr;
};

Page BuildPage(RectTransform& pages, int index)
{
    // Names and text keys count from 1, so index 0 gives "Page1" and "tutorial_page_1".
    RectTransform* rect = UiBuild::Placed("Page" + std::to_string(index + 1), pages,
                                          {.anchor = {0.0f, 1.0f}, .pivot = {0.0f, 1.0f}, .size = {PageWidthUnits, PageHeightUnits}});
    TutorialPage* page = rect->GetGameObject().AddComponent<TutorialPage>();
    // Content stretches with the page, so everything below it follows when Init resizes the page
    // to the window.
    RectTransform* content = UiBuild::Stretched("Content", *rect);
    page->m_content = &content->GetGameObject();
    // The title hangs from the top edge and the text below stands on the bottom edge, covering 520
    // to 780 units above it. A taller window therefore widens the space between them, where the
    // demonstration goes.
    TranslatedLabel::Add(*UiBuild::Placed("Title", *content, {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f},
                                                               .position = {0.0f, -220.0f}, .size = {900.0f, 100.0f}}),
                         "tutorial_title", {.fontSize = Theme::TitleSize, .color = Theme::Ink, .fontStyle = FontStyle::Bold});
    TranslatedLabel::Add(*UiBuild::Placed("Text", *content, {.anchor = {0.5f, 0.0f}, .pivot = {0.5f, 0.0f},
                                                              .position = {0.0f, 520.0f}, .size = {900.0f, 260.0f}}),
                         "tutorial_page_" + std::to_string(index + 1),
                         {.fontSize = Theme::HeadingSize, .color = Theme::SoftInk, .alignment = TextAnchor::UpperCenter});
    return {page, content};
}

void BuildPaletteDemo(RectTransform& content)
{
    // The first two are the same yellow and green that DemoPicture uses for the coloured head and
    // stem.
    const Color colours[] = {{0.976f, 0.93f, 0.353f, 1.0f}, {0.682f, 0.8f, 0.333f, 1.0f}, {0.95f, 0.55f, 0.45f, 1.0f},
                             {0.45f, 0.65f, 0.95f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        // Places the swatches at x = -270, -90, 90 and 270, evenly about the middle; at 150 wide
        // they leave 30 units between neighbours.
        RectTransform* swatch = UiBuild::Placed("Swatch" + std::to_string(i + 1), content,
                                                {.position = {-270.0f + 180.0f * static_cast<float>(i), DemoRaiseUnits}, .size = {150.0f, 150.0f}});
        UiBuild::AddCircle(*swatch, colours[i]);
        UiBuild::AddLabel(*swatch, std::to_string(i + 1), {.fontSize = Theme::HeadingSize, .color = Theme::Ink,
                                                           .fontStyle = FontStyle::Bold});
    }
}

void BuildTapDemo(RectTransform& content)
{
    // Starts from the grey picture; the 16 events of the six-second loop then go to the controller
    // on this same image.
    Image* image = DemoImage("Demo", content, {.position = {0.0f, DemoRaiseUnits}, .size = {DemoUnits, DemoUnits}}, DemoPicture(false));
    auto* controller = image->GetGameObject().AddComponent<TutorResImageAnimationController>();
    controller->m_resImage = image;
    Animate(image->GetGameObject(), PaintingState<TutorResImageAnimationController>(6.0f, 16));
}

void BuildBrushDemo(RectTransform& content)
{
    // Set 80 units left to make room for the loupe, which is placed 370 units to its right and 270
    // higher.
    Image* image = DemoImage("Demo", content, {.position = {-80.0f, DemoRaiseUnits}, .size = {DemoUnits, DemoUnits}}, DemoPicture(false));
    RectTransform* loupeRect = UiBuild::Placed("Loupe", content, {.position = {290.0f, DemoRaiseUnits + 270.0f}, .size = {260.0f, 260.0f}});
    UiBuild::AddCircle(*loupeRect, Theme::Surface);
    Image* loupe = DemoImage("Picture", *loupeRect, {.size = {220.0f, 220.0f}}, DemoPicture(false));
    auto* controller = image->GetGameObject().AddComponent<TutorBrushResImageAnimationController>();
    controller->m_resImage = image;
    // One animator serves both images: the events arrive at the large picture's controller, which
    // reaches the loupe's picture through this field.
    controller->m_loupeResImage = loupe;
    Animate(image->GetGameObject(), PaintingState<TutorBrushResImageAnimationController>(4.0f, 9));
}

void BuildZoomDemo(RectTransform& content)
{
    // Two coloured copies lie at the same place. The upper one is drawn with the gray shader's
    // material, so fading it out lets the coloured copy beneath show through.
    DemoImage("Picture", content, {.position = {0.0f, DemoRaiseUnits}, .size = {DemoUnits, DemoUnits}}, DemoPicture(true));
    Image* grey = DemoImage("Grey", content, {.position = {0.0f, DemoRaiseUnits}, .size = {DemoUnits, DemoUnits}}, DemoPicture(true));
    auto material = std::make_shared<Material>(Shader::Find("Custom/GrayShader"));
    grey->SetMaterial(material);
    auto* controller = grey->GetGameObject().AddComponent<TutorGrayImageAnimationController>();
    // The image and the controller are given the same material object, which is how the controller
    // can affect what this image draws.
    controller->m_material = material;
    AnimationState fade(DemoState, 4.0f, true);
    // Full grey until 0.2, gone by 0.5, absent until 0.8, then back to full at 1. The last key
    // equals the first, so the loop restarts without a jump.
    fade.AddTrack<float>({{0.0f, 1.0f}, {0.2f, 1.0f}, {0.5f, 0.0f}, {0.8f, 0.0f}, {1.0f, 1.0f}},
                         [](GameObject& object, const float& alpha) {
                             if (auto* gray = object.GetComponent<TutorGrayImageAnimationController>()) gray->m_alpha = alpha;
                         });
    Animate(grey->GetGameObject(), std::move(fade));
}

void BuildModelDemo(RectTransform& content, Transform& window)
{
    // BuildModel is read while the window is being built, so it must be set before then to have an
    // effect on that window. Calling an empty std::function would throw, hence the test.
    if (TutorialWindowTemplate::BuildModel) {
        RectTransform* demo = UiBuild::Placed("Demo", content, {.position = {0.0f, DemoRaiseUnits}, .size = {DemoUnits, DemoUnits}});
        TutorialWindowTemplate::BuildModel(*demo, window);
        return;
    }
    RectTransform* icon = UiBuild::Placed("Demo", content, {.position = {0.0f, DemoRaiseUnits}, .size = {420.0f, 420.0f}});
    UiBuild::AddIcon(*icon, MenuIcons::IconSprite(MenuIcons::Icon::Library, Theme::Accent));
}

// Makes only the face, which takes touches but has no handler yet; the caller adds the click with
// AddClick.
RectTransform* RoundButton(const char* name, RectTransform& parent, Placement placement, Color color)
{
    RectTransform* rect = UiBuild::Placed(name, parent, placement);
    UiBuild::AddRounded(*rect, color, Corner::Control, {.raycast = true});
    return rect;
}
}  // namespace

// Has to run before the first tutorial is opened, since WindowManager asks for the window by this
// name.
void TutorialWindowTemplate::Register() { Templates::Register(TutorialWindow::TemplateName, Build); }

void TutorialWindowTemplate::Build(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({});
    // The image has no sprite and serves as a plain fill. Taking raycasts, it keeps touches from
    // passing to whatever lies beneath the window.
    UiBuild::AddImage(rect, nullptr, Theme::Background, {.raycast = true});
    root.AddComponent<RectMask2D>();
    TutorialWindow* window = root.AddComponent<TutorialWindow>();
    // The click handlers below capture this handle and check it on each click, so they do nothing
    // once the window is gone.
    const Handle<TutorialWindow> self = window;

    RectTransform* view = UiBuild::Stretched("Scroll", rect);
    // Invisible, but it takes raycasts, so a drag that starts on an empty part of a page still
    // lands on the paging view.
    UiBuild::AddImage(*view, nullptr, Color::clear, {.raycast = true});
    PositScrollRect* scroll = UiBuild::AddPagingView(
        *view, {.anchor = {0.0f, 1.0f}, .pivot = {0.0f, 1.0f}, .size = {PageWidthUnits, PageHeightUnits}});
    RectTransform* pages = scroll->GetContent();

    std::vector<TutorialPage*> built;
    // The last page is left out of this array because BuildModelDemo has a different signature: it
    // also needs the window's transform.
    void (*demos[PageCount - 1])(RectTransform&) = {BuildPaletteDemo, BuildTapDemo, BuildBrushDemo, BuildZoomDemo};
    for (int i = 0; i < PageCount; ++i) {
        const Page page = BuildPage(*pages, i);
        if (i < PageCount - 1)
            demos[i](*page.content);
        else
            BuildModelDemo(*page.content, root.GetTransform());
        // Stored in page order, so an index reported by the paging view can be used directly as an
        // index into this list.
        built.push_back(page.page);
    }

    // The last page's start button comes up once its page has been shown a moment.
    TutorialPage* last = built.back();
    // Parented to the last page's content, not to the window, so the button slides in and out with
    // that page.
    RectTransform* start = RoundButton("StartButton", *last->m_content.Get()->GetComponent<RectTransform>(),
                                       {.anchor = {0.5f, 0.0f}, .pivot = {0.5f, 0.0f}, .position = {0.0f, 300.0f},
                                        .size = {620.0f, 140.0f}},
                                       Theme::Accent);
    TranslatedLabel::Add(*UiBuild::Stretched("Text", *start), "tutorial_start",
                         {.fontSize = Theme::HeadingSize, .color = Theme::OnAccent, .fontStyle = FontStyle::Bold});
    UiBuild::AddClick(*start, start->GetGameObject().GetComponent<Image>(), [self] {
        if (TutorialWindow* live = self.Get()) live->StartButtonClick();
    });
    // The page keeps the button's handle and the button starts hidden; EnableCloseButton is what
    // turns it on.
    last->m_closeButton = &start->GetGameObject();
    start->GetGameObject().SetActive(false);
    AnimationState reveal("Reveal", 0.6f);
    reveal.AddEvent(1.0f, [](GameObject& object) {
        if (TutorialPage* page = object.GetComponent<TutorialPage>()) page->EnableCloseButton();
    });
    // The animator goes on the page, not on the button, because the event looks for TutorialPage
    // on the object it animates.
    Animate(last->GetGameObject(), std::move(reveal));

    std::vector<Image*> points;
    // The dots and the close button are children of the window, so they stay in place while the
    // pages move. Five dots at 56 units make a strip 280 wide.
    RectTransform* dots = UiBuild::Placed("Points", rect, {.anchor = {0.5f, 0.0f}, .pivot = {0.5f, 0.0f},
                                                           .position = {0.0f, 160.0f}, .size = {DotGapUnits * PageCount, DotUnits}});
    for (int i = 0; i < PageCount; ++i) {
        // Half a step is added so the row sits evenly in the strip: x = 28, 84, 140, 196 and 252,
        // with the third dot at its middle.
        RectTransform* dot = UiBuild::Placed("Point" + std::to_string(i + 1), *dots,
                                             {.anchor = {0.0f, 0.5f}, .position = {DotGapUnits * (static_cast<float>(i) + 0.5f), 0.0f},
                                              .size = {DotUnits, DotUnits}});
        // All dots get the same colour; TutorialWindow::UpdatePoint marks the current one by
        // opacity alone.
        points.push_back(UiBuild::AddCircle(*dot, Theme::Accent));
    }

    // Created after the paging view, so it comes later among the siblings and is drawn over the
    // pages.
    RectTransform* close = UiBuild::Placed("CloseButton", rect, {.anchor = {0.0f, 1.0f}, .pivot = {0.0f, 1.0f},
                                                                 .position = {30.0f, -40.0f}, .size = {120.0f, 120.0f}});
    Image* face = UiBuild::AddCircle(*close, Theme::QuietFill, {.raycast = true});
    UiBuild::AddIcon(*UiBuild::Placed("Icon", *close, {.size = {56.0f, 56.0f}}),
                     MenuIcons::IconSprite(MenuIcons::Icon::Close, Theme::SoftInk));
    UiBuild::AddClick(*close, face, [self] {
        if (TutorialWindow* live = self.Get()) live->CloseButtonClick();
    });

    // Pages and dots must be in the same order here, because UpdatePoint pairs them by index.
    window->SetParts(scroll, built, points);
}
