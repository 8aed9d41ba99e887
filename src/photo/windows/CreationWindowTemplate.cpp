/*
 * Builds the photo page window's whole object tree in code, on a root object that the template
 * registry supplies. Register only files Build under the template's name; Build then adds the
 * window component first, because the buttons and the slider bind to it, and hangs the header, the
 * picture card, the two button blocks and the gallery list below it. The last step hands the
 * window pointers to the pieces it has to drive. Clicks and slider moves reach the window through
 * handles, while drags and pinches go to the input receiver on the picture area.
 */
#include "src/photo/windows/CreationWindowTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "src/photo/CameraPlugin.h"
#include "src/photo/windows/CreationWindow.h"
#include "src/photo/windows/CreationWindowInputReceiver.h"
#include "src/photo/windows/GalleryListPanel.h"
#include "src/ui/MenuIcons.h"
#include "src/ui/TouchArea.h"
#include "src/ui/kit/Theme.h"
#include "src/ui/kit/UiBuild.h"
#include "src/ui/localisation/TranslatedLabel.h"

#include <functional>
#include <memory>

namespace {
constexpr float HeaderHeight = 200.0f;
constexpr float CloseSide = 120.0f;
// CardTop, CardSide and UnderCard (570) add up to 1750, the least window height at which the card
// keeps its full side. At a height of 1600 the space left is 1600 - 220 - 570 = 810, so the card
// becomes 810 square and the picture inside it 750.
constexpr float CardSide = 960.0f;
constexpr float CardTop = 220.0f;
constexpr float PictureInset = 30.0f;
constexpr float SliderGap = 60.0f;     // between the card and the slider's row
constexpr float SliderRowHeight = 100.0f;
constexpr float SliderWidth = 640.0f;
constexpr float TrackHeight = 24.0f;
constexpr float KnobSide = 72.0f;
constexpr float ButtonsBottom = 150.0f;
constexpr float ShutterSide = 220.0f;
// Kept free under the card for the slider and the buttons: on a screen
// shorter than a phone's the card gives way rather than run under them.
constexpr float UnderCard = SliderGap + SliderRowHeight + 40.0f + ShutterSide + ButtonsBottom;
constexpr float SideButtonSide = 160.0f;
// Measured between button centres: a side button spans 250 to 410 from the middle and the shutter
// ends at 110, which leaves a gap of 140 and stays inside the 1000 wide block.
constexpr float SideButtonOffset = 330.0f;
constexpr float OkWidth = 640.0f;
constexpr float OkHeight = 150.0f;
constexpr float ListCardInset = 60.0f;

// The target graphic has to be a raycast target on the same object or below it, or no touch
// reaches the button; the callers here pass a face made with raycast on.
Button* AddButton(RectTransform& rect, Graphic* target, std::function<void()> onClick)
{
    Button* button = rect.GetGameObject().AddComponent<Button>();
    button->SetTargetGraphic(target);
    button->onClick.Subscribe(std::move(onClick));
    return button;
}

// A window handler bound to a button, through a handle: the window may be gone by the click.
template <typename Window>
std::function<void()> Bound(Window& window, void (Window::*handler)())
{
    // The lambda copies the handle and the member pointer, never the reference, so it can outlive
    // this call; a click after the window is destroyed finds null and does nothing.
    Handle<Window> self = &window;
    return [self, handler] {
        if (Window* w = self.Get()) (w->*handler)();
    };
}

// The face takes the touches and the icon is laid over it as a child. Only the width of the
// placement is read for the icon's margin, so callers give square sizes.
RectTransform* RoundButton(const char* name, RectTransform& parent, Placement placement, Color face, MenuIcons::Icon icon,
                           Color ink, std::function<void()> onClick)
{
    const float side = placement.size.x;
    RectTransform* rect = UiBuild::Placed(name, parent, placement);
    Image* faceImage = UiBuild::AddCircle(*rect, face, {.raycast = true});
    AddButton(*rect, faceImage, std::move(onClick));
    // The margin grows with the button: at a side of 220 it is 59.4 on each edge, which leaves an
    // icon of about 101.
    RectTransform* iconRect = UiBuild::Stretched("Icon", *rect, Insets::All(side * 0.27f));
    UiBuild::AddIcon(*iconRect, MenuIcons::IconSprite(icon, ink));
    return rect;
}

// Under the picture card, wherever the card ends.
Slider* BuildQualitySlider(RectTransform& card, CreationWindow& window)
{
    // As a child of the card, anchored to its bottom edge with the pivot on top, the row moves up
    // with a card that shrinks. Its width stays CardSide even then, so it can be wider than the
    // card; the card has no mask that would cut it off.
    RectTransform* row = UiBuild::Placed("Quality", card, {.anchor = {0.5f, 0.0f}, .pivot = {0.5f, 1.0f},
                                                            .position = {0.0f, -SliderGap}, .size = {CardSide, SliderRowHeight}});
    // The label gets what the track leaves of the row, less a gap of 40: 960 - 640 - 40 = 280.
    RectTransform* label = UiBuild::Placed("Label", *row, {.anchor = {0.0f, 0.5f}, .pivot = {0.0f, 0.5f},
                                                            .size = {CardSide - SliderWidth - 40.0f, 100.0f}});
    TranslatedLabel::Add(*label, "creation_quality",
                         {.fontSize = Theme::CalloutSize, .color = Theme::SoftInk, .alignment = TextAnchor::MiddleLeft});
    RectTransform* track = UiBuild::Placed("Track", *row, {.anchor = {1.0f, 0.5f}, .pivot = {1.0f, 0.5f},
                                                            .size = {SliderWidth, KnobSide}});
    // The whole height takes touches; the bar drawn is thinner.
    track->GetGameObject().AddComponent<TouchArea>();
    RectTransform* bar = UiBuild::Between("Bar", *track, {0.0f, 0.5f}, {1.0f, 0.5f});
    bar->SetSizeDelta({0.0f, TrackHeight});
    UiBuild::AddPill(*bar, Theme::SwitchOff, TrackHeight);
    // The fill lies inside the thin bar and the knob's area inside the full-height track, so the
    // two keep different heights although one slider moves both.
    RectTransform* fillArea = UiBuild::Stretched("FillArea", *bar);
    RectTransform* fill = UiBuild::Stretched("Fill", *fillArea);
    UiBuild::AddPill(*fill, Theme::Accent, TrackHeight);
    RectTransform* handleArea = UiBuild::Stretched("HandleArea", *track);
    // The slider anchors the knob across the whole height of its area (KnobSide):
    // only its width is its own, or the circle would be drawn twice as tall.
    RectTransform* handle = UiBuild::Placed("Handle", *handleArea, {.size = {KnobSide, 0.0f}});
    UiBuild::AddCircle(*handle, Theme::Accent);
    Slider* slider = track->GetGameObject().AddComponent<Slider>();
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    // The range is set before the value, so that the starting value is judged against the final
    // limits.
    slider->SetMinValue(CreationWindowTemplate::QualityMinimum);
    slider->SetMaxValue(CreationWindowTemplate::QualityMaximum);
    // The middle of 0.5 and 1.5 is 1.0, a page of 40 cells a side. The handler is subscribed only
    // after this, so nothing done to the slider here can call a window that has no parts yet.
    slider->SetValueWithoutNotify((CreationWindowTemplate::QualityMinimum + CreationWindowTemplate::QualityMaximum) / 2.0f);
    Handle<CreationWindow> self = &window;
    // Bound makes handlers without arguments, so this one repeats its handle check by hand to pass
    // the value on.
    slider->onValueChanged.Subscribe([self](float value) {
        if (CreationWindow* w = self.Get()) w->QualitySliderValueChanged(value);
    });
    return slider;
}

GalleryListPanel* BuildGalleryList(RectTransform& root)
{
    RectTransform* panelRect = UiBuild::Stretched("GalleryList", root);
    // Covers the whole window and takes touches, so the buttons underneath can't be pressed while
    // the list is open.
    UiBuild::AddImage(*panelRect, nullptr, Theme::Scrim, {.raycast = true});
    GalleryListPanel* panel = panelRect->GetGameObject().AddComponent<GalleryListPanel>();
    RectTransform* card = UiBuild::Stretched("Card", *panelRect, Insets::All(ListCardInset));
    UiBuild::AddRounded(*card, Theme::Surface, Corner::Card, {.raycast = true});

    RectTransform* title = UiBuild::Between("Title", *card, {0.0f, 1.0f}, {1.0f, 1.0f});
    title->SetPivot({0.5f, 1.0f});
    title->SetSizeDelta({-80.0f, 140.0f});
    title->SetAnchoredPosition({0.0f, -30.0f});
    TranslatedLabel::Add(*title, "gallery_title",
                         {.fontSize = Theme::TitleSize, .color = Theme::Ink, .fontStyle = FontStyle::Bold});
    RectTransform* hint = UiBuild::Between("Hint", *card, {0.0f, 1.0f}, {1.0f, 1.0f});
    hint->SetPivot({0.5f, 1.0f});
    hint->SetSizeDelta({-80.0f, 80.0f});
    hint->SetAnchoredPosition({0.0f, -170.0f});
    TranslatedLabel::Add(*hint, "gallery_hint", {.fontSize = Theme::CalloutSize, .color = Theme::SoftInk});

    // The margins clear the rows around the list: the hint ends 170 + 80 = 250 below the card's
    // top and Cancel ends 50 + 150 = 200 above its bottom, which leaves 30 free on both sides.
    RectTransform* view = UiBuild::Stretched("List", *card, {.left = 20.0f, .bottom = 230.0f, .right = 20.0f, .top = 280.0f});
    view->GetGameObject().AddComponent<TouchArea>();
    view->GetGameObject().AddComponent<RectMask2D>();
    // Pinned to the top edge with its pivot there, the content grows downwards and its first row
    // stays at the top. It starts with no height of its own.
    RectTransform* content = UiBuild::Between("Content", *view, {0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, 0.0f});
    ScrollRect* scroll = view->GetGameObject().AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    panel->SetContent(content);
    // Said in the list's place while the folder holds no picture.
    RectTransform* empty = UiBuild::Between("Empty", *view, {0.0f, 1.0f}, {1.0f, 1.0f});
    empty->SetPivot({0.5f, 1.0f});
    empty->SetSizeDelta({-40.0f, 160.0f});
    TranslatedLabel::Add(*empty, "gallery_empty", {.fontSize = Theme::CalloutSize, .color = Theme::SoftInk});
    panel->SetEmptyNote(&empty->GetGameObject());

    RectTransform* cancel = UiBuild::Placed("Cancel", *card, {.anchor = {0.5f, 0.0f}, .pivot = {0.5f, 0.0f},
                                                               .position = {0.0f, 50.0f}, .size = {OkWidth, OkHeight}});
    Image* face = UiBuild::AddPill(*cancel, Theme::QuietFill, OkHeight, {.raycast = true});
    AddButton(*cancel, face, Bound(*panel, &GalleryListPanel::CancelButtonClick));
    TranslatedLabel::Add(*UiBuild::Stretched("Text", *cancel), "gallery_cancel",
                         {.fontSize = Theme::HeadingSize, .color = Theme::Ink, .fontStyle = FontStyle::Bold});
    // Hidden only after its tree is complete; the window receives the panel among its parts and
    // has to open it from there.
    panelRect->GetGameObject().SetActive(false);
    return panel;
}
}  // namespace

void CreationWindowTemplate::Register() { Templates::Register(Name, Build); }

void CreationWindowTemplate::Build(GameObject& root)
{
    RectTransform& rect = EnsureRectTransform(root);
    // Anchors on the parent's corners with no size delta and no offset make the window exactly as
    // large as its parent.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({});
    rect.SetAnchoredPosition({});
    // The window covers the menu and takes every touch that reaches it.
    UiBuild::AddImage(rect, nullptr, Theme::Background, {.raycast = true});
    CreationWindow* window = root.AddComponent<CreationWindow>();
    window->SetOpenStyle(BaseWindow::WindowOpenStyle::FromBottom);
    CameraPlugin* camera = root.AddComponent<CameraPlugin>();

    RectTransform* header = UiBuild::Between("Header", rect, {0.0f, 1.0f}, {1.0f, 1.0f});
    header->SetPivot({0.5f, 1.0f});
    header->SetSizeDelta({0.0f, HeaderHeight});
    RoundButton("CloseButton", *header,
                {.anchor = {0.0f, 0.5f}, .pivot = {0.0f, 0.5f}, .position = {40.0f, 0.0f}, .size = {CloseSide, CloseSide}},
                Theme::Clear, MenuIcons::Icon::Close, Theme::SoftInk, Bound(*window, &CreationWindow::CloseButtonClick));
    // The close button takes 40 to 160 on the left; equal margins of 200 clear it and keep the
    // title centred on the screen.
    TranslatedLabel::Add(*UiBuild::Stretched("Title", *header, {.left = 200.0f, .right = 200.0f}), "creation_title",
                         {.fontSize = Theme::TitleSize, .color = Theme::Ink, .fontStyle = FontStyle::Bold});

    // The card is square, CardSide wide where the height allows, its top where a phone has it.
    RectTransform* cardSpace = UiBuild::Between("PictureSpace", rect, {0.5f, 0.0f}, {0.5f, 1.0f});
    // Both anchors sit on the vertical centre line, so the width comes from the offsets alone (480
    // to each side) while the height follows the window.
    cardSpace->SetOffsetMin({-CardSide / 2.0f, UnderCard});
    cardSpace->SetOffsetMax({CardSide / 2.0f, -CardTop});
    RectTransform* card = UiBuild::Stretched("PictureCard", *cardSpace);
    // With the pivot on the top edge, a card smaller than its space stays against the top and
    // leaves the spare height below it.
    card->SetPivot({0.5f, 1.0f});
    AspectRatioFitter* square = card->GetGameObject().AddComponent<AspectRatioFitter>();
    square->SetAspectRatio(1.0f);
    square->SetAspectMode(AspectRatioFitter::AspectMode::FitInParent);
    UiBuild::AddRounded(*card, Theme::Surface, Corner::Card);
    RectTransform* area = UiBuild::Stretched("Picture", *card, Insets::All(PictureInset));
    area->GetGameObject().AddComponent<RectMask2D>();
    area->GetGameObject().AddComponent<TouchArea>();
    CreationWindowInputReceiver* receiver = area->GetGameObject().AddComponent<CreationWindowInputReceiver>();
    RectTransform* imageRect = UiBuild::Stretched("Image", *area);
    RawImage* image = imageRect->GetGameObject().AddComponent<RawImage>();
    // Touches pass through to the area behind, which doesn't turn or scale with the picture and
    // carries the receiver.
    image->SetRaycastTarget(false);
    // No texture exists at this point, so the image stays off and the hint is what shows.
    image->SetEnabled(false);
    RectTransform* hint = UiBuild::Stretched("EmptyHint", *area, Insets::All(80.0f));
    RectTransform* hintIcon = UiBuild::Placed("Icon", *hint, {.position = {0.0f, 90.0f}, .size = {200.0f, 200.0f}});
    UiBuild::AddIcon(*hintIcon, MenuIcons::IconSprite(MenuIcons::Icon::Photos, Theme::QuietInk));
    RectTransform* hintText = UiBuild::Between("Text", *hint, {0.0f, 0.5f}, {1.0f, 0.5f});
    hintText->SetPivot({0.5f, 1.0f});
    hintText->SetSizeDelta({20.0f, 200.0f});   // CardSide - 200 wide on a phone
    hintText->SetAnchoredPosition({0.0f, -40.0f});
    TranslatedLabel::Add(*hintText, "create_empty", {.fontSize = Theme::CalloutSize, .color = Theme::SoftInk,
                                                     .alignment = TextAnchor::UpperCenter});

    Slider* slider = BuildQualitySlider(*card, *window);

    RectTransform* first = UiBuild::Placed("FirstButtons", rect, {.anchor = {0.5f, 0.0f}, .pivot = {0.5f, 0.0f},
                                                                   .position = {0.0f, ButtonsBottom},
                                                                   .size = {1000.0f, ShutterSide}});
    RoundButton("GalleryButton", *first, {.position = {-SideButtonOffset, 0.0f}, .size = {SideButtonSide, SideButtonSide}},
                Theme::Surface,
                MenuIcons::Icon::Gallery, Theme::Ink, Bound(*window, &CreationWindow::GalleryButtonClicked));
    RoundButton("PhotoButton", *first, {.size = {ShutterSide, ShutterSide}}, Theme::Accent, MenuIcons::Icon::Photos, Theme::OnAccent,
                Bound(*window, &CreationWindow::PhotoButtonClicked));
    RoundButton("SwitchCameraButton", *first,
                {.position = {SideButtonOffset, 0.0f}, .size = {SideButtonSide, SideButtonSide}}, Theme::Surface,
                MenuIcons::Icon::SwitchCamera, Theme::Ink, Bound(*window, &CreationWindow::ChangeCameraButtonCLicked));

    // Shares the band of the first buttons, so the two blocks must not be active together. Its
    // bottom at 150 + 35 = 185 puts its centre at 260, level with the shutter's.
    RectTransform* ok = UiBuild::Placed("OkButtons", rect, {.anchor = {0.5f, 0.0f}, .pivot = {0.5f, 0.0f},
                                                             .position = {0.0f, ButtonsBottom + (ShutterSide - OkHeight) / 2.0f},
                                                             .size = {OkWidth, OkHeight}});
    RectTransform* okButton = UiBuild::Stretched("OkButton", *ok);
    Image* okFace = UiBuild::AddPill(*okButton, Theme::Accent, OkHeight, {.raycast = true});
    AddButton(*okButton, okFace, Bound(*window, &CreationWindow::OkButtonClick));
    TranslatedLabel::Add(*UiBuild::Stretched("Text", *okButton), "create_ok",
                         {.fontSize = Theme::HeadingSize, .color = Theme::OnAccent, .fontStyle = FontStyle::Bold});
    ok->GetGameObject().SetActive(false);

    // Built after its siblings so that it is drawn over them and is hit first.
    GalleryListPanel* galleryList = BuildGalleryList(rect);

    // The initialisers must follow the order in which Parts declares its fields, and a field left
    // out stays null.
    window->SetParts({.image = image,
                      .cameraPlugin = camera,
                      .firstButtonsBlock = &first->GetGameObject(),
                      .okButtonsBlock = &ok->GetGameObject(),
                      .qualitySlider = slider,
                      .inputReceiver = receiver,
                      .galleryList = galleryList,
                      .emptyHint = &hint->GetGameObject()});
}
